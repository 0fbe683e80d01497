/*
 * Moves a material property from kLow to kHigh and back for as long as the effect is enabled,
 * using the private copy made in OnEnable.
 */
#include "presentation/image_effect_gradient_scroll.h"

#include "platform/core/engine.h"

namespace cs {

void ImageEffect_GradientScroll::OnEnable() {
    CopyMaterial();
    SetLuminosityLocation(kLow);
    StartLuminosityAnimation();
}

void ImageEffect_GradientScroll::StartLuminosityAnimation() {
    StopAnimation();
    SetLuminosityLocation(kLow);
    if (!isActiveAndEnabled()) return;
    TweenValue from, to;
    from.x = kLow;
    to.x = kHigh;
    gradientTween = engine().Service<TweenSystem>().Create(
        TweenValueKind::Float,
        [this](bool write, TweenValue& v) {
            if (write)
                SetLuminosityLocation(v.x);
            else
                v.x = sharedMaterial ? sharedMaterial->GetFloat(numericPropertyName) : 0.f;
        },
        from, to, false, duration, this);
    // A count of -1 loops without end, and Yoyo plays alternate passes backwards: with the default
    // duration, there and back takes 2 x 0.75 = 1.5 seconds.
    gradientTween.SetEase(Ease::SineOut).SetLoops(-1, LoopType::Yoyo);
}

void ImageEffect_GradientScroll::SetLuminosityLocation(float value) {
    WriteProperty(numericPropertyName, value);
}

}  // namespace cs
