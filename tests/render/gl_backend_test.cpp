// The OpenGL backend on SDL's offscreen driver: a frame with a 3D card, a UI panel, text and an
// emoji picture lands where it should in the colours it should.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/core/material.h"
#include "platform/render/gl_resources.h"
#include "platform/render/image_io.h"
#include "platform/render/renderer.h"

namespace cs {
namespace {

struct RegionStats {
    glm::vec3 mean{0};
    int bright = 0;  // pixels with every channel above 200
    int pixels = 0;
};

RegionStats Measure(const Bitmap& img, RectF r) {
    RegionStats s;
    for (int y = int(r.y); y < int(r.y + r.h); ++y)
        for (int x = int(r.x); x < int(r.x + r.w); ++x) {
            glm::u8vec4 p = img.At(x, y);
            s.mean += glm::vec3(p) / 255.0f;
            s.bright += p.r > 200 && p.g > 200 && p.b > 200;
            ++s.pixels;
        }
    if (s.pixels) s.mean /= float(s.pixels);
    return s;
}

class GlBackend : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        renderer = CreateOffscreenRenderer({270, 480}, CS_CONTENT_DIR, &error);
        ASSERT_TRUE(renderer) << "offscreen OpenGL unavailable: " << error;
    }
    std::unique_ptr<Renderer> renderer;
};

// A red card face seen by a camera looking along +Z, a blue panel with white text and an emoji.
DrawList SmallScene(const Material& cardMaterial, glm::ivec2 size) {
    DrawList list;
    list.clearColor = {0, 0, 0, 1};
    Begin3D cam;
    cam.cameraPosition = {0, 0, -10};
    // World looks along +Z with +X right: mirror Z into GL's -Z forward.
    cam.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::translate(glm::mat4(1), -cam.cameraPosition);
    cam.projection = glm::perspective(glm::radians(40.0f), float(size.x) / float(size.y), 0.1f, 100.0f);
    list.Add(cam);
    MeshCmd card;
    card.kind = MeshKind::Card;
    card.model = glm::translate(glm::mat4(1), {0, 2.0f, 0});
    card.size = {2.5f, 3.5f, 0.05f};
    card.cornerRadius = 0.2f;
    card.material = &cardMaterial;
    list.Add(card);
    list.Add(BeginScreen{});
    float w = float(size.x), h = float(size.y);
    list.AddRect({0, h * 0.6f, w, h * 0.4f}, {0.1f, 0.2f, 0.9f, 1.0f});
    TextCmd t;
    t.text = "Cardsmith";
    t.pixelSize = 36;
    t.bold = true;
    t.box = {0, h * 0.62f, w, 50};
    t.align = TextAlign::Center;
    list.Add(t);
    list.AddRect({w * 0.5f - 40, h * 0.78f, 80, 80}, {1, 1, 1, 1}, "emoji:U+1F600");
    return list;
}

TEST_F(GlBackend, SmallSceneLandsInTheExpectedRegions) {
    Material red("sprite");
    red.SetColor("_Color", {0.9f, 0.1f, 0.1f, 1});
    DrawList list = SmallScene(red, renderer->DrawableSize());
    Bitmap img;
    std::string error;
    ASSERT_TRUE(renderer->Capture(list, img, &error)) << error;
    ASSERT_EQ(img.width, 270);
    ASSERT_EQ(img.height, 480);
    SavePng(img, std::string(CS_BINARY_DIR) + "/test_output/render_small_scene.png", nullptr);

    float w = 270, h = 480;
    RegionStats card = Measure(img, {w * 0.45f, h * 0.2f, w * 0.1f, h * 0.1f});
    EXPECT_GT(card.mean.r, 0.7f);
    EXPECT_LT(card.mean.g, 0.25f);
    RegionStats corner = Measure(img, {0, 0, 20, 20});  // outside the card: the clear colour
    EXPECT_LT(corner.mean.r + corner.mean.g + corner.mean.b, 0.05f);
    RegionStats panel = Measure(img, {5, h * 0.95f, w - 10, h * 0.04f});
    EXPECT_GT(panel.mean.b, 0.8f);
    EXPECT_LT(panel.mean.r, 0.2f);
    RegionStats text = Measure(img, {w * 0.2f, h * 0.62f, w * 0.6f, 50});
    EXPECT_GT(text.bright, 100) << "white glyphs on the panel";
    RegionStats emoji = Measure(img, {w * 0.5f - 30, h * 0.78f + 10, 60, 60});
    EXPECT_GT(emoji.mean.r, 0.7f) << "a yellow face";
    EXPECT_GT(emoji.mean.g, 0.5f);
    EXPECT_LT(emoji.mean.b, 0.45f);
}

TEST_F(GlBackend, MissingPictureIsReportedOnceAndDrawnWhite) {
    LogCapture log;
    DrawList list;
    list.clearColor = {0, 0, 0, 1};
    list.AddRect({0, 0, 100, 100}, {1, 1, 1, 1}, "art/no_such_picture.png");
    Bitmap img;
    ASSERT_TRUE(renderer->Capture(list, img, nullptr));
    ASSERT_TRUE(renderer->Capture(list, img, nullptr));
    EXPECT_EQ(img.At(50, 50), glm::u8vec4(255, 255, 255, 255));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.ContainsSubstring("no_such_picture"));
}

}  // namespace
}  // namespace cs

#include <fstream>
#include <nlohmann/json.hpp>

namespace cs {
namespace {

TEST_F(GlBackend, EveryShaderCompiles) {
    std::vector<std::string> failures = renderer->CompileAllShaders();
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The browser's WebGL2 takes GLSL ES 3.00, which refuses what desktop GL lets pass (uniform
// initialisers among it); the desktop GL here accepts that dialect too, so it is checked here.
TEST_F(GlBackend, EveryShaderCompilesAsGlslEsForTheBrowser) {
    ShaderLibrary es(std::filesystem::path(CS_CONTENT_DIR) / "shaders", ShaderDialect::GlslEs300);
    std::vector<std::string> failures = es.CompileAll();
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// Each uniform the defaults name exists in its shader and holds its value once the program is
// linked, before any material sets one.
TEST_F(GlBackend, UniformsStartFromTheirDefaults) {
    const std::filesystem::path dir = std::filesystem::path(CS_CONTENT_DIR) / "shaders";
    LoadReport report;
    const UniformDefaults defaults = UniformDefaults::Load(dir, report);
    ASSERT_TRUE(report.ok()) << report.ToString();
    ASSERT_FALSE(defaults.all().empty());
    ShaderLibrary shaders(dir);
    for (const auto& [shader, uniforms] : defaults.all()) {
        GlProgram* p = shaders.Get(shader);
        ASSERT_TRUE(p && (p != shaders.Sprite() || shader == "sprite")) << shader << " does not build";
        for (const auto& [name, value] : uniforms) {
            const std::string& uniform = name;  // a lambda cannot capture a structured binding in C++20
            auto param = std::find_if(p->params.begin(), p->params.end(),
                                      [&](const GlProgram::Param& q) { return q.name == uniform; });
            ASSERT_NE(param, p->params.end()) << shader << " has no uniform " << uniform;
            glm::vec4 held{0.0f};
            glGetUniformfv(p->id, param->location, &held[0]);
            EXPECT_EQ(held, value) << shader << "." << uniform;
        }
    }
}

// Every material of the catalogue names a shader that exists and exposes each of its properties,
// so animated effects really move a uniform.
TEST_F(GlBackend, CatalogueMaterialsMatchTheirShaders) {
    std::ifstream in(std::string(CS_CONTENT_DIR) + "/catalogue/materials.json");
    ASSERT_TRUE(in) << "no content/catalogue/materials.json";
    nlohmann::json materials = nlohmann::json::parse(in);
    ASSERT_FALSE(materials.empty());
    for (const auto& m : materials) {
        std::string shader = m.at("shader");
        auto props = renderer->ShaderProperties(shader);
        ASSERT_TRUE(props) << m.at("name") << ": shader " << shader << " is missing or broken";
        for (const char* group : {"floats", "colors", "textures"}) {
            if (!m.contains(group)) continue;
            for (const auto& [prop, value] : m[group].items())
                EXPECT_NE(std::find(props->begin(), props->end(), prop), props->end())
                    << m.at("name") << ": " << shader << " has no property " << prop;
        }
    }
}

}  // namespace
}  // namespace cs
