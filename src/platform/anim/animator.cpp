/*
 * Plays keyframe clips on an object and on others found by path from it, with boolean parameters
 * choosing the clip. On waking, binding seeds the parameter values and records the current value
 * of each object and property pair the clips animate. Each update then picks a clip, advances its
 * time and writes sampled values combined with the recorded ones. Those recorded values are the
 * base for both playback and reset, so they must be read before a clip first writes. Setting a
 * parameter only stores it; the next update acts on it.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_files.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_components.h"

namespace cs {

namespace {
GameObject* TrackTarget(GameObject& self, const std::string& path) {
    return path == "." || path.empty() ? &self : self.Find(path);
}
}  // namespace

void Animator::Awake() {
    Bind();
}

void Animator::Bind() {
    values_.clear();
    bound_.clear();
    current_ = nullptr;
    time_ = 0.f;
    if (!controller) return;
    for (auto& p : controller->parameters) values_[p.name] = p.defaultValue;
    for (auto& clip : controller->clips)
        for (auto& t : clip.tracks) {
            // Several clips may animate the same property of one object. The first track met binds
            // it for all of them, so each pair has one rest value. The match is by object, so two
            // paths that reach the same object share a binding too.
            if (Find(t.path, t.property)) continue;
            GameObject* go = TrackTarget(gameObject(), t.path);
            // A missing object costs only its own tracks: it gets no binding, and Apply passes
            // over tracks without one.
            if (!go) {
                Log::Warning("Animator on " + gameObject().Path() + ": clip " + clip.name +
                             " has no object at \"" + t.path + "\"");
                continue;
            }
            bound_.push_back({go, t.property, Read(*go, t.property)});
        }
}

// Resolves the path anew on each call, so after a change in the hierarchy a track applies only if
// the object now at its path was bound on waking. The pointer returned leads into bound_ and lasts
// until that list changes.
Animator::Bound* Animator::Find(const std::string& path, AnimProperty p) {
    GameObject* go = TrackTarget(gameObject(), path);
    for (auto& b : bound_)
        if (b.target.Get() == go && b.property == p) return &b;
    return nullptr;
}

bool Animator::HasParameter(const std::string& parameter) const {
    return values_.count(parameter) != 0;
}

// An unknown parameter reads as false, so a clip that names one does not play.
bool Animator::GetBool(const std::string& parameter) const {
    auto it = values_.find(parameter);
    return it != values_.end() && it->second;
}

void Animator::SetBool(const std::string& parameter, bool value) {
    auto it = values_.find(parameter);
    if (it == values_.end()) {
        Log::Warning("Parameter '" + parameter + "' does not exist on the animator of " +
                     gameObject().Path());
        return;
    }
    it->second = value;
}

void Animator::ResetToInitialState() {
    if (controller)
        for (auto& p : controller->parameters) values_[p.name] = p.defaultValue;
    // With no current clip, the next update treats whichever clip it picks as new. One whose
    // parameter defaults to true therefore starts again from the beginning.
    current_ = nullptr;
    time_ = 0.f;
    RestorePose();
}

void Animator::RestorePose() {
    for (auto& b : bound_)
        if (GameObject* go = b.target.Get()) Write(*go, b.property, b.rest);
}

void Animator::Update() {
    if (!controller) return;
    const AnimClip* want = nullptr;
    for (auto& clip : controller->clips)
        if (GetBool(clip.parameter)) {
            want = &clip;
            break;
        }
    if (want != current_) {
        // Restoring happens once, on the change to no clip. After that an idle animator returns
        // below without writing, which leaves the objects free for other code to move.
        if (!want) RestorePose();
        current_ = want;
        time_ = 0.f;  // a clip starts in the frame its parameter is seen, and plays that frame
    }
    if (!current_) return;
    time_ += engine().time().deltaTime();
    // With a duration of 0.25, a time of 0.27 wraps to 0.02 when looping; otherwise it stays at
    // 0.25 and the last pose holds while the parameter is true. A looping clip of zero duration
    // takes the clamping branch, since fmod by zero gives NaN.
    if (current_->loop && current_->duration > 0.f)
        time_ = std::fmod(time_, current_->duration);
    else if (time_ > current_->duration)
        time_ = current_->duration;
    Apply(*current_, time_);
}

void Animator::Apply(const AnimClip& clip, float t) {
    for (auto& track : clip.tracks) {
        Bound* b = Find(track.path, track.property);
        GameObject* go = b ? b->target.Get() : nullptr;
        if (!go) continue;
        const glm::vec3 v = track.Evaluate(t);
        // Values build on the rest value, not the current one, so they don't add up from frame to
        // frame. A rest x of 100 with an offset of 10 gives 110 each time, and a rest scale of 2
        // with a factor of 0.85 gives 1.7. Alpha replaces the rest value outright.
        switch (track.property) {
            case AnimProperty::Position:
            case AnimProperty::Rotation:
                Write(*go, track.property, b->rest + v);
                break;
            case AnimProperty::Scale:
                Write(*go, track.property, b->rest * v);
                break;
            case AnimProperty::Alpha:
                Write(*go, track.property, v);
                break;
        }
    }
}

// Must choose the same component as Write for each property, or a rest value taken from one would
// be put back into another. Alpha fills all three parts of the vector, and Write uses only x.
glm::vec3 Animator::Read(GameObject& go, AnimProperty p) {
    switch (p) {
        case AnimProperty::Position:
            if (auto* rt = go.GetComponent<RectTransform>())
                return {rt->anchoredPosition, go.transform().localPosition().z};
            return go.transform().localPosition();
        case AnimProperty::Scale:
            return go.transform().localScale();
        case AnimProperty::Rotation:
            return go.transform().localEulerAngles();
        case AnimProperty::Alpha:
            if (auto* f = go.GetComponent<FadingGroup>()) return glm::vec3(f->alpha);
            if (auto* g = go.GetComponent<Graphic>()) return glm::vec3(g->color.a);
            return glm::vec3(1.f);
    }
    return glm::vec3(0.f);
}

void Animator::Write(GameObject& go, AnimProperty p, glm::vec3 v) {
    switch (p) {
        case AnimProperty::Position:
            // On a canvas only x and y are written; the z that a track or the rest value carries
            // is dropped.
            if (auto* rt = go.GetComponent<RectTransform>())
                rt->SetAnchoredPosition(glm::vec2(v));
            else
                go.transform().SetLocalPosition(v);
            break;
        case AnimProperty::Scale:
            go.transform().SetLocalScale(v);
            break;
        case AnimProperty::Rotation:
            go.transform().SetLocalEulerAngles(v);
            break;
        case AnimProperty::Alpha:
            if (auto* f = go.GetComponent<FadingGroup>())
                f->SetAlpha(v.x);
            else if (auto* g = go.GetComponent<Graphic>())
                g->color.a = v.x;
            break;
    }
}

void RegisterAnimComponents() {
    RegisterUiComponents();
    RegisterComponent<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Method("SetTrue", &Animator::SetTrue)
        .Method("SetFalse", &Animator::SetFalse)
        .Method("ResetToInitialState", &Animator::ResetToInitialState)
        .Check([](Animator& a, LoadContext& ctx) {
            // Reports at load, as a content problem, the same failed lookup that Bind only warns
            // about.
            if (!a.controller) return;
            for (auto& clip : a.controller->clips)
                for (auto& t : clip.tracks)
                    if (t.path != "." && !t.path.empty() && !a.gameObject().Find(t.path))
                        ctx.Problem("controller \"" + a.controller->name + "\", clip " + clip.name +
                                    ": no object at \"" + t.path + "\" below this one");
        });
    RegisterContentAssetType<AnimatorController>(
        "anim", [](Engine&, const std::string& name, const Json& doc, const std::string& file,
                   LoadReport& report) { return AnimatorController::FromJson(name, doc, file, report); });
}

}  // namespace cs
