#pragma once
// What the three animated effects share: the private material copy and its property write, the
// running tween, the pause in real time before a restart, and their end: a disabled effect stops
// and removes itself (a card shown again gets a new one).
#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/tween/tween_system.h"
#include "presentation/effect_material.h"
#include "presentation/realtime_restart.h"

namespace cs {

class ImageEffectBase : public Component {
  public:
    std::shared_ptr<Material> sharedMaterial;  // the private copy
    Ref<Image> image;
    Ref<PictureRenderer> spriteRenderer;

    // True while a restart is waiting out its delay.
    bool RestartPending() const { return restart_.Pending(); }

  protected:
    // The effect's running tween, which each effect names after what it animates.
    virtual Tween& RunningTween() = 0;

    // Gives the picture on this object a private copy of its material and remembers it.
    void CopyMaterial();
    void WriteProperty(const std::string& property, float value) { material_.SetFloat(property, value); }
    // Kills the running tween (the property keeps its value) and drops a waiting restart.
    void StopAnimation();
    // Runs `restart` after `seconds` of real time; nothing on an effect that is not enabled.
    void RestartAfter(float seconds, std::function<void()> restart);

    void OnDisable() override;
    void OnDestroy() override;

  private:
    EffectMaterial material_;
    RealtimeRestart restart_;
};

}  // namespace cs
