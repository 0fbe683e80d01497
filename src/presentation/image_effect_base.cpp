/*
 * Holds the material copy, the stopping and the delayed restart that the effects share.
 */
#include "presentation/image_effect_base.h"

#include "platform/core/engine.h"

namespace cs {

void ImageEffectBase::CopyMaterial() {
    material_.MakeCopy(gameObject());
    sharedMaterial = material_.copy;
    image = material_.image;
    spriteRenderer = material_.spriteRenderer;
}

void ImageEffectBase::StopAnimation() {
    // The restart goes too, since it would start a new tween after this one was killed.
    restart_.Cancel(*this);
    Tween& tween = RunningTween();
    if (tween.IsActive()) tween.Kill();
}

void ImageEffectBase::RestartAfter(float seconds, std::function<void()> restart) {
    if (isActiveAndEnabled()) restart_.Schedule(*this, seconds, std::move(restart));
}

void ImageEffectBase::OnDisable() {
    StopAnimation();
    engine().Destroy(this);
}

void ImageEffectBase::OnDestroy() {
    // Covers destruction that did not come through OnDisable.
    StopAnimation();
}

}  // namespace cs
