#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace cs {

struct AppOptions {
    std::string save;
    std::string content;
    std::string scene;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string screenshot;
    std::string script;
    std::string output;
    float timeScale = 1.0f;
    int width = 540, height = 960;
};

// Runs the game as the options say; returns the process exit code.
int RunGame(AppOptions options);
// `cardsmith dump-scene NAME`.
int DumpScene(const AppOptions& options, const std::string& scene);

}  // namespace cs
