// The user-interface canvas on the offscreen driver: a small scene file (panel with text, fill
// amounts by method, fading groups, a masked scroll list with a nested mask) checked by the
// colours of its regions, and the commands the canvas pass emits.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/data/scene_files.h"
#include "platform/render/camera.h"
#include "platform/render/headless_renderer.h"
#include "platform/render/image_io.h"
#include "platform/render/render_components.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/ui_components.h"
#include "support/offscreen.h"

namespace cs {
namespace {

// Reference 1080 x 1920 drawn at 270 x 480: one canvas unit is a quarter pixel.
const char* const kUiScene = R"({"objects": [
  {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0}], "children": [
    {"name": "Panel", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]},
        {"type": "Image", "color": [0.1, 0.2, 0.9, 1]}],
     "children": [
      {"name": "Title", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Text", "text": "WWWW", "fontSize": 120, "bold": true, "color": [1, 1, 1, 1], "alignment": "MiddleCenter"}]},
      {"name": "Corner", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 160]},
          {"type": "Text", "text": "WW", "fontSize": 100, "color": [1, 1, 0, 1], "alignment": "UpperRight"}]}]},
    {"name": "Horizontal", "components": [
        {"type": "RectTransform", "anchoredPosition": [-360, 200], "sizeDelta": [240, 240]},
        {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Horizontal", "fillAmount": 0.5}]},
    {"name": "Vertical", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [240, 240]},
        {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Vertical", "fillAmount": 0.5}]},
    {"name": "Radial", "components": [
        {"type": "RectTransform", "anchoredPosition": [360, 200], "sizeDelta": [240, 240]},
        {"type": "Image", "color": [1, 0, 0, 1], "fillMethod": "Radial360", "fillAmount": 0.5}]},
    {"name": "Faded", "components": [
        {"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "FadingGroup", "alpha": 0.5}],
     "children": [
      {"name": "Half", "components": [
          {"type": "RectTransform", "anchoredPosition": [-200, -100], "sizeDelta": [120, 120]},
          {"type": "Image", "color": [1, 1, 1, 1]}]},
      {"name": "Deeper", "components": [{"type": "RectTransform", "sizeDelta": [1080, 1920]},
                                        {"type": "FadingGroup", "alpha": 0.5}],
       "children": [
        {"name": "Quarter", "components": [
            {"type": "RectTransform", "anchoredPosition": [200, -100], "sizeDelta": [120, 120]},
            {"type": "Image", "color": [1, 1, 1, 1]}]}]},
      {"name": "Hidden", "active": false, "components": [
          {"type": "RectTransform", "sizeDelta": [1080, 1920]}, {"type": "Image", "color": [1, 0, 1, 1]}]}]},
    {"name": "List", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "anchoredPosition": [0, 80], "sizeDelta": [800, 400]},
        {"type": "Image", "color": [0.2, 0.2, 0.2, 1]},
        {"type": "ScrollView", "content": "/Canvas/List/Content", "vertical": true, "horizontal": false}],
     "children": [
      {"name": "Content", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [800, 1200]}],
       "children": [
        {"name": "Row 1", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1], "sizeDelta": [800, 400]},
            {"type": "Image", "color": [0, 1, 0, 1]}],
         "children": [
          {"name": "Inner", "components": [
              {"type": "RectTransform", "sizeDelta": [400, 600]},
              {"type": "ScrollView", "content": "/Canvas/List/Content/Row 1/Inner/Wide", "vertical": false,
               "horizontal": true, "movementType": "Unrestricted"}],
           "children": [
            {"name": "Wide", "components": [
                {"type": "RectTransform", "sizeDelta": [2000, 700]}, {"type": "Image", "color": [0, 1, 1, 1]}]}]}]},
        {"name": "Row 2", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
             "anchoredPosition": [0, -400], "sizeDelta": [800, 400]},
            {"type": "Image", "color": [1, 0, 1, 1]}]}]}]}]}
]})";

constexpr auto Mean = testing::MeanColour;

int CountPixels(const Bitmap& img, RectF r, bool (*pred)(glm::u8vec4)) {
    int n = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) n += pred(img.At(x, y));
    return n;
}

bool White(glm::u8vec4 p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}
bool Yellow(glm::u8vec4 p) {
    return p.r > 200 && p.g > 200 && p.b < 80;
}
bool Cyan(glm::u8vec4 p) {
    return p.r < 60 && p.g > 200 && p.b > 200;
}

class Stripe : public OverlayLayer {
  public:
    void DrawOverlay(DrawList& list, glm::vec2 s) override { list.AddRect({0, 0, s.x, 10}, {1, 1, 0, 1}); }
};

class CanvasPass : public ::testing::Test {
  protected:
    Engine engine{1};
    SceneRenderer* renderer = nullptr;

    void SetUp() override {
        RegisterUiComponents();
        RegisterRenderComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        engine.scenes().Register("UiShot", [](Engine& e, Scene&) {
            LoadReport report;
            bool ok = BuildSceneFromText(e, kUiScene, "ui_shot.json", report);
            EXPECT_TRUE(ok) << report.ToString();
            return ok;
        });
        renderer = &engine.Service<SceneRenderer>();
    }
    bool UseGl(glm::ivec2 size) {
        auto ok = testing::DrawOffscreen(engine, size);
        EXPECT_TRUE(ok);
        return bool(ok);
    }
    Bitmap Capture() { return testing::CaptureFrame(engine); }
};

TEST_F(CanvasPass, SmallUiSceneLandsInItsRegions) {
    ASSERT_TRUE(UseGl({270, 480}));
    auto stripe = std::make_shared<Stripe>();
    renderer->AddOverlay(stripe);
    engine.scenes().LoadScene("UiShot");
    engine.Step(1.0f / 60.0f);
    ASSERT_NE(engine.FindObject("Canvas/List/Content/Row 1/Inner/Wide"), nullptr);
    Bitmap img = Capture();
    ASSERT_EQ(img.width, 270);
    SavePng(img, std::string(CS_BINARY_DIR) + "/test_output/render_canvas_ui.png", nullptr);

    // Panel: the top 600 units (150 px) across the whole width, blue; the overlay stripe over it.
    glm::vec3 panel = Mean(img, {4, 130, 40, 16});
    EXPECT_GT(panel.b, 0.8f);
    EXPECT_LT(panel.r, 0.2f);
    EXPECT_LT(Mean(img, {4, 154, 40, 4}).b, 0.05f) << "the panel ends at 150 px";
    glm::vec3 stripeColour = Mean(img, {0, 0, 270, 9});
    EXPECT_GT(stripeColour.r + stripeColour.g, 1.9f) << "overlay layers draw after the canvas";
    // Title centred in the panel, white; the yellow label sits in the top-right corner.
    EXPECT_GT(CountPixels(img, {60, 55, 150, 40}, White), 150);
    EXPECT_EQ(CountPixels(img, {0, 55, 40, 40}, White), 0);
    EXPECT_GT(CountPixels(img, {200, 10, 70, 30}, Yellow), 40);
    EXPECT_EQ(CountPixels(img, {0, 10, 130, 30}, Yellow), 0);

    // Fill amount 0.5: left half (horizontal), bottom half (vertical), right half (radial,
    // clockwise from the top). Each image spans 60 px around its centre at y = 190.
    struct Half {
        const char* name;
        RectF filled, empty;
    } halves[] = {
        {"horizontal", {18, 165, 24, 50}, {48, 165, 24, 50}},
        {"vertical", {110, 193, 50, 24}, {110, 163, 50, 24}},
        {"radial", {228, 165, 24, 50}, {198, 165, 24, 50}},
    };
    for (const Half& h : halves) {
        EXPECT_GT(Mean(img, h.filled).r, 0.95f) << h.name;
        EXPECT_LT(Mean(img, h.empty).r, 0.05f) << h.name;
    }

    // Fading groups multiply: white at 0.5 and at 0.25 over black; the inactive cover is not drawn.
    EXPECT_NEAR(Mean(img, {75, 255, 20, 20}).g, 0.5f, 0.03f);
    EXPECT_NEAR(Mean(img, {175, 255, 20, 20}).g, 0.25f, 0.03f);
    EXPECT_LT(Mean(img, {120, 240, 20, 10}).r, 0.05f);

    // Scroll list: viewport 200 x 100 px at x 35..235, y 360..460. Only row 1 shows; row 2 lies
    // below the mask. The nested mask (100 px wide, taller than the list) shows the wide cyan
    // child only where both masks agree.
    EXPECT_GT(Mean(img, {40, 365, 35, 90}).g, 0.95f) << "row 1, beside the inner mask";
    EXPECT_LT(Mean(img, {40, 365, 35, 90}).b, 0.05f);
    EXPECT_EQ(CountPixels(img, {90, 363, 90, 94}, Cyan), 90 * 94) << "inside both masks";
    glm::vec3 below = Mean(img, {20, 462, 230, 18});
    EXPECT_LT(below.r + below.g + below.b, 0.05f) << "row 2 and the wide child are masked below the list";
    glm::vec3 above = Mean(img, {90, 338, 90, 20});
    EXPECT_LT(above.r + above.g + above.b, 0.05f)
        << "the inner mask alone would let cyan through above the list";
}

// The pass emits a clip per mask run, the intersection for nested masks, and quads carrying
// the fill, colour and effective alpha; layout follows the drawable size.
TEST_F(CanvasPass, CommandsFollowTheScreenAndTheMasks) {
    renderer->SetBackend(CreateHeadlessRenderer({540, 960}));
    engine.scenes().LoadScene("UiShot");
    engine.Step(1.0f / 60.0f);
    DrawList list;
    renderer->BuildFrame(list);
    EXPECT_EQ(engine.Service<PointerInput>().screenSize(), glm::vec2(540, 960));

    std::vector<RectF> clips;
    int depth = 0, maxDepth = 0;
    const QuadCmd* radial = nullptr;
    const QuadCmd* quarter = nullptr;
    for (const DrawCommand& c : list.commands) {
        if (auto* p = std::get_if<PushClip>(&c)) {
            clips.push_back(p->rect);
            maxDepth = std::max(maxDepth, ++depth);
        } else if (std::holds_alternative<PopClip>(c)) {
            --depth;
        } else if (auto* q = std::get_if<QuadCmd>(&c)) {
            if (q->fill.method == FillShape::Radial360) radial = q;
            if (q->color == glm::vec4(1, 1, 1, 0.25f)) quarter = q;
        }
    }
    EXPECT_EQ(depth, 0) << "every clip is popped";
    EXPECT_EQ(maxDepth, 1) << "one clip in force at a time, already intersected";
    // Row 1 in the list's mask, the wide child in both, row 2 in the list's again.
    ASSERT_EQ(clips.size(), 3u);
    // At 540 x 960 a unit is half a pixel: the list is 400 x 200 px at (70, 720).
    EXPECT_NEAR(clips[0].x, 70, 0.01f);
    EXPECT_NEAR(clips[0].y, 720, 0.01f);
    EXPECT_NEAR(clips[0].w, 400, 0.01f);
    EXPECT_NEAR(clips[0].h, 200, 0.01f);
    EXPECT_NEAR(clips[1].x, 170, 0.01f);
    EXPECT_NEAR(clips[1].y, 720, 0.01f) << "the inner mask clipped to the outer one";
    EXPECT_NEAR(clips[1].w, 200, 0.01f);
    EXPECT_NEAR(clips[1].h, 200, 0.01f);
    EXPECT_NEAR(clips[2].w, 400, 0.01f);
    ASSERT_NE(radial, nullptr);
    EXPECT_FLOAT_EQ(radial->fill.amount, 0.5f);
    EXPECT_EQ(radial->fill.origin, 2);
    EXPECT_TRUE(radial->fill.clockwise);
    EXPECT_NE(quarter, nullptr) << "alpha through two fading groups";

    // A label scaled up renders its glyphs at the size they appear; a turned one is laid out in
    // its own frame and mapped onto its corners.
    engine.FindObject("Canvas/Panel/Title")->transform().SetLocalScale({2, 2, 1});
    engine.FindObject("Canvas/Panel/Corner")->transform().SetLocalEulerAngles({0, 0, 90});
    renderer->BuildFrame(list);
    const TextCmd* title = nullptr;
    const TextCmd* corner = nullptr;
    for (const DrawCommand& c : list.commands)
        if (auto* t = std::get_if<TextCmd>(&c)) (t->text == "WWWW" ? title : corner) = t;
    ASSERT_TRUE(title && corner);
    EXPECT_NEAR(title->pixelSize, 120.0f, 0.01f) << "120 units at half a pixel each, doubled";
    EXPECT_EQ(title->transform, glm::mat4(1.0f));
    EXPECT_NEAR(corner->pixelSize, 50.0f, 0.01f);
    EXPECT_NEAR(corner->box.w, 540.0f, 0.01f);
    glm::vec4 right = corner->transform * glm::vec4(1, 0, 0, 0);  // text space x runs down the screen
    EXPECT_NEAR(right.x, 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(right.y), 1.0f, 1e-4f);

    // Taller screen: the canvas lays out again for it.
    static_cast<HeadlessRenderer&>(renderer->backend()).SetDrawableSize({1080, 1920});
    renderer->BuildFrame(list);
    for (const DrawCommand& c : list.commands)
        if (auto* p = std::get_if<PushClip>(&c)) {
            EXPECT_NEAR(p->rect.w, 800, 0.01f);
            break;
        }
}

}  // namespace
}  // namespace cs
