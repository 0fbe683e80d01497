#pragma once
// Does a chosen action to the game, as a finger (or the player reopening the app) would, and
// plays the frames that follow it.
#include <cstdint>
#include <string>

#include "monkey/monkey_action.h"

namespace cs::monkey {

class MonkeyGame;

class ActionPlayer {
  public:
    // Frames a drag takes from press to release.
    static constexpr int kDragFrames = 6;

    explicit ActionPlayer(MonkeyGame& game) : game_(game) {}

    // A restart starts the new engine from `restartSeed`. False with the reason when the game
    // could not go on (it did not start again).
    bool Play(const MonkeyAction& action, std::uint64_t restartSeed, std::string* why);

    long long restarts() const { return restarts_; }
    long long adsClosed() const { return adsClosed_; }

  private:
    MonkeyGame& game_;
    long long restarts_ = 0;
    long long adsClosed_ = 0;
};

}  // namespace cs::monkey
