/*
 * Owns the single engine of a session and replaces it on each start. Play and engine() dereference
 * it, so they need a Start that returned true; every failing path of Start leaves no engine
 * behind.
 */
#include "monkey/monkey_game.h"

#include "game_setup.h"
#include "platform/core/engine.h"
#include "platform/save/save_lock.h"
#include "render_backend.h"
#include "run_mode.h"

namespace cs::monkey {

MonkeyGame::MonkeyGame(AppOptions options, Catalogue catalogue)
    : options_(std::move(options)), catalogue_(std::move(catalogue)) {
    // Overrides what the command line may have asked for: the monkey plays without a window, a
    // screenshot or a script.
    options_.headless = true;
    options_.screenshot.clear();
    options_.script.clear();
}

MonkeyGame::~MonkeyGame() {
    Stop();
}

bool MonkeyGame::Start(std::uint64_t seed, std::string* why) {
    // The old engine goes before the new one is made, so two are never on the same save at once.
    Stop();
    options_.seed = seed;
    engine_ = std::make_unique<Engine>(seed);
    // The catalogue's copies share its records: every session reads the same content.
    if (!SetUpEngine(*engine_, options_, Catalogue(catalogue_))) {
        *why = SaveLock::kInUseMessage;
        engine_.reset();
        return false;
    }
    if (SetUpAds(*engine_, options_, seed, /*headless=*/true) != 0) {
        *why = "the advertising stand-in could not be set up (see above)";
        engine_.reset();
        return false;
    }
    RunMode mode;
    mode.headless = true;  // the headless renderer: no frame is drawn
    if (!ChooseRenderBackend(*engine_, options_, mode) || !engine_->scenes().Exists(kStartSceneName)) {
        *why = std::string("there is no scene \"") + kStartSceneName + "\" to start from";
        engine_.reset();
        return false;
    }
    engine_->scenes().LoadScene(kStartSceneName);
    return true;
}

void MonkeyGame::Stop() {
    engine_.reset();
}

void MonkeyGame::Play(int frames) {
    engine_->StepFrames(frames, kFrame);
    // Not reset by Start, so the total covers all restarts.
    frames_ += frames;
}

}  // namespace cs::monkey
