/*
 * Advances the engine one frame per call and gives an exit code once the run is over. Frame gets a
 * duration from NextFrame, steps the engine, lets the script act on the result, then tests the
 * bounds and waits. Window frames share last_, which yields both the next duration and the end of
 * the wait; headless frames never read it.
 */
#include "game_loop.h"

#include <fmt/format.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window_input.h"
#include "platform_host.h"

namespace cs {
namespace {

using Clock = std::chrono::steady_clock;
using automation::ScriptRunner;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr long long kHeadlessDefaultFrames = 300;  // 5 s when nothing else bounds a headless run
constexpr float kLongestWindowFrame = 0.1f;        // a stall (a dragged window) plays as one short frame
constexpr int kUntargetedWindowRate = 60;

}  // namespace

GameLoop::GameLoop(Engine& engine, const AppOptions& options, RunMode& mode, std::string scene)
    : engine_(engine),
      options_(options),
      headless_(mode.headless),
      scene_(std::move(scene)),
      host_(engine),
      frameLimit_(options.frames),
      last_(Clock::now()) {
    if (mode.script) runner_ = std::make_unique<ScriptRunner>(std::move(*mode.script), host_, mode.output);
    // Must follow the line that makes the runner: a script bounds the run itself, so the default
    // applies only without one.
    if (headless_ && !frameLimit_ && !options.seconds && !runner_) frameLimit_ = kHeadlessDefaultFrames;
}

std::optional<int> GameLoop::Frame() {
    float dt = kHeadlessFrame;
    if (!NextFrame(dt)) return exitCode_;
    engine_.Step(dt);
    ++frame_;
    elapsed_ += dt;
    // Tested after the first step, since the scene was only requested before the loop began.
    if (frame_ == 1 && !engine_.scenes().GetSceneByName(scene_)) {
        std::cerr << "cardsmith: scene \"" << scene_ << "\" did not load (see the errors above)\n";
        return automation::kExitBrokenContent;
    }
    // The script goes first, so a failure on the last permitted frame still sets its exit code.
    if (!TickScript(dt, exitCode_) || !WithinBounds()) return exitCode_;
    WaitForFrameTime();
    return std::nullopt;
}

bool GameLoop::NextFrame(float& dt) {
    if (headless_) {
        dt = kHeadlessFrame;
        return true;
    }
    std::vector<InputEvent> events;
    engine_.Service<SceneRenderer>().backend().PollEvents(events);
    if (DeliverWindowEvents(engine_, events)) return false;
    Clock::time_point now = Clock::now();
    // A 2 s stall gives 0.1 s; last_ still moves to the real time, so the other 1.9 s are dropped,
    // not caught up.
    dt = std::min(kLongestWindowFrame, std::chrono::duration<float>(now - last_).count());
    last_ = now;
    return true;
}

bool GameLoop::TickScript(float dt, int& exitCode) {
    if (!runner_) return true;
    switch (runner_->Tick(dt)) {
        case ScriptRunner::Status::Running:
            return true;
        case ScriptRunner::Status::Failed:
            std::cerr << "cardsmith: script failed: " << runner_->failure() << '\n';
            exitCode = automation::kExitScriptFailed;
            return false;
        case ScriptRunner::Status::Passed:
            Log::Info(fmt::format("Script {} passed ({} steps)", runner_->script().name,
                                  runner_->script().steps.size()));
            return false;
    }
    return false;
}

bool GameLoop::WithinBounds() const {
    if (frameLimit_ && frame_ >= *frameLimit_) return false;
    // Sums the clamped durations, not wall time; the tolerance keeps rounding from costing an
    // extra frame.
    if (options_.seconds && elapsed_ + 1e-9 >= *options_.seconds) return false;
    return true;
}

void GameLoop::WaitForFrameTime() const {
    if (headless_ || host::PacesFrames()) return;
    // Without a target the display's pace held the loop back, but a frame that did not change
    // is not drawn and waits for nothing: such frames keep to a phone's usual 60.
    int fps = engine_.time().targetFrameRate();
    if (fps <= 0) fps = kUntargetedWindowRate;
    // Counted from the frame's start: at 60 per second, 5 ms of work leaves about 11.7 ms to
    // sleep, and a late frame sleeps not at all.
    auto target =
        last_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    std::this_thread::sleep_until(target);
}

}  // namespace cs
