/*
 * Steps a material property from 0 to 1 in a tween, waits, and starts over. The cycle is kept
 * going by the tween's completion, which schedules StartShineAnimation again, until the effect is
 * disabled.
 */
#include "presentation/image_effect_shine.h"

#include "platform/core/engine.h"

namespace cs {

void ImageEffect_Shine::OnEnable() {
    CopyMaterial();
    SetShineLocation(0.f);
    StartShineAnimation();
}

void ImageEffect_Shine::StartShineAnimation() {
    StopAnimation();
    SetShineLocation(0.f);
    if (!isActiveAndEnabled()) return;
    // An integer pass from 0 to 1 under the default easing: the shine jumps across once.
    shineTween = engine().Service<TweenSystem>().Create(
        TweenValueKind::Int,
        [this](bool write, TweenValue& v) {
            // Reading truncates the stored float to a whole number, so 0.9 would be read as 0.
            if (write)
                SetShineLocation(static_cast<float>(v.AsInt()));
            else
                v = TweenValue::OfInt(
                    sharedMaterial ? static_cast<long long>(sharedMaterial->GetFloat(numericPropertyName))
                                   : 0);
        },
        TweenValue::OfInt(0), TweenValue::OfInt(1), false, duration, this);
    // With the defaults, a 1.0 second pass and a 0.5 second pause start a new pass about every 1.5
    // seconds.
    shineTween.OnComplete(*this,
                          [this] { RestartAfter(delayAfterAnimation, [this] { StartShineAnimation(); }); });
}

void ImageEffect_Shine::SetShineLocation(float value) {
    WriteProperty(numericPropertyName, value);
}

}  // namespace cs
