#pragma once
// Slides a colour ramp back and forth across a picture for as long as the object is enabled, on a
// private copy of its material. Placed on decorated objects in content data.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween_system.h"
#include "presentation/effect_material.h"

namespace cs {

class ImageEffect_GradientScroll : public Component {
  public:
    std::shared_ptr<Material> sharedMaterial;
    std::string numericPropertyName = "_ColorRampLuminosity";
    float duration = 0.75f;
    float delayAfterAnimation = 0.1f;  // the endless animation never completes, so it never applies
    Tween gradientTween;
    Ref<Image> image;
    Ref<PictureRenderer> spriteRenderer;

    static constexpr float kLow = -0.54f;
    static constexpr float kHigh = 0.54f;

    // Scrolls the gradient from kLow to kHigh and back, endlessly.
    void StartLuminosityAnimation();
    // Writes the gradient's position to the material copy.
    void SetLuminosityLocation(float value);

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    EffectMaterial material_;
};

}  // namespace cs
