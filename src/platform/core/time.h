#pragma once
// Game (scaled) and real (unscaled) time as the engine advances them frame by frame.
namespace cs {

class Time {
  public:
    // The most game time one frame's fixed steps cover; the fixed clock drops what lies beyond.
    static constexpr double kMaximumAllowedTimestep = 1.0 / 3.0;

    // Seconds since start: scaled by timeScale / real.
    float time() const { return static_cast<float>(time_); }
    // The same in double precision, which keeps its accuracy over long runs.
    double timeAsDouble() const { return time_; }
    // Seconds of real time since start, whatever the time scale.
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    // The same in double precision.
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    // The step being run: the fixed step inside fixed updates, the frame's otherwise.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    // The frame's real seconds.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Seconds of game time per fixed step (0.02 unless set).
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // Sets the fixed step; a value of 0 or less is ignored.
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.f ? s : fixedDeltaTime_; }
    // Game time the fixed steps have covered.
    double fixedTime() const { return fixedTime_; }
    // How fast game time runs against real time (1 normal, 0 stopped).
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s >= 0.f ? s : 0.f; }  // negative or not a number: 0
    // Frames stepped since start.
    long long frameCount() const { return frameCount_; }
    // Fixed steps run since start.
    long long fixedStepCount() const { return fixedStepCount_; }
    // Whether a fixed step is running now.
    bool inFixedStep() const { return inFixedStep_; }
    // Frames per second the application loop aims for; -1 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
    // Sets the frame rate the loop aims for (-1: as fast as the display allows).
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    friend class Engine;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f, timeScale_ = 1.f;
    long long frameCount_ = 0, fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    bool droppingFixedTime_ = false;  // the last frame dropped fixed time
    int targetFrameRate_ = -1;
};

}  // namespace cs
