#pragma once
// Passes a shine across a picture once a second, with a pause between passes, on a private copy
// of its material. Placed on decorated objects in content data.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween_system.h"
#include "presentation/effect_material.h"
#include "presentation/realtime_restart.h"

namespace cs {

class ImageEffect_Shine : public Component {
  public:
    std::shared_ptr<Material> sharedMaterial;
    std::string numericPropertyName = "_ShineLocation";
    float duration = 1.0f;
    float delayAfterAnimation = 0.5f;  // real seconds between passes
    Tween shineTween;
    Ref<Image> image;
    Ref<PictureRenderer> spriteRenderer;

    // One shine pass across the picture, then another after delayAfterAnimation real seconds.
    void StartShineAnimation();
    // Writes the shine's position (0 or 1) to the material copy.
    void SetShineLocation(float value);

    // True while the next pass is waiting out its delay.
    bool RestartPending() const { return restart_.Pending(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Stop();

    EffectMaterial material_;
    RealtimeRestart restart_;
};

}  // namespace cs
