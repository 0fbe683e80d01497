#pragma once
// Game (scaled) and real (unscaled) time as the engine advances them frame by frame.
namespace cs {

class Time {
  public:
    // The most game time one frame's fixed steps cover; the fixed clock drops what lies beyond.
    static constexpr double kMaximumAllowedTimestep = 1.0 / 3.0;

    // Seconds since start: scaled by timeScale / real.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    // The step being run: the fixed step inside fixed updates, the frame's otherwise.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.f ? s : fixedDeltaTime_; }
    double fixedTime() const { return fixedTime_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s >= 0.f ? s : 0.f; }  // negative or not a number: 0
    long long frameCount() const { return frameCount_; }
    long long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Frames per second the application loop aims for; -1 means as fast as the display allows.
    int targetFrameRate() const { return targetFrameRate_; }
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
