// The loading overlay, stepped in frames of 1/64 s (exact in binary, so a second is 64 frames and
// a fade's third of a second ends on the 22nd frame, the first past 1/3 s). The background load
// reaches its held 90 % at the end of the frame it starts in.
#include "frame/loading_scene.h"

#include <gmock/gmock.h>

#include <optional>
#include <ostream>

#include "frame/ad_requests.h"
#include "frame/frame_components.h"
#include "frame/loading_scene_controller.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_components.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

constexpr float kStep = 1.f / 64.f;
// Each frame adds 3/64 to alpha: 21 frames give 63/64, and the 22nd would give 66/64 and stops at
// 1.
constexpr int kFadeFrames = 22;  // 3 * 22 / 64 > 1, 3 * 21 / 64 < 1

struct Marker : Component {};

// The ad manager's answer as the host would install it.
struct FakeAdRequests : AdRequests {
    bool* ready;
    explicit FakeAdRequests(bool* r) : ready(r) {}
    void RequestInterstitial() override {}
    bool AppOpenAdReady() override { return *ready; }
};

class LoadingOverlay : public EngineTest {
  protected:
    bool adReady = false;
    bool adManager = true;  // whether the host installs the ad manager's answer
    std::vector<std::string> loaded;
    // Kept in unscaled time, so it still works with the time scale at 0. Empty means the menu has
    // not arrived, which the loops below use to know when to stop.
    std::optional<double> menuLoadedAt;

    void SetUp() override {
        RegisterUiComponents();
        RegisterFrameComponents();
        InstallSceneFiles(engine, CS_CONTENT_DIR);  // the shipped overlay template
        engine.scenes().SetBackgroundLoadFrames(1);
        for (const char* name : {"MainMenu", "Other"})
            engine.scenes().Register(name, [name](Engine& e, Scene&) {
                e.CreateObject(std::string(name) + "Root")->AddComponent<Marker>();
                return true;
            });
        engine.scenes().sceneLoaded.Subscribe([this](const Scene& s, LoadSceneMode) {
            loaded.push_back(s.name());
            if (s.name() == "MainMenu") menuLoadedAt = engine.time().unscaledTimeAsDouble();
        });
        if (adManager) engine.SetService<AdRequests>(std::make_unique<FakeAdRequests>(&adReady));
    }

    // The first call in a test also creates the overlay from its template, because Instance makes
    // one when there is none.
    LoadingSceneController& Overlay() {
        LoadingSceneController* o = LoadingSceneController::Instance();
        EXPECT_NE(o, nullptr);
        return *o;
    }
    float Alpha() { return Overlay().canvasGroup->alpha; }
    float Fill() { return Overlay().progressBar->fillAmount; }
    void Frame() { Step(kStep); }
    // Asks for the main menu and plays the fade-in; returns the real time the fade ended (the
    // load starts then and is held at 90 % from the end of that frame).
    double StartAndFadeIn() {
        Overlay().LoadScene("MainMenu");
        for (int i = 0; i < kFadeFrames; ++i) Frame();
        EXPECT_FLOAT_EQ(Alpha(), 1.f);
        return engine.time().unscaledTimeAsDouble();
    }
};

// Both requests of the table: the bar is full a second after the 90 % mark, and the scene goes
// ahead then when an app-open ad is ready, or on the first frame past five seconds otherwise.
// Without the ad manager the load goes ahead as without an ad, after one error line.
struct HoldCase {
    const char* name;
    bool adManager;
    bool adReady;
    double activatesAfter;  // seconds of real time after the 90 % mark
};
void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name << " (ad manager " << c.adManager << ", ad ready " << c.adReady << ", activates after "
        << c.activatesAfter << " s)";
}

class HeldLoad : public LoadingOverlay, public ::testing::WithParamInterface<HoldCase> {
  protected:
    void SetUp() override {
        adManager = GetParam().adManager;
        LoadingOverlay::SetUp();
    }
};

TEST_P(HeldLoad, FillsTheLastTenthInOneSecondThenActivatesWhenAllowed) {
    LogCapture logs;
    adReady = GetParam().adReady;
    const double mark = StartAndFadeIn();
    std::optional<double> fullAt;
    for (int i = 0; i < 64 * 7 && !menuLoadedAt; ++i) {
        Frame();
        if (!fullAt && Fill() >= 1.f) fullAt = engine.time().unscaledTimeAsDouble();
        if (!fullAt) {
            EXPECT_GE(Fill(), 0.9f);
            EXPECT_LT(Fill(), 1.f);
        }
    }
    ASSERT_TRUE(fullAt);
    ASSERT_TRUE(menuLoadedAt);
    EXPECT_DOUBLE_EQ(*fullAt - mark, 1.0);
    EXPECT_DOUBLE_EQ(*menuLoadedAt - mark, GetParam().activatesAfter);
    EXPECT_THAT(loaded, ::testing::ElementsAre("MainMenu"));
    EXPECT_EQ(logs.Count(LogLevel::Error), GetParam().adManager ? 0u : 1u);
    EXPECT_EQ(logs.ContainsSubstring("No AdRequests is installed"), !GetParam().adManager);
}

INSTANTIATE_TEST_SUITE_P(LoadingOverlay, HeldLoad,
                         ::testing::Values(HoldCase{"no app-open ad", true, false, 5.0 + kStep},
                                           HoldCase{"app-open ad ready", true, true, 1.0},
                                           HoldCase{"no ad manager installed", false, true, 5.0 + kStep}),
                         ByName());

// 128 frames are 2 s: long enough to fill the bar, too short for the five-second limit. Only the
// ad becoming ready can then release the load, on the very next frame.
TEST_F(LoadingOverlay, HoldsAtFullWhileNoAdIsReadyAndGoesAheadWhenOneIs) {
    const double mark = StartAndFadeIn();
    for (int i = 0; i < 64 * 2; ++i) Frame();
    EXPECT_FLOAT_EQ(Fill(), 1.f);
    EXPECT_FALSE(menuLoadedAt);
    adReady = true;
    Frame();
    ASSERT_TRUE(menuLoadedAt);
    EXPECT_DOUBLE_EQ(*menuLoadedAt - mark, 2.0 + kStep);
}

// A fade lasts a third of a second of real time, whatever the game's time scale.
struct FadeCase {
    const char* name;
    float timeScale;
};
void PrintTo(const FadeCase& c, std::ostream* os) {
    *os << c.name << " (time scale " << c.timeScale << ")";
}

class Fades : public LoadingOverlay, public ::testing::WithParamInterface<FadeCase> {};

// Steps through both fades frame by frame. With the time scale at 0 the game clock stands still,
// so the fades finish only if they run on unscaled time.
TEST_P(Fades, InAndOutTakeAThirdOfASecondOfRealTime) {
    engine.time().SetTimeScale(GetParam().timeScale);
    adReady = true;
    Overlay().LoadScene("MainMenu");
    EXPECT_FLOAT_EQ(Fill(), 0.f);
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    Frame();  // the fade waits one frame before it begins
    EXPECT_FLOAT_EQ(Alpha(), 3.f / 64.f);
    for (int i = 1; i < kFadeFrames - 1; ++i) Frame();
    EXPECT_FLOAT_EQ(Alpha(), 63.f / 64.f);  // 21 frames: just short of a third of a second
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 1.f);

    // The ad is ready, so the menu arrives once the bar has filled, 64 frames after the fade-in;
    // the bound leaves one to spare.
    for (int i = 0; i < 64 + 1 && !menuLoadedAt; ++i) Frame();
    ASSERT_TRUE(menuLoadedAt);
    GameObject& overlay = Overlay().gameObject();
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // The fade-out mirrors the fade-in: 21 frames take off 63/64 and leave 1/64, and the 22nd
    // reaches 0 and switches the overlay off.
    for (int i = 0; i < kFadeFrames - 1; ++i) Frame();
    EXPECT_TRUE(overlay.activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.f / 64.f);
    Frame();
    EXPECT_FLOAT_EQ(Alpha(), 0.f);
    EXPECT_FALSE(overlay.activeSelf());
}

INSTANTIATE_TEST_SUITE_P(LoadingOverlay, Fades,
                         ::testing::Values(FadeCase{"normal time", 1.f}, FadeCase{"time stopped", 0.f}),
                         ByName());

TEST_F(LoadingOverlay, AnotherScenesNotificationDoesNotStartTheFadeOut) {
    StartAndFadeIn();
    engine.scenes().LoadScene("Other", LoadSceneMode::Additive);
    // Half a second: the bar is not yet full and no ad is ready, so the menu is still held when
    // Other arrives.
    for (int i = 0; i < 32; ++i) Frame();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Other"));
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    // The listener stayed: the main menu's arrival still fades the overlay out.
    adReady = true;
    for (int i = 0; i < 64 + kFadeFrames; ++i) Frame();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Other", "MainMenu"));
    EXPECT_FALSE(Overlay().gameObject().activeSelf());
}

TEST_F(LoadingOverlay, InstanceMakesExactlyOneOverlayFromTheTemplate) {
    EXPECT_TRUE(engine.FindObjectsOfType<LoadingSceneController>(true).empty());
    LoadingSceneController* first = LoadingSceneController::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadingSceneController::Instance(), first);
    EXPECT_EQ(first->gameObject().name(), "LoadingUI");
    EXPECT_EQ(first->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_NE(first->canvasGroup.Get(), nullptr);
    EXPECT_NE(first->progressBar.Get(), nullptr);
    Frame();
    EXPECT_EQ(engine.FindObjectsOfType<LoadingSceneController>(true).size(), 1u);
}

TEST_F(LoadingOverlay, ADuplicateDestroysItselfAndTheFirstSurvivesSceneChanges) {
    LoadingSceneController* first = LoadingSceneController::Instance();
    ASSERT_NE(first, nullptr);
    // Create makes a second overlay although one exists. The copy is gone after the next frame,
    // and the Ref taken to its object turns empty.
    LoadingSceneController* copy = LoadingSceneController::Create();
    ASSERT_NE(copy, nullptr);
    Ref<GameObject> copyObject(&copy->gameObject());
    engine.scenes().LoadScene("Other");
    Frame();
    EXPECT_FALSE(copyObject);
    EXPECT_EQ(LoadingSceneController::Instance(), first);
    EXPECT_EQ(engine.FindObjectsOfType<LoadingSceneController>(true).size(), 1u);
}

TEST_F(LoadingOverlay, AMissingSceneIsNamedOnTheOverlayAndNothingElseHappens) {
    LogCapture capture;
    Overlay().LoadScene("Nowhere");
    // Six seconds beyond a normal fade-in, past the five-second limit, so a late activation or
    // fade-out would show.
    for (int i = 0; i < kFadeFrames + 64 * 6; ++i) Frame();
    EXPECT_EQ(Overlay().messageText->text, "the scene \"Nowhere\" is missing");
    EXPECT_TRUE(capture.Contains("Loading overlay: the scene \"Nowhere\" is missing", LogLevel::Error));
    EXPECT_TRUE(Overlay().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
    EXPECT_TRUE(loaded.empty());
}

TEST_F(LoadingOverlay, ASceneThatCannotBeBuiltIsNamedOnTheOverlay) {
    LogCapture capture;
    // Unlike a missing scene, this one is registered, and it fails when its builder returns false;
    // the overlay shows a different message for it.
    engine.scenes().Register("Broken", [](Engine&, Scene&) { return false; });
    adReady = true;
    Overlay().LoadScene("Broken");
    for (int i = 0; i < kFadeFrames + 64 + 2; ++i) Frame();
    EXPECT_EQ(Overlay().messageText->text, "the scene \"Broken\" could not be loaded");
    EXPECT_TRUE(Overlay().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Alpha(), 1.f);
}

TEST_F(LoadingOverlay, TheStartComponentAsksForTheMainMenu) {
    adReady = true;
    engine.scenes().Register("Start", [](Engine& e, Scene&) {
        e.CreateObject("Start")->AddComponent<LoadingScene>();
        return true;
    });
    engine.scenes().LoadScene("Start");
    // One frame loads Start, then come 22 to fade in, 64 to fill the bar and 22 to fade out, with
    // one over: 110 in all.
    for (int i = 0; i < 1 + kFadeFrames + 64 + kFadeFrames + 1; ++i) Frame();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Start", "MainMenu"));
    EXPECT_EQ(Overlay().loadSceneName, "MainMenu");
    EXPECT_FALSE(Overlay().gameObject().activeSelf());
    EXPECT_EQ(engine.FindObject("Start"), nullptr);
}

TEST_F(LoadingOverlay, WithoutItsTemplateTheStartComponentLoadsTheMenuDirectly) {
    LogCapture capture;
    engine.Service<TemplateLibrary>().SetContentDir(CS_TEST_FIXTURES_DIR);  // no overlay template there
    engine.scenes().Register("Start", [](Engine& e, Scene&) {
        e.CreateObject("Start")->AddComponent<LoadingScene>();
        return true;
    });
    engine.scenes().LoadScene("Start");
    // Two frames are enough: one loads Start, the next the menu, with no fade, bar or hold in
    // between.
    Frame();
    Frame();
    EXPECT_THAT(loaded, ::testing::ElementsAre("Start", "MainMenu"));
    EXPECT_TRUE(capture.ContainsSubstring("LoadingUI_Prefab"));
}

}  // namespace
}  // namespace cs::testing
