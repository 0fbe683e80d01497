/*
 * Lets a script act on the interface and read it by object path. Each call looks the object up
 * afresh and keeps nothing for the next. Tapping and measuring bring the canvases' layout up to
 * date and then work from the rectangle's screen corners; the other queries read the object as it
 * stands.
 */
#include "platform/ui/ui_automation.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cs {

bool TapObject(Engine& engine, const std::string& path, std::string* why) {
    auto fail = [&](std::string r) {
        if (why) *why = std::move(r);
        return false;
    };
    GameObject* go = engine.FindObject(path);
    if (!go) return fail("no object at " + path);
    if (!go->activeInHierarchy()) return fail(path + " is not active");
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt || !rt->canvas()) return fail(path + " is not on a canvas");
    // The corners and the raycast both depend on layout, so pending changes must be applied before
    // either is used.
    Canvas::ForceUpdateCanvases(engine);
    const auto c = rt->ScreenCorners();
    const glm::vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    auto& input = engine.Service<PointerInput>();
    Graphic* hit = input.Raycast(centre);
    if (!hit) return fail("nothing at the centre of " + path + " takes the pointer");
    GameObject& h = hit->gameObject();
    // A hit on a descendant or an ancestor counts as the object: for /Canvas/Tab1/Label, Tab1's
    // own graphic may take the pointer.
    if (!h.IsChildOf(*go) && !go->IsChildOf(h)) return fail(path + " is covered by " + h.Path());
    input.Press(centre);
    input.Release(centre);
    return true;
}

std::optional<glm::vec4> ScreenBounds(Engine& engine, const std::string& path) {
    GameObject* go = engine.FindObject(path);
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    auto* rt = go->GetComponent<RectTransform>();
    if (!rt || !rt->canvas()) return std::nullopt;
    Canvas::ForceUpdateCanvases(engine);
    const auto c = rt->ScreenCorners();
    // Corners (10, 20), (10, 60), (110, 60), (110, 20) give 10, 20, 100, 40; a rotated rectangle
    // gets the upright box around it.
    glm::vec2 lo = c[0], hi = c[0];
    for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return glm::vec4(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

std::optional<std::string> LabelText(Engine& engine, const std::string& path, std::string* why) {
    GameObject* go = engine.FindObject(path);
    if (!go) {
        if (why) *why = "no object at " + path;
        return std::nullopt;
    }
    // An empty label yields an empty string, not nullopt.
    if (auto* t = go->GetComponent<Text>()) return t->text;
    if (why) *why = path + " has no text label";
    return std::nullopt;
}

std::optional<bool> ObjectActive(Engine& engine, const std::string& path) {
    GameObject* go = engine.FindObject(path);
    if (!go) return std::nullopt;
    return go->activeInHierarchy();
}

}  // namespace cs
