// What sits inside a border stays inside it, on a short and a tall phone screen: the missing-parts
// prompt's buttons and the new-parts strip within their panels' inner line, the made card's copy
// above the bottom bar, and every tab and bottom-bar label, as the renderer sets it, within the
// border drawn around it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "catalogue/sprite_repository.h"
#include "collection/prepared_save.h"
#include "packs/cardpack_animation.h"
#include "platform/core/game_object.h"
#include "platform/data/scene_files.h"
#include "platform/render/camera.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"
#include "platform/ui/ui_walk.h"
#include "scene_components.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/offscreen.h"
#include "support/shipped_content.h"

namespace cs::testing {
namespace {

struct OverlapScreen {
    std::string name;
    glm::ivec2 pixels;
};
void PrintTo(const OverlapScreen& c, std::ostream* os) {
    *os << c.pixels.x << " x " << c.pixels.y;
}

// The rectangle inside a border whose line ends `x` and `y` of the art's width and height in.
UiRect Inset(const UiRect& r, float x, float y) {
    const glm::vec2 in(r.size.x * x, r.size.y * y);
    return {r.min + in, r.size - in * 2.f};
}

class Overlaps : public EngineTest, public ::testing::WithParamInterface<OverlapScreen> {
  protected:
    std::unique_ptr<PreparedSaveCopy> save;

    void SetUp() override {
        RegisterMainMenuComponents();
        save = std::make_unique<PreparedSaveCopy>();
        engine.SetService(std::make_unique<SaveStore>(save->Path()));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        engine.Service<PointerInput>().SetScreenSize(glm::vec2(GetParam().pixels));
        ASSERT_TRUE(DrawOffscreen(engine, GetParam().pixels));
        ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
        Step(kFrame, 3);
    }
    GameObject* Show(const std::string& path) {
        GameObject* go = engine.FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        if (go) go->SetActive(true);
        Canvas::ForceUpdateCanvases(engine);
        return go;
    }
    UiRect Rect(const std::string& path) {
        GameObject* go = engine.FindObject(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<RectTransform>()->ScreenRect() : UiRect{};
    }
    // Text touching a line reads as crossing it: it keeps this many pixels off.
    static UiRect Clear(const UiRect& r) {
        constexpr float kGap = 2.f;
        return {r.min + glm::vec2(kGap, 0.f), r.size - glm::vec2(2.f * kGap, 0.f)};
    }
    static ::testing::AssertionResult Inside(const UiRect& inner, const UiRect& outer) {
        if (inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max().x <= outer.max().x &&
            inner.max().y <= outer.max().y)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "x " << inner.min.x << " to " << inner.max().x << ", y " << inner.min.y << " to "
               << inner.max().y << " leaves x " << outer.min.x << " to " << outer.max().x << ", y "
               << outer.min.y << " to " << outer.max().y;
    }
    // The label's text as the renderer lays it, centred in the label's rectangle.
    UiRect TextRect(const std::string& path) {
        GameObject* go = engine.FindObject(path);
        const Text& t = *go->GetComponent<Text>();
        auto& rt = *go->GetComponent<RectTransform>();
        const UiRect r = rt.ScreenRect();
        const float pixelsPerUnit = r.size.y / rt.rect().size.y;
        const glm::vec2 size =
            engine.Service<SceneRenderer>().backend().MeasureText(t.text, t.fontSize * pixelsPerUnit, t.bold);
        return {r.center() - size * 0.5f, size};
    }
};

// panel.svg's inner line ends 16 of its 300 units in.
constexpr float kPanelLine = 16.f / 300.f;

TEST_P(Overlaps, ThePromptsButtonsStayInsideItsPanel) {
    Show("/Overlay/NoPartsPrompt");
    Show("/Overlay/NoPartsPrompt/Panel/NothanksBtn");
    const UiRect inner = Inset(Rect("/Overlay/NoPartsPrompt/Panel"), kPanelLine, kPanelLine);
    EXPECT_TRUE(Inside(Rect("/Overlay/NoPartsPrompt/Panel/NothanksBtn"), inner)) << "No thanks";
    EXPECT_TRUE(Inside(Rect("/Overlay/NoPartsPrompt/Panel/OpenButton"), inner)) << "Open a pack";
    EXPECT_LE(Rect("/Overlay/NoPartsPrompt/Panel/OpenButton").max().y,
              Rect("/Overlay/NoPartsPrompt/Panel/NothanksBtn").min.y)
        << "the two buttons do not overlap";
}

TEST_P(Overlaps, TheNewPartsStripStaysInsideItsPanel) {
    Show("/Canvas/CardpackScreen");
    Show("/Canvas/CardpackScreen/Result");
    const std::string panel = "/Canvas/CardpackScreen/Result/Panel";
    const UiRect inner = Inset(Rect(panel), kPanelLine, kPanelLine);
    EXPECT_TRUE(Inside(Rect(panel + "/Scroll"), inner)) << "the strip";
    EXPECT_TRUE(Inside(Rect(panel + "/Collect"), inner)) << "Collect";
    EXPECT_LE(Rect(panel + "/Scroll").max().y, Rect(panel + "/Note").min.y)
        << "the note sits below the strip";
    EXPECT_LE(Rect(panel + "/Note").max().y, Rect(panel + "/Collect").min.y) << "and above Collect";
}

TEST_P(Overlaps, TheMadeCardsCopySitsAboveTheBottomBar) {
    Show("/Canvas/CardMaker");
    Show("/Canvas/CardMaker/Result");
    const UiRect card = Rect("/Canvas/CardMaker/Result/Made/ResultCard");
    EXPECT_LE(card.max().y, Rect("/Overlay/BottomBar").min.y);
    EXPECT_LE(Rect("/Canvas/CardMaker/Result/Panel").max().y, card.min.y) << "and below the price";
}

TEST_P(Overlaps, TabLabelsStayInsideTheirTabsBorder) {
    Show("/Inventory");
    for (int tab = 0; tab < 6; ++tab) {
        const std::string path = "/Inventory/Tabs/Tab" + std::to_string(tab);
        SCOPED_TRACE(path);
        // tab.svg's inner line ends 11 of its 160 units in.
        EXPECT_TRUE(Inside(TextRect(path + "/Label"), Clear(Inset(Rect(path), 11.f / 160.f, 0.f))));
    }
}

TEST_P(Overlaps, BottomBarLabelsStayInsideTheSelectedBorder) {
    for (int button = 0; button < 5; ++button) {
        const std::string path = "/Overlay/BottomBar/Button" + std::to_string(button);
        SCOPED_TRACE(path);
        // selected.svg's line ends 6.5 of its 100 units in.
        EXPECT_TRUE(
            Inside(TextRect(path + "/Label"), Clear(Inset(Rect(path + "/Selected"), 6.5f / 100.f, 0.f))));
    }
}

// The lower cards of the main menu stand below the camera: no edge of a card's body shows above
// its frame, so the rows just above each card are the dark screen.
TEST_P(Overlaps, NoLineShowsAboveTheLowerCardsOfTheMainMenu) {
    Step(kFrame, 30);
    const Bitmap img = CaptureAndKeep(engine, "menu_lower_cards_" + GetParam().name + ".png");
    Camera* camera = engine.Service<SceneRenderer>().MainCamera();
    ASSERT_NE(camera, nullptr);
    const glm::vec2 screen(GetParam().pixels);
    for (const char* slot : {"/MainCards/Slot1", "/MainCards/Slot2"}) {
        SCOPED_TRACE(slot);
        GameObject* card = engine.FindObject(slot);
        ASSERT_TRUE(card && card->activeInHierarchy()) << "the prepared save has three cards";
        const Transform& t = card->transform();
        const glm::vec3 topLeft = camera->WorldToScreenPoint(t.TransformPoint({-1.1f, 1.75f, 0.f}), screen);
        const glm::vec3 topRight = camera->WorldToScreenPoint(t.TransformPoint({1.1f, 1.75f, 0.f}), screen);
        const float top = std::min(topLeft.y, topRight.y);
        // The row the top edge falls in, and two above it.
        for (int above = 0; above <= 2; ++above) {
            const glm::vec3 row =
                MeanColour(img, {topLeft.x, std::floor(top) - float(above), topRight.x - topLeft.x, 1.f});
            EXPECT_LT(row.r + row.g + row.b, 0.9f) << above << " px above the card";
        }
    }
}

// A new player's first pack, as the tutorial hands it over: the closed pack drops past the hint
// as it spins open, and shows in front of it, not behind.
class FirstPackOpening : public EngineTest, public ::testing::WithParamInterface<OverlapScreen> {
  protected:
    void SetUp() override {
        RegisterMainMenuComponents();
        engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        InstallCatalogue(engine, SharedShippedCatalogue());
        InstallSceneFiles(engine, CS_CONTENT_DIR);
        engine.Service<PointerInput>().SetScreenSize(glm::vec2(GetParam().pixels));
        ASSERT_TRUE(DrawOffscreen(engine, GetParam().pixels));
        ASSERT_TRUE(engine.scenes().LoadScene("MainMenu"));
        Step(kFrame, 60);
    }
    // Packs, the pack's tap, then "Open all" once it has spun open: the result list shows.
    void OpenTheFirstPackToItsResult() {
        std::string why;
        ASSERT_TRUE(TapObject(engine, "/Overlay/BottomBar/Button1", &why)) << why;
        Step(kFrame, 60);
        ASSERT_TRUE(TapObject(engine, "/Canvas/CardpackScreen/Opening", &why)) << why;
        Step(kFrame, 170);
        ASSERT_TRUE(TapObject(engine, "/Canvas/CardpackScreen/TapHint/OpenAll", &why)) << why;
        Step(kFrame, 60);
    }
};

TEST_P(FirstPackOpening, TheSpinningPackShowsInFrontOfTheHint) {
    std::string why;
    ASSERT_TRUE(TapObject(engine, "/Overlay/BottomBar/Button1", &why)) << why;
    Step(kFrame, 60);
    GameObject* hint = engine.FindObject("/Tutorial/Opening");
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "the tutorial's hint over the opening";
    auto* anim = engine.FindObject("/Canvas/CardpackScreen/Opening")->GetComponent<CardpackAnimation>();
    ASSERT_FALSE(anim->contentObjs.empty());
    const UiRect r = hint->GetComponent<RectTransform>()->ScreenRect();
    const UiRect top = anim->contentObjs[0]->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(r.max().y, top.min.y) << "the hint leaves the stacked cards uncovered";

    ASSERT_TRUE(TapObject(engine, "/Canvas/CardpackScreen/Opening", &why)) << why;
    // Through the spin: the most of the hint the pack covers in any frame.
    int most = 0;
    for (int frame = 0; frame < 114; frame += 6) {
        Step(kFrame, 6);
        GameObject* pack = anim->newCardpack.Get();
        ASSERT_NE(pack, nullptr) << "the pack is still spinning";
        const Bitmap with = CaptureFrame(engine);
        pack->SetActive(false);
        const Bitmap without = CaptureFrame(engine);
        pack->SetActive(true);
        // The panel's opaque middle, clear of its rounded corners and rim.
        const UiRect inside = Inset(r, 0.08f, 0.15f);
        int changed = 0;
        for (int y = int(inside.min.y); y < int(inside.max().y); ++y)
            for (int x = int(inside.min.x); x < int(inside.max().x); ++x) {
                const auto a = with.At(x, y), b = without.At(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
            }
        if (changed > most) {
            most = changed;
            KeepScreenshot(with, "first_pack_over_hint_" + GetParam().name + ".png");
        }
    }
    EXPECT_GT(most, 500) << "the pack is hidden behind the hint";
}

// The first pack's parts listed: the hint that asks for Collect stands clear of the list's panel
// (the opening's hint, in the middle of the screen, covered the parts' names).
TEST_P(FirstPackOpening, TheCollectHintLeavesTheNewPartsUncovered) {
    OpenTheFirstPackToItsResult();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ObjectActive(engine, "/Canvas/CardpackScreen/Result").value_or(false));
    EXPECT_FALSE(ObjectActive(engine, "/Tutorial/Opening").value_or(true));
    GameObject* hint = engine.FindObject("/Tutorial/Collect");
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "the hint that asks for Collect";
    const UiRect h = hint->GetComponent<RectTransform>()->ScreenRect();
    const UiRect panel =
        engine.FindObject("/Canvas/CardpackScreen/Result/Panel")->GetComponent<RectTransform>()->ScreenRect();
    const UiRect bar = engine.FindObject("/Overlay/BottomBar")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GE(h.min.y, panel.max().y) << "below the panel";
    EXPECT_LE(h.max().y, bar.min.y) << "above the bottom bar";
    KeepScreenshot(CaptureFrame(engine), "first_pack_result_" + GetParam().name + ".png");
}

// After the first pack the tutorial's next hint stands over the bottom of every screen: on the
// pack screen, the list brought to its end shows the last pack's buttons clear of it and pressable.
TEST_P(FirstPackOpening, TheHintLeavesTheLastPacksButtonsPressable) {
    OpenTheFirstPackToItsResult();
    ASSERT_FALSE(HasFatalFailure());
    std::string why;
    ASSERT_TRUE(TapObject(engine, "/Canvas/CardpackScreen/Result/Panel/Collect", &why)) << why;
    Step(kFrame, 60);
    GameObject* hint = engine.FindObject("/Tutorial/Home");
    ASSERT_TRUE(hint && hint->activeInHierarchy()) << "the exchange step's hint";
    ASSERT_TRUE(ObjectActive(engine, "/Canvas/CardpackScreen/Shop").value_or(false));
    const std::string pack = "/Canvas/CardpackScreen/Shop/Packs/Pack2";
    const UiRect view = engine.FindObject("/Canvas/CardpackScreen/Shop/PackView")
                            ->GetComponent<RectTransform>()
                            ->ScreenRect();
    engine.Service<PointerInput>().Wheel(view.center(), 20.f);  // down to the end of the list
    Step(kFrame, 60);
    const UiRect hintRect = hint->GetComponent<RectTransform>()->ScreenRect();
    for (const char* button : {"Odds", "Buy", "Free"}) {
        SCOPED_TRACE(button);
        const std::string path = pack + "/" + button;
        const UiRect r = engine.FindObject(path)->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(r.max().y, hintRect.min.y) << "above the hint";
        EXPECT_GE(r.min.y, view.min.y) << "in the list's view";
        Graphic* hit = RaycastUi(engine, r.center());
        bool onButton = false;
        for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
            onButton = onButton || o == engine.FindObject(path);
        EXPECT_TRUE(onButton) << "a finger at its centre presses it";
    }
    KeepScreenshot(CaptureFrame(engine), "packs_end_under_hint_" + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstPackOpening,
                         ::testing::Values(OverlapScreen{"short", {540, 960}},
                                           OverlapScreen{"tall", {540, 1170}}),
                         ByName());

INSTANTIATE_TEST_SUITE_P(Screens, Overlaps,
                         ::testing::Values(OverlapScreen{"short", {540, 960}},
                                           OverlapScreen{"tall", {540, 1170}}),
                         ByName());

}  // namespace
}  // namespace cs::testing
