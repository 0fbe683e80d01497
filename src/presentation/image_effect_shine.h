#pragma once
// Passes a shine across a picture once a second, with a pause between passes, on a private copy
// of its material. Placed on decorated objects in content data.
#include <string>

#include "presentation/image_effect_base.h"

namespace cs {

class ImageEffect_Shine : public ImageEffectBase {
  public:
    std::string numericPropertyName = "_ShineLocation";
    float duration = 1.0f;
    float delayAfterAnimation = 0.5f;  // real seconds between passes
    Tween shineTween;

    // One shine pass across the picture, then another after delayAfterAnimation real seconds.
    void StartShineAnimation();
    // Writes the shine's position (0 or 1) to the material copy.
    void SetShineLocation(float value);

  protected:
    Tween& RunningTween() override { return shineTween; }
    void OnEnable() override;
};

}  // namespace cs
