#pragma once
// Plays an animation controller on its object: boolean parameters choose the clip, and a
// reset puts every parameter back to its default and every animated object back to its rest
// pose (the pose it had when the animator woke). Clips follow the scaled game clock.
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace cs {

class GameObject;

class Animator : public Component {
  public:
    std::shared_ptr<AnimatorController> controller;

    // An unknown parameter is reported as a warning and changes nothing.
    void SetBool(const std::string& parameter, bool value);
    // The parameter's value; false for an unknown one.
    bool GetBool(const std::string& parameter) const;
    // Whether the controller has the parameter.
    bool HasParameter(const std::string& parameter) const;
    // The same as SetBool(parameter, true).
    void SetTrue(const std::string& parameter) { SetBool(parameter, true); }
    // The same as SetBool(parameter, false).
    void SetFalse(const std::string& parameter) { SetBool(parameter, false); }
    // Every parameter back to its default; poses back to rest; no clip playing.
    void ResetToInitialState();

    // The clip playing, or null at rest.
    const AnimClip* currentClip() const { return current_; }
    // Seconds into the playing clip.
    float clipTime() const { return time_; }

  protected:
    void Awake() override;
    void Update() override;

  private:
    struct Bound {
        Ref<GameObject> target;
        AnimProperty property;
        glm::vec3 rest;
    };
    void Bind();
    Bound* Find(const std::string& path, AnimProperty p);
    void Apply(const AnimClip& clip, float t);
    void RestorePose();
    static glm::vec3 Read(GameObject& go, AnimProperty p);
    static void Write(GameObject& go, AnimProperty p, glm::vec3 v);

    std::map<std::string, bool> values_;
    std::vector<Bound> bound_;
    const AnimClip* current_ = nullptr;
    float time_ = 0.f;
};

// Registers the Animator (and the user-interface components it animates) with scene files,
// and animation controllers as a content asset kind (content/anim). Safe to call again.
void RegisterAnimComponents();

}  // namespace cs
