/*
 * Drives small looping effects for a demo scene: material values, rotation, labels, image fill,
 * fades, scrolling and a bottom strip. The updates that follow the engine clock compute their
 * value from the current time, so they keep no timer of their own. Missing sibling components are
 * skipped with a null check. Registration at the end ties the class and field names to the strings
 * used when components are loaded, and has to run before such data is read.
 */
#include "showcase/showcase_components.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_view.h"

namespace cs {
namespace {

constexpr float kTurn = 6.2831853f;

// 0 at the start of each period, 1 halfway, eased at both ends.
float Wave(float time, float period) {
    // With a period of 2, time 0.5 gives a quarter turn and 0.5, time 1 gives 1, and time 2 is
    // back at 0. The period must not be 0.
    return 0.5f - 0.5f * std::cos(std::fmod(time / period, 1.0f) * kTurn);
}

class BannerLayer : public OverlayLayer {
  public:
    explicit BannerLayer(std::string text) : text_(std::move(text)) {}
    void DrawOverlay(DrawList& list, glm::vec2 s) override {
        // Sizes are laid out for a height of 1920 and scale with it: at 960 the strip is 50 high
        // and its text 17.
        float u = s.y / 1920.0f;
        RectF strip{0, s.y - 100 * u, s.x, 100 * u};
        list.AddRect(strip, {0.02f, 0.02f, 0.03f, 0.95f});
        TextCmd t;
        t.text = text_;
        t.pixelSize = 34 * u;
        t.color = {0.7f, 0.7f, 0.75f, 1.0f};
        t.box = strip;
        t.align = TextAlign::Center;
        t.valign = TextVAlign::Middle;
        list.Add(t);
    }

  private:
    std::string text_;
};

}  // namespace

void ShowcasePropertySwing::Awake() {
    if (auto* p = GetComponent<PictureRenderer>(); p && p->material) {
        // The renderer and material_ share the one copy, so later writes through material_ show up
        // on the renderer. With neither renderer, material_ stays null and Update does nothing.
        p->material = material_ = Material::CopyOf(*p->material);
    } else if (auto* m = GetComponent<MeshRenderer>(); m && m->material) {
        m->material = material_ = Material::CopyOf(*m->material);
    }
}

void ShowcasePropertySwing::Update() {
    if (material_) material_->SetFloat(property, from + (to - from) * Wave(engine().time().time(), period));
}

void ShowcaseSpin::Update() {
    glm::vec3 e = transform().localEulerAngles();
    e.y += degreesPerSecond * engine().time().deltaTime();
    transform().SetLocalEulerAngles(e);
}

void ShowcasePackCounter::Open() {
    ++opened;
    if (Text* t = label.Get()) t->SetText(fmt::format("Opened {}", opened));
}

void ShowcaseCoinTicker::Update() {
    // With the defaults, 85 seconds gives 850 % 800 = 50, shown as 250. The max keeps a span of 0
    // from dividing by zero.
    if (auto* t = GetComponent<Text>())
        t->SetText(fmt::format(
            "{}", start + static_cast<int>(engine().time().time() * perSecond) % std::max(1, span)));
}

void ShowcaseFillCycle::Update() {
    if (auto* i = GetComponent<Image>())
        i->SetFillAmount(std::fmod(engine().time().time() * perSecond, 1.0f));
}

void ShowcaseFadeIn::Update() {
    if (auto* g = GetComponent<FadingGroup>()) g->SetAlpha(engine().time().time() / seconds);
}

void ShowcaseAutoScroll::Update() {
    auto* sv = GetComponent<ScrollView>();
    if (!sv || stopped_) return;
    // Checked before the position is written, so the glide never overrides a drag; the flag is not
    // cleared here afterwards.
    if (sv->dragging()) {
        stopped_ = true;
        return;
    }
    sv->SetHorizontalNormalizedPosition(Wave(engine().time().time(), period));
}

void ShowcaseBanner::OnEnable() {
    // The layer copies the text, so a later change shows only after the component is disabled and
    // enabled again.
    layer_ = std::make_shared<BannerLayer>(text);
    engine().Service<SceneRenderer>().AddOverlay(layer_);
}

void ShowcaseBanner::OnDisable() {
    // The layer is removed by its pointer, so this must come before the reset.
    if (auto* r = engine().FindService<SceneRenderer>()) r->RemoveOverlay(layer_.get());
    layer_.reset();
}

void RegisterShowcaseComponents() {
    RegisterComponent<ShowcasePropertySwing>("ShowcasePropertySwing")
        .Field("property", &ShowcasePropertySwing::property)
        .Field("from", &ShowcasePropertySwing::from)
        .Field("to", &ShowcasePropertySwing::to)
        .Field("period", &ShowcasePropertySwing::period)
        .Check([](ShowcasePropertySwing& s, LoadContext& ctx) {
            if (s.property.empty()) ctx.Problem("a property swing needs its \"property\"");
            // Written as a negated comparison so that NaN is refused too; Wave divides by this
            // value.
            if (!(s.period > 0.0f)) ctx.Problem("\"period\" must be above 0");
        });
    RegisterComponent<ShowcaseSpin>("ShowcaseSpin")
        .Field("degreesPerSecond", &ShowcaseSpin::degreesPerSecond);
    RegisterComponent<ShowcasePackCounter>("ShowcasePackCounter")
        .Field("label", &ShowcasePackCounter::label)
        .Field("opened", &ShowcasePackCounter::opened)
        .Method("Open", &ShowcasePackCounter::Open);
    RegisterComponent<ShowcaseCoinTicker>("ShowcaseCoinTicker")
        .Field("start", &ShowcaseCoinTicker::start)
        .Field("span", &ShowcaseCoinTicker::span)
        .Field("perSecond", &ShowcaseCoinTicker::perSecond);
    RegisterComponent<ShowcaseFillCycle>("ShowcaseFillCycle")
        .Field("perSecond", &ShowcaseFillCycle::perSecond);
    RegisterComponent<ShowcaseFadeIn>("ShowcaseFadeIn").Field("seconds", &ShowcaseFadeIn::seconds);
    RegisterComponent<ShowcaseAutoScroll>("ShowcaseAutoScroll").Field("period", &ShowcaseAutoScroll::period);
    RegisterComponent<ShowcaseBanner>("ShowcaseBanner").Field("text", &ShowcaseBanner::text);
}

}  // namespace cs
