#pragma once
// The game as the monkey plays it: one engine on the save file, headless, started from the start
// scene, with frames of a fixed length. Restarting throws the engine away and starts a fresh one
// on the same file, as a player who kills the app and opens it again.
#include <cstdint>
#include <memory>
#include <string>

#include "app_options.h"
#include "catalogue/catalogue.h"

namespace cs {
class Engine;
}

namespace cs::monkey {

class MonkeyGame {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // `options` names the content and the save file; `catalogue` is the content, read once.
    MonkeyGame(AppOptions options, Catalogue catalogue);
    ~MonkeyGame();

    // A fresh engine whose every draw (engine, ads) comes from `seed`, loading the start scene;
    // false with the reason when it cannot start.
    bool Start(std::uint64_t seed, std::string* why);
    void Stop();

    Engine& engine() { return *engine_; }
    const Catalogue& catalogue() const { return catalogue_; }
    const std::string& savePath() const { return options_.save; }
    void Play(int frames);
    long long framesPlayed() const { return frames_; }

  private:
    AppOptions options_;
    Catalogue catalogue_;
    std::unique_ptr<Engine> engine_;
    long long frames_ = 0;
};

}  // namespace cs::monkey
