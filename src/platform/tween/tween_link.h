#pragma once
// Added (once) to an object that tweens are linked to: when the object is disabled or
// destroyed, its linked tweens are killed at that moment, so a disable followed by a re-enable
// in the same frame still ends them. Not meant to be added by hand.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace cs {

class TweenSystem;

class TweenLink : public Component {
  public:
    // A link kept by `system`.
    explicit TweenLink(TweenSystem& system) : system_(&system) {}
    ~TweenLink() override;

    // Kills tween (index, generation) when this object is disabled or destroyed.
    void Track(std::uint32_t index, std::uint32_t generation);
    // How many tweens are linked to this object.
    size_t TrackedCount() const { return tweens_.size(); }
    std::string TypeName() const override { return "TweenLink"; }

  protected:
    void OnDisable() override { KillTracked(); }
    void OnDestroy() override { KillTracked(); }

  private:
    void KillTracked();
    TweenSystem* system_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tweens_;
    size_t pruneAt_ = 16;
};

}  // namespace cs
