#pragma once
// The frame loop: window frames at the display's pace, or fixed 1/60 s frames as fast as
// possible when headless; a script stepped after every frame; the run's bounds (--frames,
// --seconds, a headless default).
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app_options.h"
#include "automation/script_runner.h"
#include "engine_host.h"
#include "run_mode.h"

namespace cs {

class Engine;

class GameLoop {
  public:
    // Plays `scene`, which the engine has been asked to load.
    GameLoop(Engine& engine, const AppOptions& options, RunMode& mode, std::string scene);
    // One frame; the exit code once the run is over (the window closed, a bound was reached or
    // the script ended). The host calls it until then (platform_host.h).
    std::optional<int> Frame();
    EngineHost& host() { return host_; }

  private:
    // The duration of the next frame; false when the window was closed.
    bool NextFrame(float& dt);
    // Runs one frame's script step; false when the run ends (with `exitCode` set).
    bool TickScript(float dt, int& exitCode);
    bool WithinBounds() const;
    void WaitForFrameTime() const;

    Engine& engine_;
    const AppOptions& options_;
    const bool headless_;
    const std::string scene_;
    EngineHost host_;
    std::unique_ptr<automation::ScriptRunner> runner_;
    std::optional<long long> frameLimit_;
    long long frame_ = 0;
    int exitCode_ = 0;
    double elapsed_ = 0.0;
    std::chrono::steady_clock::time_point last_;
};

}  // namespace cs
