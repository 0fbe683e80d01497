/*
 * Turns the state of the UI at this moment into the next MonkeyAction, drawing every choice from
 * the shared random_. Pick rolls first for a restart, then for closing an ad that is showing, and
 * then lets one roll choose between tapping, dragging and waiting. Candidates for a tap or a drag
 * are gathered afresh for that pick, and only those whose centre a raycast finds reachable are
 * kept. The tap count per path is what one pick leaves behind for the next.
 */
#include "monkey/action_picker.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/ad_types.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"

namespace cs::monkey {
namespace {

// The finger's point lands on `go` itself or on something inside it.
bool Reaches(Engine& engine, GameObject& go, glm::vec2 at) {
    const glm::vec2 screen = engine.Service<PointerInput>().screenSize();
    if (at.x < 0.f || at.y < 0.f || at.x > screen.x || at.y > screen.y) return false;
    Graphic* hit = engine.Service<PointerInput>().Raycast(at);
    return hit && hit->gameObject().IsChildOf(go);  // the object itself counts
}

}  // namespace

// The canvases are brought up to date first, because the corners read below decide where the
// finger lands.
std::vector<ActionPicker::Target> ActionPicker::TappableButtons(Engine& engine) {
    Canvas::ForceUpdateCanvases(engine);
    std::vector<Target> out;
    for (Button* b : engine.FindObjectsOfType<Button>()) {
        auto* rt = b->GetComponent<RectTransform>();
        if (!b->IsInteractable() || !rt || !rt->canvas()) continue;
        const auto c = rt->ScreenCorners();
        // The mean of the corners is the middle even of a rotated button: (0, 0), (0, 40), (100,
        // 40) and (100, 0) give (50, 20).
        const glm::vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
        if (Reaches(engine, b->gameObject(), centre)) out.push_back({b->gameObject().Path(), centre, {}});
    }
    return out;
}

std::vector<ActionPicker::Target> ActionPicker::DraggableScrollViews(Engine& engine) {
    Canvas::ForceUpdateCanvases(engine);
    std::vector<Target> out;
    for (ScrollView* s : engine.FindObjectsOfType<ScrollView>()) {
        RectTransform* view = s->viewRect();
        if (!view || !view->canvas() || !(s->horizontal || s->vertical)) continue;
        const glm::vec2 centre = view->ScreenRect().center();
        // A button or picture inside the list may lie under the centre; as a child of the view it
        // still counts as reaching it.
        if (Reaches(engine, s->gameObject(), centre))
            out.push_back(
                {s->gameObject().Path(), centre, {s->horizontal ? 1.f : 0.f, s->vertical ? 1.f : 0.f}});
    }
    return out;
}

MonkeyAction ActionPicker::Pick(Engine& engine) {
    if (random_.Chance(kRestartChance)) {
        MonkeyAction a;
        a.kind = MonkeyAction::Kind::Restart;
        // 2 to 11 frames: one would be too few, as the start scene activates only at the end of
        // the first.
        a.frames = 2 + static_cast<int>(random_.Below(10));
        return a;
    }
    if (auto* sdk = engine.FindService<ads::AdSdk>(); sdk && sdk->Showing() && random_.Chance(0.5)) {
        MonkeyAction a;
        a.kind = MonkeyAction::Kind::CloseAd;
        a.target = ads::FormatName(sdk->Showing()->format);
        a.frames = SettleFrames();
        return a;
    }
    // Shares of what is left: 64% tap, 12% drag, 24% wait. A roll of 0.70 with no view to drag
    // becomes a wait, not a tap.
    const double roll = random_.Unit();
    if (roll < 0.64) {
        if (auto buttons = TappableButtons(engine); !buttons.empty()) return Tap(buttons);
    } else if (roll < 0.76) {
        if (auto views = DraggableScrollViews(engine); !views.empty()) return Drag(views);
    }
    return Wait();
}

MonkeyAction ActionPicker::Tap(const std::vector<Target>& buttons) {
    std::vector<double> weights;
    double total = 0;
    for (const Target& b : buttons) {
        auto it = taps_.find(b.path);
        // `weights` holds running totals. A button never tapped adds 1 and one tapped three times
        // adds 1 / sqrt(4) = 0.5, so the totals are 1 and 1.5, and a roll of 1.2 picks the second.
        total += 1.0 / std::sqrt(1.0 + (it == taps_.end() ? 0.0 : static_cast<double>(it->second)));
        weights.push_back(total);
    }
    const double roll = random_.Unit() * total;
    const size_t i =
        static_cast<size_t>(std::upper_bound(weights.begin(), weights.end(), roll) - weights.begin());
    // The clamp covers a roll that rounding brings up to the total, where upper_bound gives the
    // end. The list must not be empty, which Pick sees to.
    const Target& t = buttons[std::min(i, buttons.size() - 1)];
    ++taps_[t.path];
    MonkeyAction a;
    a.kind = MonkeyAction::Kind::Tap;
    a.target = t.path;
    a.at = t.at;
    a.frames = SettleFrames();
    return a;
}

MonkeyAction ActionPicker::Drag(const std::vector<Target>& views) {
    const Target& t = views[random_.Below(views.size())];
    MonkeyAction a;
    a.kind = MonkeyAction::Kind::Drag;
    a.target = t.path;
    a.at = t.at;
    const float sign = random_.Chance(0.5) ? 1.f : -1.f;
    const float length = static_cast<float>(random_.Between(30.0, 500.0)) * sign;
    // A view that scrolls both ways is dragged along one of them.
    glm::vec2 axis = t.axes;
    if (axis.x > 0.f && axis.y > 0.f) axis = random_.Chance(0.5) ? glm::vec2(1.f, 0.f) : glm::vec2(0.f, 1.f);
    a.by = axis * length;
    a.frames = SettleFrames();
    return a;
}

MonkeyAction ActionPicker::Wait() {
    MonkeyAction a;
    a.kind = MonkeyAction::Kind::Wait;
    a.frames = 6 + static_cast<int>(random_.Below(115));  // 0.1 s to 2 s
    return a;
}

}  // namespace cs::monkey
