#pragma once
// One thing the monkey does to the game, and the line that tells it in a failure report.
#include <glm/glm.hpp>
#include <string>

namespace cs::monkey {

struct MonkeyAction {
    enum class Kind { Tap, Drag, Wait, CloseAd, Restart };

    Kind kind = Kind::Wait;
    std::string target;  // the tapped button's or dragged scroll view's path; the ad's format
    glm::vec2 at{0.f};   // where the finger goes down (screen pixels, y down)
    glm::vec2 by{0.f};   // how far a drag moves
    int frames = 1;      // frames played after the action, or by the wait itself
    std::string screen;  // the screen the action was done on

    // "tap /Canvas/MainScreen/Trade at (270, 880) on MainMenu/Main, then 3 frames"
    std::string Describe() const;
};

}  // namespace cs::monkey
