#pragma once
// A screen-space canvas: the root of a user interface. Its rectangle is the screen in canvas
// units: the reference resolution (portrait 1080 x 1920) scaled to the screen, matching width
// (0), height (1) or a blend in between (logarithmic, 0.5 by default). Canvases are roots of
// their scene; their objects draw in hierarchy order, canvases by sortingOrder, then in
// scene order.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

namespace cs {

class Engine;
class GameObject;
class RectTransform;

class Canvas : public Component {
  public:
    glm::vec2 referenceResolution{1080.f, 1920.f};
    float matchWidthOrHeight = 0.5f;
    // The whole reference resolution always fits (the smaller of the two scales; the match is
    // not used), and the canvas keeps to the reference's width: a taller screen adds height, a
    // wider one leaves the sides to the bars of a centred column, title bar and all.
    bool expand = false;
    int sortingOrder = 0;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The screen in pixels (from PointerInput) and in canvas units.
    glm::vec2 screenSize() const;
    // The same screen in canvas units (the screen divided by scaleFactor).
    glm::vec2 canvasSize() const;
    // The canvas's own rect, the root of its layout.
    RectTransform* rectTransform() const;

    // Places the canvas on the screen and lays out what changed below it since the last pass
    // (everything when the screen or the scale changed). Nothing changed: nothing is done.
    void UpdateLayout();
    // Lays out what changed in every canvas of the live scenes (done each frame before input
    // and after the end of frame; call it when positions are needed at once).
    static void ForceUpdateCanvases(Engine& engine);
    // The enabled root canvases of the live scenes in draw order: by sortingOrder, then scene
    // order.
    static std::vector<Canvas*> RootCanvases(Engine& engine);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    float Compute(glm::vec2 screen) const;
    static RectTransform* RectOf(GameObject& go);
    static void FitBottomUp(GameObject& go, RectTransform& rt);
    static void PlaceTopDown(GameObject& go, RectTransform& rt);
    static void LayOutDirty(GameObject& go, RectTransform& rt);
    class PointerInput* input_ = nullptr;
    // The scale is asked for by every rectangle below: remembered for the last screen.
    mutable glm::vec2 memoScreen_{-1.f}, memoReference_{-1.f};
    mutable float memoMatch_ = -1.f, memoScale_ = 1.f;
    mutable bool memoExpand_ = false;
    // What the last layout pass laid out for.
    glm::vec2 laidOutScreen_{-1.f};
    float laidOutScale_ = -1.f;
};

}  // namespace cs
