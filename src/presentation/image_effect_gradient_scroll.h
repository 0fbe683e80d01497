#pragma once
// Slides a colour ramp back and forth across a picture for as long as the object is enabled, on a
// private copy of its material. Placed on decorated objects in content data.
#include <string>

#include "presentation/image_effect_base.h"

namespace cs {

class ImageEffect_GradientScroll : public ImageEffectBase {
  public:
    std::string numericPropertyName = "_ColorRampLuminosity";
    float duration = 0.75f;
    float delayAfterAnimation = 0.1f;  // the endless animation never completes, so it never applies
    Tween gradientTween;

    static constexpr float kLow = -0.54f;
    static constexpr float kHigh = 0.54f;

    // Scrolls the gradient from kLow to kHigh and back, endlessly.
    void StartLuminosityAnimation();
    // Writes the gradient's position to the material copy.
    void SetLuminosityLocation(float value);

  protected:
    Tween& RunningTween() override { return gradientTween; }
    void OnEnable() override;
};

}  // namespace cs
