#pragma once
// Test harness: a fresh engine per test, frame stepping with exact times, and a component that
// records its callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs::testing {

constexpr float kFrame = 1.f / 60.f;

class EngineTest : public ::testing::Test {
  protected:
    // Declared before the engine: components may still write to it while the engine tears down.
    std::vector<std::string> log;
    Engine engine{1234};
    void Step(float dt = kFrame, int frames = 1) { engine.StepFrames(frames, dt); }
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return engine.CreateObject(name, parent);
    }
};

// Appends "<tag>.<Callback>" to a shared journal for every callback it receives.
class Recorder : public Component {
  public:
    Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void()> onUpdate;

  protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* what) { journal_.push_back(tag_ + "." + what); }
    std::vector<std::string>& journal_;
    std::string tag_;
};

}  // namespace cs::testing
