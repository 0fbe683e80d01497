/*
 * Kills the still-living tweens tracked for an object, and drops ended ones from the list whenever
 * it reaches pruneAt_.
 */
#include "platform/tween/tween_link.h"

#include "platform/tween/tween_system.h"

namespace cs {

TweenLink::~TweenLink() {
    KillTracked();
}

void TweenLink::Track(std::uint32_t index, std::uint32_t generation) {
    if (tweens_.size() >= pruneAt_) {
        std::erase_if(tweens_, [this](const auto& t) { return !system_->Alive(t.first, t.second); });
        pruneAt_ = std::max<size_t>(16, tweens_.size() * 2);
    }
    tweens_.emplace_back(index, generation);
}

void TweenLink::KillTracked() {
    // Taken out first, so that a kill which leads back here cannot disturb the loop.
    auto tracked = std::move(tweens_);
    tweens_.clear();
    for (const auto& [index, generation] : tracked)
        if (system_->Alive(index, generation)) system_->Kill(index, false);
}

}  // namespace cs
