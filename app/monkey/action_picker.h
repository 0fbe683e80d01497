#pragma once
// Chooses the monkey's next action from what a finger could do on the screen now: tap a button
// that is active, interactable and the topmost thing at its centre; drag a scroll view where it
// takes the pointer; wait; close the full-screen ad on screen; now and then restart the game.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "monkey/monkey_action.h"
#include "monkey/monkey_random.h"

namespace cs {
class Engine;
}

namespace cs::monkey {

class ActionPicker {
  public:
    // Chance per action of restarting the game on the same save.
    static constexpr double kRestartChance = 0.01;

    explicit ActionPicker(MonkeyRandom& random) : random_(random) {}

    MonkeyAction Pick(Engine& engine);

    // What can be tapped or dragged now, in hierarchy order.
    struct Target {
        std::string path;
        glm::vec2 at{0.f};
        glm::vec2 axes{0.f};  // a scroll view's enabled axes (1 each)
    };
    static std::vector<Target> TappableButtons(Engine& engine);
    static std::vector<Target> DraggableScrollViews(Engine& engine);

  private:
    // Buttons tapped less often so far are likelier: the bottom bar, always there, would
    // otherwise take most taps and the deeper steps of a screen (make a card, sell it) few.
    MonkeyAction Tap(const std::vector<Target>& buttons);
    MonkeyAction Drag(const std::vector<Target>& views);
    MonkeyAction Wait();
    int SettleFrames() { return 1 + static_cast<int>(random_.Below(12)); }

    MonkeyRandom& random_;
    std::map<std::string, long long> taps_;  // per button path
};

}  // namespace cs::monkey
