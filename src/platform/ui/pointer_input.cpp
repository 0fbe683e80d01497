/*
 * Queues pointer events and turns them into calls on the components under the pointer. Reported
 * presses, moves, releases and wheel turns wait in one queue until the input step, which lays out
 * the canvases first so that hit tests see current rectangles, then dispatches in arrival order. A
 * press picks its press and drag targets once; later moves and the release go to those, wherever
 * the pointer is. A press taken by the capture bypasses the targets until its release.
 */
#include "platform/ui/pointer_input.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_target.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_walk.h"

namespace cs {

namespace {
// Climbs from the hit object to the root, so a label inside a button finds the button. Disabled
// targets are skipped and the search goes on above them; a null start gives null.
PointerTarget* Nearest(GameObject* from, bool drag) {
    for (GameObject* g = from; g; g = g->parent())
        for (size_t i = 0; i < g->componentCount(); ++i)
            if (auto* t = dynamic_cast<PointerTarget*>(g->component(i));
                t && t->isActiveAndEnabled() && (drag ? t->WantsDrag() : t->WantsPress()))
                return t;
    return nullptr;
}
}  // namespace

void PointerInput::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0.f && pixels.y > 0.f) screen_ = pixels;
}

void PointerInput::Press(glm::vec2 p) {
    queue_.push_back({Kind::Press, p});
}
void PointerInput::Move(glm::vec2 p) {
    queue_.push_back({Kind::Move, p});
}
void PointerInput::Release(glm::vec2 p) {
    queue_.push_back({Kind::Release, p});
}

void PointerInput::Wheel(glm::vec2 p, float lines) {
    if (lines != 0.f) queue_.push_back({Kind::Wheel, p, lines});
}

void PointerInput::DispatchWheel(const Pending& p) {
    // A covering capture swallows the wheel without being told of it, so nothing beneath scrolls.
    if (auto c = capture_.lock(); c && c->Covers(p.at)) return;  // an ad over the game takes it
    Graphic* hit = RaycastUi(engine_, p.at);
    for (GameObject* g = hit ? &hit->gameObject() : nullptr; g; g = g->parent())
        if (auto* sv = g->GetComponent<ScrollView>(); sv && sv->isActiveAndEnabled()) {
            // Only the nearest enabled scroll view moves; one that encloses it stays still.
            sv->Scroll(p.lines);
            return;
        }
}

Graphic* PointerInput::Raycast(glm::vec2 screen) {
    if (auto c = capture_.lock(); c && c->Covers(screen)) return nullptr;
    return RaycastUi(engine_, screen);
}

void PointerInput::BeforeUpdate() {
    if (queue_.empty()) return;
    Canvas::ForceUpdateCanvases(engine_);
    // The batch is taken out before dispatching, because a handler may report new events: those
    // join the emptied queue and wait for the next input step instead of growing the list being
    // walked.
    auto events = std::move(queue_);
    queue_.clear();
    for (const Pending& p : events) Dispatch(p);
}

void PointerInput::EndOfFrame() {
    Canvas::ForceUpdateCanvases(engine_);
}

void PointerInput::Dispatch(const Pending& p) {
    if (p.kind == Kind::Wheel) return DispatchWheel(p);
    if (auto c = capture_.lock()) {
        // Ownership is settled at the press. A press that began on the canvases keeps its moves
        // and release even if a capture appears over it midway.
        if (p.kind == Kind::Press && !down_ && c->Covers(p.at)) captured_ = true;
        if (captured_) {
            const auto phase = p.kind == Kind::Press  ? PointerCapture::Phase::Press
                               : p.kind == Kind::Move ? PointerCapture::Phase::Move
                                                      : PointerCapture::Phase::Release;
            // Cleared before the callback, so the capture's handler runs with the press already
            // over.
            if (p.kind == Kind::Release) captured_ = false;
            c->OnCapturedPointer(phase, p.at);
            return;
        }
    } else {
        // When the capture vanishes mid-press, down_ was never set, so the rest of that press is
        // ignored below.
        captured_ = false;
    }
    PointerEvent e;
    e.position = p.at;
    e.pressPosition = pressAt_;
    e.delta = p.at - last_;
    // Targets are checked again before use, since one may have been disabled or destroyed since
    // the press.
    auto alive = [](const Ref<PointerTarget>& r) -> PointerTarget* {
        PointerTarget* t = r.Get();
        return t && t->isActiveAndEnabled() ? t : nullptr;
    };
    switch (p.kind) {
        case Kind::Press: {
            if (down_) return;
            down_ = true;
            dragging_ = false;
            pressAt_ = last_ = p.at;
            e.pressPosition = p.at;
            e.delta = glm::vec2(0.f);
            Graphic* hit = Raycast(p.at);
            GameObject* go = hit ? &hit->gameObject() : nullptr;
            pressHit_ = go;
            pressTarget_ = Nearest(go, false);
            dragTarget_ = Nearest(go, true);
            if (PointerTarget* t = alive(pressTarget_)) t->OnPointerDown(e);
            return;
        }
        case Kind::Move: {
            if (!down_) return;
            last_ = p.at;
            // With the threshold at 10, a press at (100, 100) that reaches (106, 108) has gone
            // exactly 10 pixels and becomes a drag. Without a live drag target it stays a press
            // and can still click.
            if (!dragging_ && glm::length(p.at - pressAt_) >= dragThreshold) {
                if (PointerTarget* d = alive(dragTarget_)) {
                    dragging_ = true;
                    // A target that owns both press and drag, such as a slider, keeps its press:
                    // it gets OnPointerUp at the release, just before OnEndDrag.
                    if (PointerTarget* t = alive(pressTarget_); t && t != d) {
                        t->OnPointerUp(e);  // the drag takes over: no click
                        pressTarget_ = nullptr;
                    }
                    d->OnBeginDrag(e);
                }
            }
            if (dragging_)
                if (PointerTarget* d = alive(dragTarget_)) d->OnDrag(e);
            return;
        }
        case Kind::Release: {
            if (!down_) return;
            // A release away from the last position is first played as a move, so a fast flick can
            // still begin a drag and the target sees the final position.
            if (p.at != last_) Dispatch({Kind::Move, p.at});
            e.delta = glm::vec2(0.f);
            PointerTarget* pressed = alive(pressTarget_);
            if (pressed) pressed->OnPointerUp(e);
            if (pressed && !dragging_) {
                Graphic* hit = Raycast(p.at);
                if (Nearest(hit ? &hit->gameObject() : nullptr, false) == pressed) pressed->OnPointerClick(e);
            }
            if (dragging_)
                if (PointerTarget* d = alive(dragTarget_)) d->OnEndDrag(e);
            down_ = false;
            dragging_ = false;
            pressTarget_ = nullptr;
            dragTarget_ = nullptr;
            pressHit_ = nullptr;
            return;
        }
        case Kind::Wheel:
            return;  // dispatched above
    }
}

}  // namespace cs
