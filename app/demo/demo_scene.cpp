#include "demo/demo_scene.h"

#include <cmath>
#include <fmt/format.h>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/material.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/world_text.h"

namespace cs {
namespace {

// Swings one float property of its own copy of a material between two values.
class DemoPropertySwing : public Component {
public:
    std::string property;
    float from = 0.0f, to = 1.0f, period = 2.0f;
    std::shared_ptr<Material> material;

protected:
    void Update() override {
        if (!material) return;
        float phase = std::fmod(engine().time().time() / period, 1.0f);
        float k = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
        material->SetFloat(property, from + (to - from) * k);
    }
};

// Turns its object about the world's up axis.
class DemoSpin : public Component {
public:
    float degreesPerSecond = 30.0f;

protected:
    void Update() override {
        glm::vec3 e = transform().localEulerAngles();
        e.y += degreesPerSecond * engine().time().deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// Screen-space showcase drawn straight into the draw list: panels, text, emoji, fill amounts and
// a clipped, scrolling list.
class DemoScreenLayer : public OverlayLayer {
public:
    explicit DemoScreenLayer(Engine& e) : engine_(e) {}
    void DrawOverlay(DrawList& list, glm::vec2 s) override {
        float t = engine_.time().time();
        float u = s.x / 540.0f;  // designed at 540 wide
        // Title bar.
        list.AddRect({0, 0, s.x, 64 * u}, {0.10f, 0.12f, 0.20f, 0.92f});
        TextCmd title;
        title.text = "Cardsmith";
        title.pixelSize = 34 * u;
        title.bold = true;
        title.color = {1.0f, 0.86f, 0.35f, 1.0f};
        title.box = {16 * u, 0, s.x - 32 * u, 64 * u};
        title.valign = TextVAlign::Middle;
        list.Add(title);
        list.AddRect({s.x - 64 * u, 10 * u, 44 * u, 44 * u}, glm::vec4(1.0f), "emoji:U+1FA99");  // coin
        TextCmd coins = title;
        coins.text = fmt::format("{}", 200 + static_cast<int>(t * 10.0f) % 800);
        coins.pixelSize = 26 * u;
        coins.color = glm::vec4(1.0f);
        coins.align = TextAlign::Right;
        coins.box = {0, 0, s.x - 72 * u, 64 * u};
        list.Add(coins);

        // Bottom panel.
        float py = s.y - 300 * u;
        list.AddRect({12 * u, py, s.x - 24 * u, 288 * u}, {0.08f, 0.09f, 0.14f, 0.88f});
        TextCmd label;
        label.text = "Opening pack...";
        label.pixelSize = 22 * u;
        label.color = glm::vec4(0.9f);
        label.box = {28 * u, py + 12 * u, 300 * u, 30 * u};
        list.Add(label);
        // Horizontal fill: a progress bar.
        float fill = std::fmod(t * 0.25f, 1.0f);
        list.AddRect({28 * u, py + 48 * u, 300 * u, 22 * u}, {0.25f, 0.25f, 0.3f, 1.0f});
        QuadCmd& bar = list.AddRect({28 * u, py + 48 * u, 300 * u, 22 * u}, {0.3f, 0.85f, 0.4f, 1.0f});
        bar.fill = {FillShape::Horizontal, fill, 0, true};
        // Radial fill: a timer around an emoji.
        float cx = s.x - 110 * u;
        list.AddRect({cx, py + 14 * u, 84 * u, 84 * u}, {0.25f, 0.25f, 0.3f, 1.0f});
        QuadCmd& ring = list.AddRect({cx, py + 14 * u, 84 * u, 84 * u}, {1.0f, 0.6f, 0.2f, 1.0f});
        ring.fill = {FillShape::Radial360, std::fmod(t * 0.4f, 1.0f), 2, true};
        list.AddRect({cx + 14 * u, py + 28 * u, 56 * u, 56 * u}, glm::vec4(1.0f), "emoji:U+23F3");

        // A clipped list scrolling sideways: cells enter and leave through the mask.
        RectF mask{28 * u, py + 112 * u, s.x - 56 * u, 160 * u};
        list.AddRect(mask, {0.14f, 0.15f, 0.22f, 1.0f});
        list.Add(PushClip{mask});
        static const char* const kIcons[] = {"emoji:U+1F409", "emoji:U+1F525", "emoji:U+1F30A", "emoji:U+26A1",
                                             "emoji:U+1F48E", "emoji:U+1F340", "emoji:U+1F47B", "emoji:U+1F31F"};
        float cell = 120 * u, scroll = std::fmod(t * 40.0f * u, cell * 8);
        for (int i = 0; i < 10; ++i) {
            float x = mask.x + 10 * u + static_cast<float>(i) * cell - scroll;
            if (x < mask.x - cell) x += cell * 10;
            list.AddRect({x, mask.y + 10 * u, cell - 16 * u, 140 * u}, {0.95f, 0.92f, 0.85f, 1.0f});
            list.AddRect({x + 12 * u, mask.y + 18 * u, cell - 40 * u, cell - 40 * u}, glm::vec4(1.0f), kIcons[i % 8]);
            TextCmd n;
            n.text = fmt::format("x{}", i + 1);
            n.pixelSize = 20 * u;
            n.bold = true;
            n.color = {0.2f, 0.2f, 0.25f, 1.0f};
            n.box = {x, mask.y + 112 * u, cell - 16 * u, 30 * u};
            n.align = TextAlign::Center;
            list.Add(n);
        }
        list.Add(PopClip{});
    }

private:
    Engine& engine_;
};

std::shared_ptr<Material> MakeMaterial(const std::string& shader,
                                       std::initializer_list<std::pair<const char*, float>> floats = {},
                                       std::initializer_list<std::pair<const char*, glm::vec4>> colors = {}) {
    auto m = std::make_shared<Material>(shader);
    for (auto& [k, v] : floats) m->SetFloat(k, v);
    for (auto& [k, v] : colors) m->SetColor(k, v);
    return m;
}

struct CardLook {
    const char* name;
    const char* title;
    const char* picture;
    std::shared_ptr<Material> background;
    std::shared_ptr<Material> effect;
    const char* animated;  // property the effect swings
    float from, to;
    glm::vec3 position;
    float yaw;
};

GameObject* MakeCard(Engine& e, GameObject* parent, const CardLook& look) {
    GameObject* card = e.CreateObject(look.name, parent);
    card->transform().SetLocalPosition(look.position);
    card->transform().SetLocalEulerAngles({90.0f, look.yaw, 0.0f});  // lying face up
    auto& body = card->AddComponent<MeshRenderer>();
    body.mesh = MeshKind::Card;
    body.size = {2.5f, 3.5f, 0.04f};
    body.material = look.background;

    GameObject* art = e.CreateObject("Illustration", card);
    art->transform().SetLocalPosition({0.0f, 0.3f, -0.03f});
    auto& pic = art->AddComponent<PictureRenderer>();
    pic.picture = look.picture;
    pic.size = {1.9f, 1.9f};
    // Each card animates its own copy; the shared material stays as it was.
    pic.material = Material::CopyOf(*look.effect);
    auto& swing = art->AddComponent<DemoPropertySwing>();
    swing.property = look.animated;
    swing.from = look.from;
    swing.to = look.to;
    swing.material = pic.material;

    GameObject* name = e.CreateObject("Name", card);
    name->transform().SetLocalPosition({0.0f, -1.25f, -0.03f});
    auto& text = name->AddComponent<WorldText>();
    text.text = look.title;
    text.fontSize = 0.32f;
    text.bold = true;
    text.color = {0.1f, 0.08f, 0.06f, 1.0f};
    text.sortingOrder = 2;
    return card;
}

bool BuildDemo(Engine& e, Scene&) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->transform().SetLocalPosition({0.0f, 11.0f, -7.4f});
    cam->transform().SetLocalEulerAngles({58.0f, 0.0f, 0.0f});
    auto& camera = cam->AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.backgroundColor = {0.16f, 0.11f, 0.09f, 1.0f};

    GameObject* table = e.CreateObject("Table");
    auto& top = table->AddComponent<MeshRenderer>();
    top.mesh = MeshKind::Box;
    top.size = {9.0f, 0.4f, 12.0f};
    top.material = MakeMaterial("background_gradient", {},
                                {{"_TopColor", {0.20f, 0.45f, 0.28f, 1}}, {"_BottomColor", {0.10f, 0.30f, 0.18f, 1}}});
    top.transform().SetLocalPosition({0.0f, -0.2f, 1.0f});

    GameObject* cards = e.CreateObject("Cards", table);
    cards->transform().SetLocalPosition({0.0f, 0.25f, 0.0f});
    auto sunburst = MakeMaterial("background_sunburst");
    auto waves = MakeMaterial("background_waves");
    auto stars = MakeMaterial("background_stars");
    auto shine = MakeMaterial("shine", {{"_ShineLocation", 0.0f}, {"_ShineWidth", 0.2f}});
    auto ramp = MakeMaterial("gradient_scroll", {{"_ColorRampLuminosity", -0.54f}});
    auto hue = MakeMaterial("hue_shift", {{"_HueShift", 0.0f}});
    const CardLook looks[] = {
        {"Card 1", "Ember Drake", "emoji:U+1F409", sunburst, shine, "_ShineLocation", 0.0f, 1.0f, {-2.75f, 0, -0.4f}, 8.0f},
        {"Card 2", "Tide Spirit", "emoji:U+1F30A", waves, ramp, "_ColorRampLuminosity", -0.54f, 0.54f, {0.0f, 0.02f, 0.2f}, 0.0f},
        {"Card 3", "Star Wisp", "emoji:U+1F47B", stars, hue, "_HueShift", 0.0f, 1.0f, {2.75f, 0.04f, -0.4f}, -8.0f},
    };
    for (const CardLook& l : looks) MakeCard(e, cards, l);

    GameObject* box = e.CreateObject("Gift Box", table);
    box->transform().SetLocalPosition({0.0f, 0.8f, 5.0f});
    auto& boxMesh = box->AddComponent<MeshRenderer>();
    boxMesh.mesh = MeshKind::Box;
    boxMesh.size = {1.4f, 1.4f, 1.4f};
    boxMesh.color = {0.85f, 0.3f, 0.35f, 1.0f};
    box->AddComponent<DemoSpin>();

    GameObject* sign = e.CreateObject("Sign", table);
    sign->transform().SetLocalPosition({0.0f, 0.25f, 3.0f});
    sign->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // painted on the table
    auto& signText = sign->AddComponent<WorldText>();
    signText.text = "Trade table";
    signText.fontSize = 0.6f;
    signText.bold = true;
    signText.color = {1.0f, 0.9f, 0.6f, 1.0f};

    auto layer = std::make_shared<DemoScreenLayer>(e);
    e.Service<SceneRenderer>().AddOverlay(layer);
    // The layer lives as long as the scene's camera object.
    struct Keeper : Component {
        std::shared_ptr<OverlayLayer> layer;
    };
    cam->AddComponent<Keeper>().layer = layer;
    return true;
}

}  // namespace

void RegisterDemoScene(Engine& engine) { engine.scenes().Register(kDemoSceneName, BuildDemo); }

}  // namespace cs
