#pragma once
// Everything the command line can set, declared in one place: AddAppOptions below is the only
// code that names the flags.
#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace cs {

struct AppOptions {
    std::string save;     // empty: the player's save in the user's data folder
    std::string content;  // empty: the content folder the game was built with
    std::string scene;    // empty: the start scene
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string script;
    std::string output;
    float timeScale = 1.0f;
    std::string ads;                // --ads KEY=VALUE,...: the simulated ad SDK's behaviour
    std::string analytics;          // --analytics STATUS: the analytics check's outcome
    std::string logLevel;           // --log-level: debug, info, warning or error (empty: info)
    std::optional<bool> logFrames;  // --log-frames on|off; unset: on in headless runs
    int width = 540, height = 960;
};

// The bounds of the numbers: long enough for any run, short of running for ever.
inline constexpr long long kMaxFrames = 10'000'000;
inline constexpr double kMaxSeconds = 100'000.0;
inline constexpr double kMaxTimeScale = 100.0;

// Declares the run's options on `app`, each writing into `options`.
void AddAppOptions(CLI::App& app, AppOptions& options);

}  // namespace cs
