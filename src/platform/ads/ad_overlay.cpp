/*
 * Paints the SDK's current state over the game and turns pointer releases into closes and clicks
 * on the SDK. Drawing and hit testing both go through LayoutFor, so they agree on where things are
 * as long as both get the same screen size. No ad state is kept here: each draw and pointer call
 * asks the SDK again, and only whether the last press began on the close button is remembered.
 * InstallAdOverlay ties the overlay to the renderer, the pointer input and the SDK.
 */
#include "platform/ads/ad_overlay.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/ads/ad_sdk.h"
#include "platform/ads/banner_view.h"
#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/render/scene_renderer.h"

namespace cs::ads {
namespace {

const char* Title(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return "Interstitial ad";
        case AdFormat::AppOpen:
            return "App open ad";
        case AdFormat::Rewarded:
            return "Rewarded ad";
        case AdFormat::Banner:
            return "Banner ad";
    }
    return "Ad";
}

glm::vec4 Tint(AdFormat f) {
    switch (f) {
        case AdFormat::Interstitial:
            return {0.16f, 0.32f, 0.62f, 1.f};
        case AdFormat::AppOpen:
            return {0.14f, 0.50f, 0.34f, 1.f};
        case AdFormat::Rewarded:
            return {0.70f, 0.46f, 0.10f, 1.f};
        case AdFormat::Banner:
            return {0.25f, 0.25f, 0.30f, 1.f};
    }
    return {0.3f, 0.3f, 0.3f, 1.f};
}

void Label(DrawList& list, const std::string& text, RectF box, float px, glm::vec4 color, bool bold = false) {
    TextCmd t;
    t.text = text;
    t.pixelSize = px;
    t.bold = bold;
    t.color = color;
    t.box = box;
    t.align = TextAlign::Center;
    t.valign = TextVAlign::Middle;
    t.wrap = true;
    list.Add(t);
}

// Rounds up, so a countdown shows 3 for 2.3 s left. The small subtraction absorbs floating-point
// noise: 2.0000000004 gives 2, not 3.
int Seconds(double s) {
    return static_cast<int>(std::ceil(s - 1e-9));
}

}  // namespace

// Sizes scale with a reference height of 1920. On a 1080 x 1920 screen u is 1, the close button
// spans x 820 to 1040, and the banner is 1080 * 50 / 320 = 168.75 high, starting at y 1751.25. At
// 1200 wide the ratio would give 187.5, so the cap of 170 applies.
AdOverlay::Layout AdOverlay::LayoutFor(glm::vec2 s) {
    const float u = s.y / 1920.f;
    Layout l;
    l.panel = {s.x * 0.08f, s.y * 0.2f, s.x * 0.84f, s.y * 0.5f};
    l.close = {s.x - 260 * u, 60 * u, 220 * u, 110 * u};
    const float bannerH = std::min(s.x * 50.f / 320.f, 170 * u);
    l.banner = {0, s.y - bannerH, s.x, bannerH};
    l.toast = {s.x * 0.1f, s.y * 0.74f, s.x * 0.8f, 120 * u};
    return l;
}

glm::vec2 AdOverlay::Screen() const {
    return engine_.Service<PointerInput>().screenSize();
}

void AdOverlay::DrawOverlay(DrawList& list, glm::vec2 s) {
    const Layout l = LayoutFor(s);
    const float u = s.y / 1920.f;
    for (const auto& b : sdk_.VisibleBanners()) {
        (void)b;
        list.AddRect(l.banner, {0.95f, 0.95f, 0.97f, 1.f});
        list.AddRect({l.banner.x, l.banner.y, l.banner.w, 4 * u}, Tint(AdFormat::Banner));
        Label(list, "Banner ad  \xC2\xB7  " + b->unitId(), l.banner, 36 * u, {0.15f, 0.15f, 0.2f, 1.f});
        break;  // one strip at the bottom
    }
    if (auto shown = sdk_.Showing()) {
        list.AddRect({0, 0, s.x, s.y}, {0.03f, 0.03f, 0.05f, 0.97f});
        list.AddRect(l.panel, Tint(shown->format));
        RectF title{l.panel.x, l.panel.y + l.panel.h * 0.18f, l.panel.w, 140 * u};
        Label(list, Title(shown->format), title, 80 * u, {1, 1, 1, 1}, true);
        RectF unit{l.panel.x, title.y + title.h, l.panel.w, 90 * u};
        Label(list, "Simulated advertisement  \xC2\xB7  " + shown->unitId, unit, 34 * u,
              {0.92f, 0.92f, 0.95f, 1});
        const double left = shown->duration - shown->elapsed;
        std::string countdown;
        // A rewarded ad has a text for its whole showing; the other formats lose theirs once the
        // duration is over, even if the close button is still to come.
        if (shown->format == AdFormat::Rewarded)
            countdown = shown->rewardEarned ? "Reward earned" : fmt::format("Reward in {} s", Seconds(left));
        else if (left > 0)
            countdown = fmt::format("Ad ends in {} s", Seconds(left));
        RectF count{l.panel.x, l.panel.y + l.panel.h * 0.7f, l.panel.w, 120 * u};
        if (!countdown.empty()) Label(list, countdown, count, 60 * u, {1, 1, 1, 1}, true);
        if (shown->canClose) {
            list.AddRect(l.close, {0.92f, 0.92f, 0.95f, 1.f});
            Label(list, "\xE2\x9C\x95 Close", l.close, 46 * u, {0.1f, 0.1f, 0.12f, 1}, true);
        } else {
            list.AddRect(l.close, {0.25f, 0.25f, 0.3f, 0.9f});
            // This branch runs only while closeAfter is more than 1e-9 ahead, the same margin
            // Seconds subtracts, so the count ends at 1 and then gives way to the button.
            Label(list, fmt::format("{}", Seconds(shown->closeAfter - shown->elapsed)), l.close, 46 * u,
                  {0.8f, 0.8f, 0.85f, 1});
        }
    }
    if (auto toast = sdk_.Toast()) {
        list.AddRect(l.toast, {0.12f, 0.12f, 0.14f, 0.94f});
        Label(list, *toast, l.toast, 44 * u, {1, 1, 1, 1});
    }
}

// A full-screen ad claims every point, also outside its panel; otherwise only the banner strip
// counts, and only while a banner holds an ad.
bool AdOverlay::Covers(glm::vec2 p) const {
    if (sdk_.Showing()) return true;
    return !sdk_.VisibleBanners().empty() && LayoutFor(Screen()).banner.Contains(p);
}

void AdOverlay::OnCapturedPointer(Phase phase, glm::vec2 p) {
    const Layout l = LayoutFor(Screen());
    // Remembered until the next press, because the release has to know where the gesture began.
    if (phase == Phase::Press) pressOnClose_ = l.close.Contains(p);
    if (phase != Phase::Release) return;
    if (sdk_.Showing()) {
        // Closing needs both press and release on the button. A press there that slides off does
        // nothing, so a cancelled close is not taken for a click on the ad. Before the button is
        // allowed, CloseShowing refuses and the ad stays.
        if (pressOnClose_ && l.close.Contains(p))
            sdk_.CloseShowing();
        else if (!pressOnClose_)
            sdk_.ClickShowing();
        return;
    }
    // Reached only with no full-screen ad showing. The front banner is the one DrawOverlay paints,
    // since its loop stops after the first.
    auto banners = sdk_.VisibleBanners();
    if (!banners.empty() && l.banner.Contains(p)) sdk_.ClickBanner(banners.front());
}

void InstallAdOverlay(Engine& engine, AdSdk& sdk) {
    auto overlay = std::make_shared<AdOverlay>(engine, sdk);
    engine.Service<SceneRenderer>().AddOverlay(overlay);
    engine.Service<PointerInput>().SetCapture(overlay);
    sdk.KeepAlive(overlay);
}

}  // namespace cs::ads
