#pragma once
// Walks the canvases of the live scenes in draw order: canvases by sortingOrder (then scene
// order), each in hierarchy order (a parent before its children, siblings in order), through
// objects with rectangles (an object without one hides its subtree from the canvas). Used by
// hit testing and by the renderer, which draws each item as given.
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "platform/ui/rect_transform.h"

namespace cs {

class Engine;
class Canvas;
class Graphic;
class Image;
class Text;

struct UiDrawItem {
    Graphic* graphic = nullptr;  // an Image or a Text (see image/text)
    Image* image = nullptr;
    Text* text = nullptr;
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    std::array<glm::vec2, 4>
        screenCorners{};         // pixels, y down: bottom-left, top-left, top-right, bottom-right
    float alpha = 1.f;           // colour alpha times every fading group's alpha
    bool clipped = false;        // inside a masking scroll view
    UiRect clip;                 // then: the intersection of their viewports, pixels, y down
    bool blocksRaycasts = true;  // no fading group above lets the pointer through
    float scaleFactor = 1.f;     // pixels per canvas unit (text sizes)
};

// Active, enabled graphics of every canvas, in draw order (lays out what changed first).
// Inside masking scroll views, objects whose rectangle (of some area) lies outside the
// viewports are left out with everything below them: children are expected inside the cell
// they belong to. Children a layout group placed are looked up by their places, so a long
// list costs what it shows.
std::vector<UiDrawItem> CollectUiDrawItems(Engine& engine);

// The topmost raycast target at a screen point under the same rules (see PointerInput::Raycast),
// found by walking from the top without collecting anything.
Graphic* RaycastUi(Engine& engine, glm::vec2 screen);

}  // namespace cs
