#include "platform/render/canvas_pass.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>

#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_walk.h"

namespace cs {
namespace {

// The walker's corners run bottom-left, top-left, top-right, bottom-right (y down); quads want
// top-left, top-right, bottom-right, bottom-left.
struct Corners {
    glm::vec2 tl, tr, br, bl;
    explicit Corners(const std::array<glm::vec2, 4>& c) : tl(c[1]), tr(c[2]), br(c[3]), bl(c[0]) {}
};

Fill FillOf(const Image& image) {
    Fill f;
    if (image.fillAmount >= 1.0f) return f;
    f.amount = image.fillAmount;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            f.method = FillShape::Horizontal, f.origin = 0;
            break;  // from the left
        case FillMethod::Vertical:
            f.method = FillShape::Vertical, f.origin = 0;
            break;  // from the bottom
        case FillMethod::Radial360:
            f.method = FillShape::Radial360, f.origin = 2;
            break;  // clockwise from the top
    }
    f.clockwise = true;
    return f;
}

// Shrinks the quad along one axis so the picture keeps its proportions, centred.
void PreserveAspect(QuadCmd& q, glm::vec2 picture) {
    glm::vec2 ex = q.corners[1] - q.corners[0], ey = q.corners[3] - q.corners[0];
    float w = glm::length(ex), h = glm::length(ey);
    if (w <= 0.0f || h <= 0.0f || picture.x <= 0.0f || picture.y <= 0.0f) return;
    float want = picture.x / picture.y, have = w / h;
    glm::vec2 s{0.0f, 1.0f}, t{0.0f, 1.0f};  // the visible span along each axis
    if (have > want) {
        float k = want / have;
        s = {0.5f - k * 0.5f, 0.5f + k * 0.5f};
    } else {
        float k = have / want;
        t = {0.5f - k * 0.5f, 0.5f + k * 0.5f};
    }
    glm::vec2 o = q.corners[0];
    q.corners[0] = o + ex * s.x + ey * t.x;
    q.corners[1] = o + ex * s.y + ey * t.x;
    q.corners[2] = o + ex * s.y + ey * t.y;
    q.corners[3] = o + ex * s.x + ey * t.y;
}

void AddImage(const UiDrawItem& item, Renderer& renderer, DrawList& list) {
    const Image& image = *item.image;
    if (item.alpha <= 0.0f || image.fillAmount <= 0.0f) return;
    Corners c(item.screenCorners);
    QuadCmd q;
    q.corners[0] = c.tl;
    q.corners[1] = c.tr;
    q.corners[2] = c.br;
    q.corners[3] = c.bl;
    q.color = {image.color.r, image.color.g, image.color.b, item.alpha};
    q.picture = image.picture;
    q.material = image.material.get();
    q.fill = FillOf(image);
    if (image.preserveAspect && !image.picture.empty())
        if (std::optional<glm::vec2> size = renderer.PictureSize(image.picture)) PreserveAspect(q, *size);
    list.Add(std::move(q));
}

void AddText(const UiDrawItem& item, DrawList& list) {
    const Text& text = *item.text;
    if (text.text.empty() || item.alpha <= 0.0f || text.fontSize <= 0.0f) return;
    Corners c(item.screenCorners);
    glm::vec2 ex = c.tr - c.tl, ey = c.bl - c.tl;
    float w = glm::length(ex), h = glm::length(ey);
    // Scaling the object (a pop on press, say) scales its text too: glyphs are rendered at the
    // size they appear, not stretched.
    float unscaled = item.rect->size().y * item.scaleFactor;
    float k = unscaled > 0.0f && h > 0.0f ? h / unscaled : 1.0f;
    TextCmd t;
    t.text = text.text;
    t.pixelSize = text.fontSize * item.scaleFactor * k;
    t.bold = text.bold;
    t.color = {text.color.r, text.color.g, text.color.b, item.alpha};
    int a = static_cast<int>(text.alignment);
    t.align = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    t.valign = a / 3 == 0 ? TextVAlign::Top : a / 3 == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    t.wrap = w >= 1.0f;
    constexpr float kStraight = 1e-3f;
    if (std::abs(ex.y) <= kStraight * w && std::abs(ey.x) <= kStraight * h && ex.x > 0.0f && ey.y > 0.0f) {
        t.box = {c.tl.x, c.tl.y, w, h};
    } else {
        // Turned or mirrored: lay out in the rectangle's own frame and map that onto the corners.
        t.box = {0.0f, 0.0f, w, h};
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(w > 0.0f ? ex / w : glm::vec2(1, 0), 0.0f, 0.0f);
        m[1] = glm::vec4(h > 0.0f ? ey / h : glm::vec2(0, 1), 0.0f, 0.0f);
        m[3] = glm::vec4(c.tl, 0.0f, 1.0f);
        t.transform = m;
    }
    list.Add(std::move(t));
}

bool SameClip(const UiRect& a, const UiRect& b) {
    return a.min == b.min && a.size == b.size;
}

}  // namespace

void AppendCanvasPass(Engine& engine, Renderer& renderer, glm::vec2 screenSize, DrawList& list) {
    // Layout and pointer input measure the screen the frame is drawn on.
    auto& input = engine.Service<PointerInput>();
    if (screenSize.x > 0.0f && screenSize.y > 0.0f && input.screenSize() != screenSize)
        input.SetScreenSize(screenSize);

    std::vector<UiDrawItem> items = CollectUiDrawItems(engine);
    // Items arrive with the intersection of every mask above them; one clip is in force at a time.
    bool clipping = false;
    UiRect current;
    for (const UiDrawItem& item : items) {
        if (item.clipped != clipping || (clipping && !SameClip(item.clip, current))) {
            if (clipping) list.Add(PopClip{});
            clipping = item.clipped;
            current = item.clip;
            if (clipping) list.Add(PushClip{{current.min.x, current.min.y, current.size.x, current.size.y}});
        }
        if (item.image)
            AddImage(item, renderer, list);
        else if (item.text)
            AddText(item, list);
    }
    if (clipping) list.Add(PopClip{});
}

}  // namespace cs
