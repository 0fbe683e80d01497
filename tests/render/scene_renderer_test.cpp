// The scene walkers: engine objects with Camera, MeshRenderer, PictureRenderer and WorldText
// become a picture, materials are honoured per renderer, overlays draw last.
#include "platform/render/scene_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/material.h"
#include "platform/render/camera.h"
#include "platform/render/image_io.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"
#include "support/offscreen.h"

namespace cs {
namespace {

using testing::CaptureFrame;
using testing::DrawOffscreen;
using testing::MeanColour;

class SceneRendering : public ::testing::Test {
  protected:
    Engine engine{1};
    SceneRenderer* renderer = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        renderer = &engine.Service<SceneRenderer>();
        ASSERT_TRUE(DrawOffscreen(engine, {200, 300}));
        GameObject* cam = engine.CreateObject("Camera");
        cam->transform().SetLocalPosition({0, 0, -10});
        camera = &cam->AddComponent<Camera>();
        camera->fieldOfView = 40;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    Bitmap Capture() {
        engine.Step(1.0f / 60.0f);
        return CaptureFrame(engine);
    }
    PictureRenderer& Picture(const char* name, glm::vec3 at, std::shared_ptr<Material> m) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetLocalPosition(at);
        auto& p = go->AddComponent<PictureRenderer>();
        p.material = std::move(m);
        return p;
    }
};

TEST_F(SceneRendering, CardWithMaterialPictureAndText) {
    GameObject* card = engine.CreateObject("Card");
    auto& body = card->AddComponent<MeshRenderer>();
    body.mesh = MeshKind::Card;
    body.size = {3.0f, 4.2f, 0.05f};
    body.material = std::make_shared<Material>("background_gradient");
    body.material->SetColor("_TopColor", {0.1f, 0.2f, 0.9f, 1});
    body.material->SetColor("_BottomColor", {0.1f, 0.2f, 0.9f, 1});
    GameObject* art = engine.CreateObject("Art", card);
    art->transform().SetLocalPosition({0, 0.6f, -0.05f});
    auto& pic = art->AddComponent<PictureRenderer>();
    pic.picture = "emoji:U+1F600";
    pic.size = {1.6f, 1.6f};
    GameObject* name = engine.CreateObject("Name", card);
    name->transform().SetLocalPosition({0, -1.4f, -0.05f});
    auto& text = name->AddComponent<WorldText>();
    text.text = "WWWW";
    text.fontSize = 0.5f;
    text.bold = true;
    text.color = {1, 1, 1, 1};

    Bitmap img = Capture();
    SavePng(img, std::string(CS_BINARY_DIR) + "/test_output/render_scene_card.png", nullptr);
    // Card face blue (between picture and name), outside black.
    glm::vec3 face = MeanColour(img, {70, 160, 60, 12});
    EXPECT_GT(face.b, 0.75f);
    EXPECT_LT(face.r, 0.2f);
    EXPECT_LT(glm::length(MeanColour(img, {0, 0, 15, 15})), 0.05f);
    // The emoji sits above the centre, yellow.
    glm::vec3 emoji = MeanColour(img, {90, 95, 20, 20});
    EXPECT_GT(emoji.r, 0.7f);
    EXPECT_LT(emoji.b, 0.4f);
    // The name below: white glyphs over blue.
    glm::vec3 label = MeanColour(img, {60, 205, 80, 20});
    EXPECT_GT(label.r, 0.3f) << "white text raises red over the blue face";
}

// Two renderers start with one material; the second takes a copy and changes it. Each draws
// with its own, and the original keeps its value.
TEST_F(SceneRendering, MaterialCopyChangesIndependently) {
    auto shared = std::make_shared<Material>("sprite");
    shared->SetColor("_Color", {1, 0, 0, 1});
    auto& left = Picture("Left", {-1.5f, 0, 0}, shared);
    auto& right = Picture("Right", {1.5f, 0, 0}, shared);
    left.size = right.size = {2, 2};
    right.SetMaterial(Material::CopyOf(*right.sharedMaterial()));
    right.sharedMaterial()->SetColor("_Color", {0, 1, 0, 1});

    EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(left.sharedMaterial(), shared);
    EXPECT_NE(right.sharedMaterial(), shared);
    Bitmap img = Capture();
    glm::vec3 l = MeanColour(img, {40, 140, 20, 20}), r = MeanColour(img, {140, 140, 20, 20});
    EXPECT_GT(l.r, 0.9f);
    EXPECT_LT(l.g, 0.1f);
    EXPECT_GT(r.g, 0.9f);
    EXPECT_LT(r.r, 0.1f);

    // Changing the original later reaches the left picture only.
    shared->SetColor("_Color", {0, 0, 1, 1});
    img = Capture();
    EXPECT_GT(MeanColour(img, {40, 140, 20, 20}).b, 0.9f);
    EXPECT_GT(MeanColour(img, {140, 140, 20, 20}).g, 0.9f);
}

// A float property a material does not set falls back to the shader's own default, even after
// another material of the same shader set it.
TEST_F(SceneRendering, UnsetPropertiesDoNotLeakBetweenMaterials) {
    auto glowing = std::make_shared<Material>("glow_pulse");
    glowing->SetFloat("_GlowIntensity", 1.0f);
    glowing->SetColor("_GlowColor", {0, 1, 0, 1});
    auto plain = std::make_shared<Material>("glow_pulse");  // intensity 0 by default
    auto& a = Picture("A", {-1.5f, 0, 0}, glowing);
    auto& b = Picture("B", {1.5f, 0, 0}, plain);
    a.size = b.size = {2, 2};
    a.color = b.color = {1, 0, 0, 1};
    Bitmap img = Capture();
    EXPECT_GT(MeanColour(img, {45, 145, 10, 10}).g, 0.5f);
    glm::vec3 pb = MeanColour(img, {145, 145, 10, 10});
    EXPECT_GT(pb.r, 0.9f);
    EXPECT_LT(pb.g, 0.05f);
}

class TallStripe : public OverlayLayer {
  public:
    void DrawOverlay(DrawList& list, glm::vec2 s) override { list.AddRect({0, 0, s.x, 20}, {1, 1, 0, 1}); }
};

TEST_F(SceneRendering, OverlaysDrawLastAndGoWhenTheirOwnerDropsThem) {
    auto& p = Picture("Full", {0, 0, 0}, nullptr);
    p.picture = "emoji:U+1F7E5";
    p.size = {20, 20};
    auto stripe = std::make_shared<TallStripe>();
    renderer->AddOverlay(stripe);
    Bitmap img = Capture();
    glm::vec3 top = MeanColour(img, {0, 0, 200, 18});
    EXPECT_GT(top.r + top.g, 1.8f);
    stripe.reset();
    img = Capture();
    top = MeanColour(img, {0, 0, 200, 18});
    EXPECT_LT(top.g, 0.5f);
}

// The GL window draws a still scene once, and every frame while a shader reads the time.
TEST_F(SceneRendering, AWindowDrawsWhenItsFrameChangesOrAShaderReadsTheTime) {
    renderer->SetDrawEveryFrame(true);
    auto& p = Picture("Art", {0, 0, 0}, std::make_shared<Material>("background_gradient"));
    p.picture = "emoji:U+1F7E5";
    engine.StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 1);
    p.material = std::make_shared<Material>("background_stars");
    engine.StepFrames(10, 1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 11);
}

TEST_F(SceneRendering, HeadlessBuildsNothingAndCannotCapture) {
    renderer->SetBackend(CreateHeadlessRenderer({200, 300}));
    renderer->SetDrawEveryFrame(true);
    engine.StepFrames(3, 1.0f / 60.0f);
    EXPECT_EQ(renderer->FramesDrawn(), 0);
    Bitmap img;
    std::string error;
    EXPECT_FALSE(renderer->Capture(img, &error));
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST_F(SceneRendering, ScreenPointsAndRaysAgree) {
    camera->transform().SetLocalPosition({1, 4, -6});
    camera->transform().SetLocalEulerAngles({30, 10, 0});
    glm::vec2 screen{200, 300};
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(1.5f, -0.5f, 2), glm::vec3(-1, 1, 1)}) {
        glm::vec3 s = camera->WorldToScreenPoint(p, screen);
        Ray ray = camera->ScreenPointToRay({s.x, s.y}, screen);
        glm::vec3 onRay = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(onRay, p), 1e-3f);
        EXPECT_GT(s.z, 0.0f);
    }
    // The centre of the screen looks along the camera's forward.
    Ray c = camera->ScreenPointToRay({100, 150}, screen);
    EXPECT_GT(glm::dot(c.direction, camera->transform().forward()), 0.9999f);
}

// The main camera: the active, enabled camera of lowest depth, the first in hierarchy order
// among equals, whether the renderer was made before or after the cameras.
struct MainCameraCase {
    const char* name;
    bool rendererFirst;
    std::vector<int> depths;  // cameras "C0", "C1", ... in hierarchy order
    int disabled = -1;        // this camera's component is disabled
    int inactive = -1;        // this camera's object is inactive
    const char* want;         // or null: none
};
void PrintTo(const MainCameraCase& c, std::ostream* os) {
    *os << c.name;
}

class MainCamera : public ::testing::TestWithParam<MainCameraCase> {};

TEST_P(MainCamera, IsTheLowestDepthActiveOne) {
    const MainCameraCase& c = GetParam();
    Engine engine{1};
    if (c.rendererFirst) engine.Service<SceneRenderer>();
    // Made in reverse so that the order cameras were enabled in differs from hierarchy order.
    std::vector<GameObject*> objects;
    for (size_t i = 0; i < c.depths.size(); ++i)
        objects.push_back(engine.CreateObject("C" + std::to_string(i)));
    for (size_t i = c.depths.size(); i-- > 0;) objects[i]->AddComponent<Camera>().depth = c.depths[i];
    if (c.disabled >= 0) objects[size_t(c.disabled)]->GetComponent<Camera>()->SetEnabled(false);
    if (c.inactive >= 0) objects[size_t(c.inactive)]->SetActive(false);
    engine.Step(1.0f / 60.0f);
    Camera* main = engine.Service<SceneRenderer>().MainCamera();
    if (!c.want) {
        EXPECT_EQ(main, nullptr);
        return;
    }
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name(), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, MainCamera,
    ::testing::Values(MainCameraCase{"None", true, {}, -1, -1, nullptr},
                      MainCameraCase{"LowestDepth", true, {3, -1, 2}, -1, -1, "C1"},
                      MainCameraCase{"RendererMadeLater", false, {3, -1, 2}, -1, -1, "C1"},
                      MainCameraCase{"TieGoesToHierarchyOrder", true, {0, 0}, -1, -1, "C0"},
                      MainCameraCase{"DisabledIsSkipped", true, {0, 1}, 0, -1, "C1"},
                      MainCameraCase{"InactiveIsSkipped", false, {0, 1}, -1, 0, "C1"},
                      MainCameraCase{"AllGone", true, {0}, -1, 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs
