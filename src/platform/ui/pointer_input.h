#pragma once
// Pointer input for the user interface, an engine service: the platform (the renderer's
// window, or a test) reports presses, moves and releases in screen pixels (y down, origin
// top-left) and the screen size; the events are queued and dispatched in the frame loop's
// input step, after the canvases are laid out. One pointer at a time; a second finger is
// ignored while the first is down.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/object.h"

namespace cs {

class Engine;
class GameObject;
class PointerTarget;
class Graphic;
class Canvas;

// Something drawn over every canvas that takes the pointer where it covers the screen (a
// full-screen advertisement covers all of it, a banner its strip): a press there, and the moves
// and release that follow it, go to it, and nothing below is hit.
class PointerCapture {
  public:
    enum class Phase { Press, Move, Release };
    virtual ~PointerCapture() = default;
    // Whether a press at `screen` (pixels, y down) goes to this capture.
    virtual bool Covers(glm::vec2 screen) const = 0;
    // A press, move or release that the capture took.
    virtual void OnCapturedPointer(Phase phase, glm::vec2 screen) = 0;
};

class PointerInput : public EngineSystem {
  public:
    // Pointer input for `e`'s canvases.
    explicit PointerInput(Engine& e) : engine_(e) {}

    // The screen's size in pixels (the window's); sizes of 0 or less are ignored.
    void SetScreenSize(glm::vec2 pixels);
    // The screen's size in pixels.
    glm::vec2 screenSize() const { return screen_; }

    // A finger down at `screen` (pixels, y down), handled in the frame's input step.
    void Press(glm::vec2 screen);
    // The finger moved to `screen`.
    void Move(glm::vec2 screen);
    // The finger lifted at `screen`.
    void Release(glm::vec2 screen);
    // The same, from coordinates.
    void Press(float x, float y) { Press({x, y}); }
    // The same, from coordinates.
    void Move(float x, float y) { Move({x, y}); }
    // The same, from coordinates.
    void Release(float x, float y) { Release({x, y}); }
    // A mouse wheel turned by `lines` notches (positive: down the list) with the pointer at
    // `screen`: the scroll view under the pointer scrolls, whether a finger is down or not.
    void Wheel(glm::vec2 screen, float lines);

    // Pixels the pointer must travel before a press becomes a drag.
    float dragThreshold = 10.f;

    // The topmost graphic at a screen point that can take the pointer: a raycast target,
    // active and enabled, under no fading group that lets the pointer through, and inside
    // every masking scroll view above it, as of the last layout pass. Null when there is none.
    Graphic* Raycast(glm::vec2 screen);
    // Whether a finger is down now.
    bool pointerDown() const { return down_; }

    // Held weakly: a capture that is gone is skipped.
    void SetCapture(std::weak_ptr<PointerCapture> capture) { capture_ = std::move(capture); }

    void BeforeUpdate() override;
    void EndOfFrame() override;

  private:
    friend class Canvas;
    std::vector<Ref<Canvas>> canvases_;  // enabled canvases, in the order they were enabled
    enum class Kind { Press, Move, Release, Wheel };
    struct Pending {
        Kind kind;
        glm::vec2 at;
        float lines = 0.f;
    };
    void DispatchWheel(const Pending& p);
    void Dispatch(const Pending& p);

    Engine& engine_;
    glm::vec2 screen_{1080.f, 1920.f};
    std::vector<Pending> queue_;
    bool down_ = false;
    bool dragging_ = false;
    glm::vec2 pressAt_{0.f}, last_{0.f};
    Ref<PointerTarget> pressTarget_;
    Ref<PointerTarget> dragTarget_;
    Ref<GameObject> pressHit_;
    std::weak_ptr<PointerCapture> capture_;
    bool captured_ = false;  // the press in progress went to the capture
};

}  // namespace cs
