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

    void StartShineAnimation();
    void SetShineLocation(float value);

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
