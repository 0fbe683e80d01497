/*
 * Builds a demonstration scene entirely in code: a camera, a table with three cards, a spinning
 * box, a sign, a canvas interface and an overlay strip. Registering it only stores the builder
 * under a name; the objects appear when the scene is built. Small components then animate it each
 * frame, mostly as functions of the engine's clock, so their look depends on the time and not on
 * the frame rate. The helpers each make one object or add one component and return it for further
 * settings.
 */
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
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace cs {
namespace {

// Swings one float property of its own copy of a material between two values.
class DemoPropertySwing : public Component {
public:
    std::string property;
    // `period` is the seconds of one full swing there and back. It is a divisor and must not be 0.
    float from = 0.0f, to = 1.0f, period = 2.0f;
    // The same material the picture draws with; a separate copy here would change nothing on
    // screen.
    std::shared_ptr<Material> material;

protected:
    void Update() override {
        if (!material) return;
        float phase = std::fmod(engine().time().time() / period, 1.0f);
        // A cosine eases both ends: phase 0 gives 0, 0.25 gives 0.5, 0.5 gives 1, and back to 0 at
        // 1. With -0.54 to 0.54 the property is therefore 0 a quarter of the way through.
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
        // Scaled by the frame's duration, so the speed is the same at any frame rate: 30 degrees a
        // second is a full turn in 12 s.
        e.y += degreesPerSecond * engine().time().deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// Counts the packs "opened" with the demo's button and says so on a label.
class DemoPackCounter : public Component {
public:
    Ref<Text> label;
    int opened = 0;
    void Open() {
        ++opened;
        // The count goes up even when there is no label to show it.
        if (Text* t = label.Get()) t->SetText(fmt::format("Opened {}", opened));
    }
};

// The coin counter of the top bar, ticking up.
class DemoCoinTicker : public Component {
protected:
    void Update() override {
        // Ten coins a second from 200 to 999, then round again: 79.9 s shows 999, 80 s shows 200.
        if (auto* t = GetComponent<Text>())
            t->SetText(fmt::format("{}", 200 + static_cast<int>(engine().time().time() * 10.0f) % 800));
    }
};

// Runs an image's fill amount from 0 to 1 over and over.
class DemoFillCycle : public Component {
public:
    float perSecond = 0.25f;

protected:
    void Update() override {
        // The remainder stays below 1, so the fill drops back to 0 instead of resting at full. At
        // 0.25 a second one round takes 4 s.
        if (auto* i = GetComponent<Image>()) i->SetFillAmount(std::fmod(engine().time().time() * perSecond, 1.0f));
    }
};

// Fades a group in once.
class DemoFadeIn : public Component {
public:
    float seconds = 0.4f;

protected:
    void Update() override {
        // Follows the engine's clock and not the age of the object: at 0.2 s the alpha is 0.5, at
        // 0.4 s it reaches 1.
        if (auto* g = GetComponent<FadingGroup>()) g->SetAlpha(engine().time().time() / seconds);
    }
};

// Glides a horizontal list back and forth until the player drags it.
class DemoAutoScroll : public Component {
public:
    float period = 12.0f;

protected:
    void Update() override {
        auto* sv = GetComponent<ScrollView>();
        if (!sv || stopped_) return;
        // The first drag ends the gliding for good; otherwise each frame would pull the list away
        // from the player's finger.
        if (sv->dragging()) {
            stopped_ = true;
            return;
        }
        float phase = engine().time().time() / period;
        // Position 0 at the start, 1 after 6 s, 0 again after 12 s. The phase needs no wrapping,
        // since the cosine repeats by itself.
        sv->SetHorizontalNormalizedPosition(0.5f - 0.5f * std::cos(phase * 6.2831853f));
    }

private:
    bool stopped_ = false;
};

// A strip along the bottom drawn over everything, where the advertising banner will be.
class DemoBanner : public OverlayLayer {
public:
    void DrawOverlay(DrawList& list, glm::vec2 s) override {
        // Sizes are given for a screen 1920 high and scaled to the real one: at 960 pixels `u` is
        // 0.5, the strip 50 pixels high and the text 17.
        float u = s.y / 1920.0f;
        // Here y runs downwards from the top, unlike the canvas units below, so the strip starts
        // at the height less its own.
        RectF strip{0, s.y - 100 * u, s.x, 100 * u};
        list.AddRect(strip, {0.02f, 0.02f, 0.03f, 0.95f});
        TextCmd t;
        t.text = "overlay layer: banner";
        t.pixelSize = 34 * u;
        t.color = {0.7f, 0.7f, 0.75f, 1.0f};
        t.box = strip;
        t.align = TextAlign::Center;
        t.valign = TextVAlign::Middle;
        list.Add(t);
    }
};

// Places a rectangle: anchors, pivot, position and size in canvas units (1080 x 1920, y up).
RectTransform& Rect(Engine& e, GameObject* parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                    glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* go = e.CreateObject(name, parent);
    auto& rt = go->AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    // The size is added to what the anchors span: with anchors from 0 to 1 across, a width of 0
    // fills the parent and -48 leaves 24 free on each side. With both anchors on one point it is
    // the plain size.
    rt.sizeDelta = size;
    return rt;
}
RectTransform& Stretch(Engine& e, GameObject* parent, const char* name, glm::vec2 inset = {0, 0}) {
    // The inset is taken off both sides, hence doubled: {32, 0} gives a width 64 less than the
    // parent's, centred by the middle pivot.
    return Rect(e, parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, -inset * 2.0f);
}
Image& Picture(RectTransform& rt, glm::vec4 color, std::string picture = {}) {
    auto& i = rt.gameObject().AddComponent<Image>();
    i.color = color;
    i.picture = std::move(picture);
    // Reads the member, because the parameter was moved from on the line above. Plain coloured
    // boxes have no picture and stretch freely.
    i.preserveAspect = !i.picture.empty();
    return i;
}
Text& Label(RectTransform& rt, std::string text, float size, glm::vec4 color, TextAlignment align, bool bold = false) {
    auto& t = rt.gameObject().AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    t.alignment = align;
    t.bold = bold;
    return t;
}

// The demo's interface: a top bar with the coin counter, and a panel (fading in) with a
// progress bar, a radial timer, a button with its counter and a masked list that scrolls.
void BuildInterface(Engine& e) {
    GameObject* canvas = e.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();

    // Anchors and pivot on the top edge make the bar hang from it, at full width and 128 high.
    RectTransform& bar = Rect(e, canvas, "TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 128});
    Picture(bar, {0.10f, 0.12f, 0.20f, 0.92f});
    Label(Stretch(e, &bar.gameObject(), "Title", {32, 0}), "Cardsmith", 68, {1.0f, 0.86f, 0.35f, 1.0f},
          TextAlignment::MiddleLeft, true);
    // The right edge lies 144 from the bar's. The icon covers 40 to 128 from that edge, so 16
    // units stay between number and icon.
    RectTransform& coins = Rect(e, &bar.gameObject(), "Coins", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-144, 0}, {400, 128});
    Label(coins, "200", 52, glm::vec4(1.0f), TextAlignment::MiddleRight, true);
    coins.gameObject().AddComponent<DemoCoinTicker>();
    Picture(Rect(e, &bar.gameObject(), "CoinIcon", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {88, 88}),
            glm::vec4(1.0f), "emoji:U+1FA99");

    // Raised by 124 to clear the overlay strip, which takes the lowest 100 of 1920 units.
    RectTransform& panel = Rect(e, canvas, "Panel", {0, 0}, {1, 0}, {0.5f, 0}, {0, 124}, {-48, 640});
    Picture(panel, {0.08f, 0.09f, 0.14f, 0.88f});
    panel.gameObject().AddComponent<FadingGroup>();
    // On the same object as the group, because the component looks for it there; the other
    // animating components that use GetComponent need the same.
    panel.gameObject().AddComponent<DemoFadeIn>();
    GameObject* p = &panel.gameObject();
    // Top left, used as both anchors and pivot. Since y points up, offsets down from it are
    // negative.
    glm::vec2 tl{0, 1};
    Label(Rect(e, p, "Status", tl, tl, tl, {32, -24}, {600, 60}), "Opening pack...", 44, glm::vec4(0.9f),
          TextAlignment::MiddleLeft);

    RectTransform& progress = Rect(e, p, "Progress", tl, tl, tl, {32, -100}, {600, 44});
    Picture(progress, {0.25f, 0.25f, 0.3f, 1.0f});
    Picture(Stretch(e, &progress.gameObject(), "Fill"), {0.3f, 0.85f, 0.4f, 1.0f}).fillMethod = FillMethod::Horizontal;
    // Child 0 is the Fill made on the line above. Another child added to the bar before it would
    // get the animation instead.
    progress.gameObject().child(0)->AddComponent<DemoFillCycle>();

    glm::vec2 tr{1, 1};
    RectTransform& timer = Rect(e, p, "Timer", tr, tr, tr, {-32, -28}, {168, 168});
    Picture(timer, {0.25f, 0.25f, 0.3f, 1.0f});
    Image& ring = Picture(Stretch(e, &timer.gameObject(), "Ring"), {1.0f, 0.6f, 0.2f, 1.0f});
    // Same fill amount as the bar, shown as an angle; at 0.4 a second the ring closes every 2.5 s.
    ring.fillMethod = FillMethod::Radial360;
    ring.gameObject().AddComponent<DemoFillCycle>().perSecond = 0.4f;
    Picture(Rect(e, &timer.gameObject(), "Hourglass", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {112, 112}),
            glm::vec4(1.0f), "emoji:U+23F3");

    RectTransform& open = Rect(e, p, "OpenButton", tl, tl, tl, {32, -168}, {300, 76});
    Picture(open, {0.85f, 0.45f, 0.2f, 1.0f});
    Label(Stretch(e, &open.gameObject(), "Caption"), "Open pack", 40, glm::vec4(1.0f), TextAlignment::MiddleCenter,
          true);
    auto& button = open.gameObject().AddComponent<Button>();
    Text& counted = Label(Rect(e, p, "Counter", tl, tl, tl, {360, -168}, {300, 76}), "Opened 0", 40,
                          glm::vec4(0.9f), TextAlignment::MiddleLeft);
    auto& counter = p->AddComponent<DemoPackCounter>();
    counter.label = &counted;
    // The counter is looked up through its Ref at each click, and a null result makes the click do
    // nothing.
    button.onClick.AddListener(counter, [c = Ref<DemoPackCounter>(&counter)] {
        if (DemoPackCounter* k = c.Get()) k->Open();
    });

    // Its top is 32 + 340 = 372 above the panel's lower edge, 268 below the upper one. The button
    // ends at 168 + 76 = 244, which leaves 24 between them.
    RectTransform& list = Rect(e, p, "List", {0, 0}, {1, 0}, {0.5f, 0}, {0, 32}, {-64, 340});
    Picture(list, {0.14f, 0.15f, 0.22f, 1.0f});
    // The width of 0 is only a start: the fitter below sets it from the row's preferred width.
    RectTransform& content = Rect(e, &list.gameObject(), "Content", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 340});
    auto& row = content.gameObject().AddComponent<HorizontalLayoutGroup>();
    // The padding leaves 340 - 40 = 300 of height, exactly that of a cell.
    row.padding = {20, 20, 20, 20};
    row.spacing = 32;
    row.childAlignment = ChildAlignment::MiddleLeft;
    auto& fit = content.gameObject().AddComponent<ContentSizeFitter>();
    fit.horizontalFit = FitMode::PreferredSize;
    // The height stays as set, 340, to match the list.
    fit.verticalFit = FitMode::Unconstrained;
    auto& scroll = list.gameObject().AddComponent<ScrollView>();
    // The ten cells need 10 x 208 + 9 x 32 + 40 = 2408 units, while the list is 1080 - 48 - 64 =
    // 968 wide on a canvas of 1080, so there is something to scroll.
    scroll.content = &content;
    scroll.horizontal = true;
    scroll.vertical = false;
    list.gameObject().AddComponent<DemoAutoScroll>();
    static const char* const kIcons[] = {"emoji:U+1F409", "emoji:U+1F525", "emoji:U+1F30A", "emoji:U+26A1",
                                         "emoji:U+1F48E", "emoji:U+1F340", "emoji:U+1F47B", "emoji:U+1F31F"};
    for (int i = 0; i < 10; ++i) {
        std::string name = fmt::format("Cell {}", i + 1);
        RectTransform& cell = Rect(e, &content.gameObject(), name.c_str(), tl, tl, tl, {0, 0}, {208, 300});
        Picture(cell, {0.95f, 0.92f, 0.85f, 1.0f});
        // With eight pictures for ten cells, the last two show the first two again.
        Picture(Rect(e, &cell.gameObject(), "Icon", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -24}, {160, 160}),
                glm::vec4(1.0f), kIcons[i % 8]);
        Label(Rect(e, &cell.gameObject(), "Count", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {0, 60}),
              fmt::format("x{}", i + 1), 40, {0.2f, 0.2f, 0.25f, 1.0f}, TextAlignment::MiddleCenter, true);
    }
}

std::shared_ptr<Material> MakeMaterial(const std::string& shader,
                                       std::initializer_list<std::pair<const char*, float>> floats = {},
                                       std::initializer_list<std::pair<const char*, glm::vec4>> colors = {}) {
    // A new material on each call; sharing happens only where the caller passes the same pointer
    // on.
    auto m = std::make_shared<Material>(shader);
    for (auto& [k, v] : floats) m->SetFloat(k, v);
    for (auto& [k, v] : colors) m->SetColor(k, v);
    return m;
}

// What differs between the cards. The table in BuildDemo fills it by position, so a new or moved
// field has to be matched in each row there.
struct CardLook {
    const char* name;
    const char* title;
    const char* picture;
    std::shared_ptr<Material> background;
    std::shared_ptr<Material> effect;
    // Has to name a property of `effect`, as the swing sets it by this text.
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
    // Turned to lie face up, the card has its local -z pointing upwards. Half its thickness is
    // 0.02, so at -0.03 the picture lies 0.01 above the face and does not share a plane with it.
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
    // Taken from the picture after the copy was made, so the swing changes what this card draws.
    swing.material = pic.material;

    GameObject* name = e.CreateObject("Name", card);
    // The card reaches from -1.75 to 1.75 and the picture down to 0.3 - 0.95 = -0.65, so the name
    // sits in the free space below it.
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
    // Height 11 with a pitch of 58 degrees: the view's centre meets the table top about 11 / tan
    // 58 = 6.9 further on, near z = -0.5.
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
    // Lowered by half its thickness, so that the table's upper face lies at y = 0.
    top.transform().SetLocalPosition({0.0f, -0.2f, 1.0f});

    GameObject* cards = e.CreateObject("Cards", table);
    // Relative to the table's centre, whose upper face is at 0.2: the cards lie 0.05 above it.
    cards->transform().SetLocalPosition({0.0f, 0.25f, 0.0f});
    auto sunburst = MakeMaterial("background_sunburst");
    auto waves = MakeMaterial("background_waves");
    auto stars = MakeMaterial("background_stars");
    // The starting values equal the lower ends of the swings in the table below, so the first
    // frame shows no jump.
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
    // Held 0.05 above the table top, as a text in the same plane would flicker against it.
    sign->transform().SetLocalPosition({0.0f, 0.25f, 3.0f});
    sign->transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // painted on the table
    auto& signText = sign->AddComponent<WorldText>();
    signText.text = "Trade table";
    signText.fontSize = 0.6f;
    signText.bold = true;
    signText.color = {1.0f, 0.9f, 0.6f, 1.0f};

    BuildInterface(e);

    auto layer = std::make_shared<DemoBanner>();
    e.Service<SceneRenderer>().AddOverlay(layer);
    // The layer lives as long as the scene's camera object.
    struct Keeper : Component {
        // A component is used as the owner so that the pointer is released together with the
        // camera object, without a separate clean-up call.
        std::shared_ptr<OverlayLayer> layer;
    };
    cam->AddComponent<Keeper>().layer = layer;
    return true;
}

}  // namespace

// Only hands the builder over; no object is created by this call.
void RegisterDemoScene(Engine& engine) { engine.scenes().Register(kDemoSceneName, BuildDemo); }

}  // namespace cs
