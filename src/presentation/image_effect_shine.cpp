/*
 * Sends a shine across a picture in repeated passes on a private material copy. Each pass is a
 * tween whose completion schedules StartShineAnimation again after a delay, so the cycle feeds
 * itself until the component is disabled, which stops it and destroys the component.
 */
#include "presentation/image_effect_shine.h"

#include "platform/core/engine.h"

namespace cs {

void ImageEffect_Shine::OnEnable() {
    material_.MakeCopy(gameObject());
    sharedMaterial = material_.copy;
    image = material_.image;
    spriteRenderer = material_.spriteRenderer;
    SetShineLocation(0.f);
    StartShineAnimation();
}

void ImageEffect_Shine::StartShineAnimation() {
    // Clears both the waiting restart and the running tween, so a direct call cannot leave two
    // cycles going.
    restart_.Cancel(*this);
    if (shineTween.IsActive()) shineTween.Kill();
    SetShineLocation(0.f);
    if (!isActiveAndEnabled()) return;
    // An integer pass from 0 to 1 under the default easing: the shine jumps across once.
    shineTween = engine().Service<TweenSystem>().Create(
        TweenValueKind::Int,
        [this](bool write, TweenValue& v) {
            if (write)
                SetShineLocation(static_cast<float>(v.AsInt()));
            else
                v = TweenValue::OfInt(
                    sharedMaterial ? static_cast<long long>(sharedMaterial->GetFloat(numericPropertyName))
                                   : 0);
        },
        TweenValue::OfInt(0), TweenValue::OfInt(1), false, duration, this);
    // With the defaults, a pass of 1.0 and a pause of 0.5 put the starts of two passes about 1.5
    // seconds apart.
    shineTween.OnComplete(*this, [this] {
        if (isActiveAndEnabled())
            restart_.Schedule(*this, delayAfterAnimation, [this] { StartShineAnimation(); });
    });
}

void ImageEffect_Shine::SetShineLocation(float value) {
    material_.SetFloat(numericPropertyName, value);
}

void ImageEffect_Shine::Stop() {
    // Both must go: the tween may be running, or it may have finished with only the restart still
    // waiting.
    restart_.Cancel(*this);
    if (shineTween.IsActive()) shineTween.Kill();
}

void ImageEffect_Shine::OnDisable() {
    Stop();
    engine().Destroy(this);
}

void ImageEffect_Shine::OnDestroy() {
    // Covers destruction that did not come through OnDisable.
    Stop();
}

}  // namespace cs
