#pragma once
// Which screen is showing, named as the game names it: the scene ("Start", "TradeScene"), and in
// the main menu the state of its state machine ("MainMenu/Cardpack", "MainMenu/Sell", ...); and
// how often each was visited (a visit: the screen differs from the one seen after the last action).
#include <map>
#include <string>

namespace cs {
class Engine;
}

namespace cs::monkey {

class ScreenTracker {
  public:
    // Empty while a scene is between its load and its first frame.
    static std::string CurrentScreen(Engine& engine);

    // Records the screen showing now; returns its name.
    const std::string& Observe(Engine& engine);
    // After a restart the first screen is a new visit even if it has the same name.
    void Forget() { current_.clear(); }

    const std::string& current() const { return current_; }
    const std::map<std::string, long long>& visits() const { return visits_; }

  private:
    std::string current_;
    std::map<std::string, long long> visits_;
};

}  // namespace cs::monkey
