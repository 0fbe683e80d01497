/*
 * Checks how numbers are shortened for display and how GameManager treats the coin balance and the
 * interval between ads on a stepped engine. The main fixture installs a SaveStore on a temporary
 * file and holds the shared coin value; Place adds a manager, and the tests step once before they
 * expect its balance to be loaded and watched. After that a test changes the coin, the clock or
 * the objects and compares the value, the stored number or the interval flag. A last fixture
 * installs no store and expects the run to go on without a file.
 */
#include "frame/game_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "frame/ad_requests.h"
#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/load_context.h"
#include "platform/save/save_store.h"
#include "support/case_name.h"
#include "support/harness.h"
#include "support/player_folders.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

// ---- short number format ---------------------------------------------------------------------

struct FormatCase {
    int num;
    const char* text;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.num << " -> " << c.text; }
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, TruncatesToOneDecimalOfTheUnit) {
    EXPECT_EQ(GameManager::FormatNumber(GetParam().num), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatNumberTest,
                         ::testing::Values(FormatCase{999, "999"}, FormatCase{1000, "1K"},
                                           FormatCase{1050, "1K"}, FormatCase{1999, "1.9K"},
                                           FormatCase{999999, "999.9K"}, FormatCase{1000000, "1M"},
                                           FormatCase{999999999, "999.9M"}, FormatCase{1000000000, "1B"},
                                           FormatCase{2147483647, "2.1B"}, FormatCase{-5000, "-5000"},
                                           FormatCase{0, "0"}, FormatCase{-2147483647 - 1, "-2147483648"},
                                           FormatCase{1100, "1.1K"}, FormatCase{1250000, "1.2M"}),
                         [](const auto& info) { return CaseName("of " + std::to_string(info.param.num)); });

// ---- the manager on the engine ---------------------------------------------------------------

class GameManagerTest : public EngineTest {
  protected:
    // The order of these members matters, as each initialiser uses the one before it: the folder
    // gives the path, and the path opens the store.
    test::TempDir dir;
    std::string path = dir.File("save.db");
    // A plain pointer for the tests' use; the engine owns the store.
    SaveStore* store = &engine.SetService(std::make_unique<SaveStore>(path));
    std::shared_ptr<ObservableInt> coin = SharedInt(engine.assets(), GameManager::kCoinAsset);

    // The balance is set after AddComponent but before any step, so the manager has it when its
    // first frame runs. The ad term is fixed at 60 s, the figure the interval tests count with.
    GameManager& Place(std::shared_ptr<ObservableInt> balance) {
        GameManager& gm = Make("GameManager")->AddComponent<GameManager>();
        gm._coin = std::move(balance);
        gm.adTerm = 60.f;
        return gm;
    }
};

TEST_F(GameManagerTest, FirstRunBalanceIs200AndIsSaved) {
    Place(coin);
    Step();
    EXPECT_EQ(coin->Value(), 200);
    EXPECT_EQ(store->Load<int>("Coin"), 200);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
}

TEST_F(GameManagerTest, SavedBalanceIsLoaded) {
    store->Save("Coin", 4321);
    Place(coin);
    Step();
    EXPECT_EQ(coin->Value(), 4321);
}

TEST_F(GameManagerTest, EveryChangeOfTheBalanceIsSavedAtOnce) {
    Place(coin);
    Step();
    for (int value : {150, 75, 0, 2000000}) {
        coin->SetValue(value);
        EXPECT_EQ(store->Load<int>("Coin"), value);
        // Opens the same file through a second store, which shows that the value has reached the
        // disk and not just the first store's memory.
        EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<int>("Coin"), value)
            << "durable in the file";
    }
}

TEST_F(GameManagerTest, SavesTheBalanceAsItIsNotTheNotifiedValue) {
    Place(coin);
    // Has to come before the subscription below, so that the manager's listener is already in
    // place and runs first.
    Step();
    // A listener that runs after the manager's and corrects the value (e.g. a floor at zero).
    coin->OnValueChanged.Subscribe([this](int v) {
        if (v < 0) coin->SetValue(0);
    });
    coin->SetValue(-30);
    EXPECT_EQ(coin->Value(), 0);
    EXPECT_EQ(store->Load<int>("Coin"), 0);
}

TEST_F(GameManagerTest, AdIntervalOpensOnlyAfterMoreThanAdTerm) {
    GameManager& gm = Place(coin);
    constexpr float dt = 0.5f;  // exact in binary, so the clock hits 60 s after start exactly
    Step(dt);
    EXPECT_EQ(gm.startTime, 0.5f);
    // 120 steps of 0.5 s are exactly 60 s, taking the clock from 0.5 to 60.5; one step more makes
    // 60.5 s since the start and opens the interval.
    Step(dt, 120);
    EXPECT_EQ(engine.time().time() - gm.startTime, 60.f);
    EXPECT_FALSE(gm.canShowAD) << "exactly adTerm is not enough";
    Step(dt);
    EXPECT_TRUE(gm.canShowAD);
    Step(dt, 10);
    EXPECT_TRUE(gm.canShowAD) << "stays open until restarted";

    gm.ResetAdTime();
    EXPECT_FALSE(gm.canShowAD);
    EXPECT_EQ(gm.startTime, engine.time().time());
    Step(dt, 120);
    EXPECT_FALSE(gm.canShowAD);
    Step(dt);
    EXPECT_TRUE(gm.canShowAD);
}

TEST_F(GameManagerTest, AdIntervalFollowsTheScaledClock) {
    GameManager& gm = Place(coin);
    Step(0.5f);
    // Slowed only after the first step, so startTime is still 0.5. Each later step then adds 0.25
    // s of game time, and 240 of them make the 60 s that are not yet enough.
    engine.time().SetTimeScale(0.5f);
    Step(0.5f, 240);  // 120 s of real time, 60 s of game time
    EXPECT_FALSE(gm.canShowAD);
    Step(0.5f);
    EXPECT_TRUE(gm.canShowAD);
}

TEST_F(GameManagerTest, ASceneSetOpenIntervalIsKeptUntilTheFirstRestart) {
    GameManager& gm = Place(coin);
    gm.canShowAD = true;
    Step();
    EXPECT_TRUE(gm.canShowAD);
}

// The interstitial request goes to the ad manager the host installed, only once the interval is
// open; without one, the first request says so in one error line and nothing else happens.
struct CountingAdRequests : AdRequests {
    // Points at the test's own counter, because the engine takes ownership of this object.
    int* requests;
    explicit CountingAdRequests(int* r) : requests(r) {}
    void RequestInterstitial() override { ++*requests; }
    bool AppOpenAdReady() override { return false; }
};

struct InterstitialCase {
    const char* name;
    bool adManager;
    bool intervalOpen;
    int requests;  // that reach the ad manager, of three
    // One at most for the three requests, since a missing ad manager is reported only the first
    // time.
    size_t errors;
};
void PrintTo(const InterstitialCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because the base is already a test fixture;
// TestWithParam would bring in a second Test base.
class InterstitialRequest : public GameManagerTest, public ::testing::WithParamInterface<InterstitialCase> {};

TEST_P(InterstitialRequest, ReachesTheInstalledAdManagerOnceTheIntervalIsOpen) {
    const InterstitialCase& c = GetParam();
    int requests = 0;
    if (c.adManager) engine.SetService<AdRequests>(std::make_unique<CountingAdRequests>(&requests));
    GameManager& gm = Place(coin);
    gm.canShowAD = c.intervalOpen;
    Step();
    // Capturing starts after the first step, so only lines logged by the requests are counted.
    LogCapture logs;
    for (int i = 0; i < 3; ++i) gm.ShowInterstitialAD();
    EXPECT_EQ(requests, c.requests);
    EXPECT_EQ(logs.Count(LogLevel::Error), c.errors);
    EXPECT_EQ(logs.ContainsSubstring("No AdRequests is installed"), c.errors > 0);
}

// The last case expects no error line: a closed interval ends the request before a missing ad
// manager is noticed.
INSTANTIATE_TEST_SUITE_P(GameManager, InterstitialRequest,
                         ::testing::Values(InterstitialCase{"open interval", true, true, 3, 0},
                                           InterstitialCase{"closed interval", true, false, 0, 0},
                                           InterstitialCase{"no ad manager", false, true, 0, 1},
                                           InterstitialCase{"no ad manager, closed interval", false, false, 0,
                                                            0}),
                         ByName());

TEST_F(GameManagerTest, LookupMadeManagerUsesTheSharedBalance) {
    store->Save("Coin", 90);
    // No manager has been placed, so this call makes one, hidden and not saved with a scene, and
    // it has to find the shared coin by itself.
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->gameObject().hideFlags(), HideFlags::HideAndDontSave);
    EXPECT_EQ(GameManager::Instance(), gm);
    Step();
    EXPECT_EQ(gm->_coin, coin);
    EXPECT_EQ(coin->Value(), 90);
    coin->SetValue(91);
    EXPECT_EQ(store->Load<int>("Coin"), 91);
}

TEST_F(GameManagerTest, ASceneBalanceOtherThanTheSharedOneIsUsed) {
    auto own = std::make_shared<ObservableInt>(5);
    Place(own);
    Step();
    // The first-run balance replaces the 5 the object was made with, while the shared coin stays
    // untouched at 0.
    EXPECT_EQ(own->Value(), 200);
    EXPECT_EQ(coin->Value(), 0);
}

TEST_F(GameManagerTest, DestroyedManagerStopsSaving) {
    GameManager& gm = Place(coin);
    Step();
    engine.Destroy(gm.gameObject());
    // Lets the destruction take effect before the listeners are counted.
    Step();
    EXPECT_EQ(coin->OnValueChanged.Count(), 0u);
    coin->SetValue(1);
    EXPECT_EQ(store->Load<int>("Coin"), 200);
}

TEST_F(GameManagerTest, ASecondCopyNeitherLoadsNorListens) {
    GameManager& first = Place(coin);
    Step();
    store->Save("Coin", 999);  // a second copy that loaded would bring this in
    // Given the same coin as the first, so a second listener would show in the count below. The
    // Ref turns false once its object is destroyed.
    Ref<GameObject> copy(&Place(coin).gameObject());
    Step();
    EXPECT_FALSE(copy);
    EXPECT_EQ(GameManager::Instance(), &first);
    EXPECT_EQ(coin->Value(), 200);
    EXPECT_EQ(coin->OnValueChanged.Count(), 1u);
}

TEST_F(GameManagerTest, SceneFilesSetTheEditorFieldsAndShareTheNamedBalance) {
    RegisterGameManager();
    const ComponentType* type = ComponentRegistry::Global().Find("GameManager");
    ASSERT_NE(type, nullptr);
    // Starts with no balance, so the pointer found at the end can only come from reading the
    // field.
    GameManager& gm = Place(nullptr);
    LoadReport report;
    LoadContext ctx(engine, report, "test scene", CS_CONTENT_DIR);
    const Json fields = Json::parse(R"({"_coin": "Coin", "adTerm": 90, "canShowAD": true, "startTime": 0})");
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = type->FindField(it.key());
        ASSERT_NE(f, nullptr) << it.key();
        EXPECT_TRUE(f->read(gm, *it, ctx)) << it.key();
    }
    EXPECT_EQ(report.size(), 0u);
    // Compares the pointers, not the values: the name in the scene file must lead to the very
    // object the other users share.
    EXPECT_EQ(gm._coin, coin);
    EXPECT_EQ(gm.adTerm, 90.f);
    EXPECT_TRUE(gm.canShowAD);
}

// ---- no store installed -----------------------------------------------------------------------

template <class T>
concept MadeOnFirstUse = requires(Engine& e) {
    // Asks only whether the call compiles for T; nothing is run.
    e.Service<T>();
};
static_assert(!MadeOnFirstUse<SaveStore>, "the engine never opens a save file by itself");

class GameManagerWithoutStore : public EngineTest {
  protected:
    test::IsolatedPlayerFolders folders;  // where the real save file would be
    std::shared_ptr<ObservableInt> coin = SharedInt(engine.assets(), GameManager::kCoinAsset);
};

TEST_F(GameManagerWithoutStore, NoFileIsOpenedAndTheRunStartsFromTheFirstRunBalance) {
    // Made before the manager, so that an error logged while it starts is caught too.
    LogCapture capture;
    GameManager& gm = Make("GameManager")->AddComponent<GameManager>();
    gm._coin = coin;
    Step();
    EXPECT_EQ(coin->Value(), 200);
    coin->SetValue(150);  // nowhere to save it: kept for this run
    EXPECT_EQ(coin->Value(), 150);
    EXPECT_EQ(engine.FindService<SaveStore>(), nullptr);
    EXPECT_TRUE(capture.Contains(
        "No SaveStore is installed: the host must install it before the game uses it", LogLevel::Error));
    // Both loading at the start and saving 150 want a store, yet its absence is reported once.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(folders.Written(), "");
    EXPECT_FALSE(std::filesystem::exists(SaveStore::DefaultPath())) << SaveStore::DefaultPath();
}

}  // namespace
}  // namespace cs::testing
