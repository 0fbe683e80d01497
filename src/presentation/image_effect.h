#pragma once
// Animates one float property of a picture's material as an EffectSettings record says, on a
// private copy of the material so that other pictures showing the same effect are untouched.
// Removes itself when its object is disabled.
#include <memory>

#include "catalogue/effect_settings.h"
#include "presentation/image_effect_base.h"

namespace cs {

class ImageEffect : public ImageEffectBase {
  public:
    std::shared_ptr<const EffectSettings> effectSettings;  // set in content data or by Initialize
    Tween effectTween;

    // Takes `settings`, gives the picture its own copy of the material and starts the animation.
    void Initialize(std::shared_ptr<const EffectSettings> settings);
    // Animates the property from its start to its end value as the settings say (loops, the pause between
    // restarts).
    void StartAnimation();
    // Writes `value` to the animated property of the material copy.
    void SetValue(float value);

  protected:
    Tween& RunningTween() override { return effectTween; }
    void OnEnable() override;
};

// The effect component on go that is still in use (one whose destruction is pending does not count).
ImageEffect* FindLiveImageEffect(GameObject& go);

}  // namespace cs
