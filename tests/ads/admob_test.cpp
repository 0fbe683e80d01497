// The ad manager on the simulated SDK's real worker thread, the engine stepped frame by frame.
#include <gtest/gtest.h>

#include <thread>

#include "ads/interstitial_ad_shower.h"
#include "ads_fixture.h"
#include "platform/core/timed_work_pool.h"
#include "support/case_name.h"

namespace cs::testing {
namespace {

// ---- loading -----------------------------------------------------------------------------------

TEST_F(AdsTest, StartUpRequestsEveryFullScreenAdInOrderAndStoresWhatLoads) {
    StartManagers();
    // Only the first index is checked against 0. Each later one must be greater than the one
    // before it, so a line that is absent and gives a negative index breaks the chain.
    const long appOpen = IndexOf("Loading the app open ad."), inter = IndexOf("Loading the interstitial ad.");
    ASSERT_GE(appOpen, 0);
    EXPECT_LT(appOpen, inter);
    EXPECT_LT(inter, IndexOf("Loading the rewarded ad. id : 0"));
    EXPECT_LT(IndexOf("Loading the rewarded ad. id : 0"), IndexOf("Loading the rewarded ad. id : 1"));
    EXPECT_LT(IndexOf("Loading the rewarded ad. id : 1"), IndexOf("Loading the rewarded ad. id : 2"));
    EXPECT_FALSE(admob->_interstitialAd) << "the answer comes later, not during the request";
    // One second is enough for the simulated answers to arrive and for their handlers to store the
    // ads.
    Seconds(1);
    ASSERT_TRUE(admob->_interstitialAd);
    EXPECT_EQ(admob->_interstitialAd->unitId(), "prod-interstitial");
    ASSERT_TRUE(admob->_appOpenAd);
    EXPECT_EQ(admob->_appOpenAd->unitId(), "prod-appopen");
    EXPECT_TRUE(logs.ContainsSubstring("Interstitial ad loaded with response : "));
    // The map is keyed by the production unit id, so outside test mode each stored ad carries its
    // own key as unit id.
    for (const std::string& key : units.rewardedByPurpose) {
        ASSERT_TRUE(admob->rewardedAds[key]) << key;
        EXPECT_EQ(admob->rewardedAds[key]->unitId(), key);
    }
}

TEST_F(AdsTest, TestModeLoadsTheTestUnitThreeTimesUnderTheThreeProductionKeys) {
    // The flag is set before the managers start, so that the very first requests already use the
    // test units.
    units.isTestAD = true;
    StartManagers();
    Seconds(1);
    // The three slots share one test unit, so the map would shrink to a single entry if it were
    // keyed by the unit actually loaded.
    ASSERT_EQ(admob->rewardedAds.size(), 3u);
    for (const std::string& key : units.rewardedByPurpose) {
        ASSERT_TRUE(admob->rewardedAds.count(key)) << key;
        ASSERT_TRUE(admob->rewardedAds[key]);
        EXPECT_EQ(admob->rewardedAds[key]->unitId(), ads::kTestUnitRewarded);
    }
    EXPECT_EQ(admob->_interstitialAd->unitId(), ads::kTestUnitInterstitial);
    // Each one is shown on its own and pays under its own index.
    for (int idx : {2, 0, 1}) {
        admob->ShowRewardedAd(idx);
        ASSERT_EQ(OnScreen(), ads::AdFormat::Rewarded) << idx;
        // The ad pays after 5 seconds; 5.1 passes that point, so the reward is earned before the
        // close button is pressed.
        Seconds(5.1);
        PressCloseWhenAllowed();
        // Two frames carry the close from the SDK's event to the manager's handler, which writes
        // the line checked below.
        Step(kFrame, 2);
        EXPECT_TRUE(Info("Reward to user. id : " + std::to_string(idx)));
        EXPECT_TRUE(Info("Rewarded Ad full screen content closed. id : " + std::to_string(idx)));
    }
}

struct BadIndex {
    int idx;
    // Prints the index in a failure message, where the test framework would otherwise dump the
    // struct's bytes.
    friend void PrintTo(const BadIndex& b, std::ostream* os) { *os << "index " << b.idx; }
};
class InvalidRewardedIndex : public AdsTest, public ::testing::WithParamInterface<BadIndex> {};

TEST_P(InvalidRewardedIndex, IsLoggedAndLoadsNothing) {
    StartManagers();
    Seconds(1);
    // Start-up has already logged three rewarded loads. They are cleared so that the two negative
    // checks below see only what the bad index caused.
    logs.Clear();
    admob->LoadRewardedAd(GetParam().idx);
    Seconds(1);
    EXPECT_TRUE(Error("Invalid ad index: " + std::to_string(GetParam().idx)));
    EXPECT_FALSE(logs.ContainsSubstring("Loading the rewarded ad."));
    EXPECT_FALSE(logs.ContainsSubstring("Rewarded ad loaded"));
}
// The valid indices are 0 to 2, so 3 is the first one past the end and -1 the first one below. The
// names go through CaseName because the test framework refuses a minus sign in them.
INSTANTIATE_TEST_SUITE_P(Table, InvalidRewardedIndex,
                         ::testing::Values(BadIndex{3}, BadIndex{-1}, BadIndex{100}),
                         [](const auto& i) { return "Index" + CaseName(std::to_string(i.param.idx)); });

TEST_F(AdsTest, AFailedLoadIsNeverRetriedAndEveryLaterShowIsRefused) {
    // A fill of 0 makes each request for this format come back empty.
    config.formats[int(ads::AdFormat::Interstitial)].fill = 0;
    StartManagers();
    Seconds(1);
    EXPECT_TRUE(logs.ContainsSubstring("interstitial ad failed to load an ad with error : No fill"));
    EXPECT_FALSE(admob->_interstitialAd);
    // Three refused shows spread over six seconds give a retry, on a timer or on demand, every
    // chance to appear in the log.
    for (int i = 0; i < 3; ++i) {
        admob->ShowInterstitialAd();
        Seconds(2);
    }
    // The single line is the start-up request, so neither the failure nor the three shows asked
    // for another ad.
    EXPECT_EQ(Count("Loading the interstitial ad."), 1u);
    EXPECT_EQ(Count("Interstitial ad is not ready yet."), 3u);
    EXPECT_TRUE(Error("Interstitial ad is not ready yet."));
}

// ---- interstitial ------------------------------------------------------------------------------

TEST_F(AdsTest, ClosingAnInterstitialRestartsTheIntervalLogsBothLinesAndLoadsANewOne) {
    StartManagers(/*adTerm=*/1.f);
    // At 1.5 seconds the interval of 1 second is over and the first ad has loaded, so the request
    // below passes both conditions.
    Seconds(1.5);
    ASSERT_TRUE(gm->canShowAD);
    int notified = 0;
    Listener& owner = Make("Owner")->AddComponent<Listener>();
    ADMob::OnInterstitialAdComplete.Register(owner, [&] { ++notified; });
    // This copy keeps the first ad alive after the manager lets go of it, so its destroyed state
    // can be read and the new ad compared with it.
    std::shared_ptr<ads::InterstitialAd> shown = admob->_interstitialAd;
    gm->ShowInterstitialAD();
    EXPECT_TRUE(Info("Showing interstitial ad."));
    ASSERT_EQ(OnScreen(), ads::AdFormat::Interstitial);
    // Clearing drops the start-up request, so the loading line found further down can only be the
    // reload.
    logs.Clear();
    PressCloseWhenAllowed();
    // Read before any further frame runs, so the expected restart time can be counted in frames
    // from the press.
    const float closedAt = engine.time().time();
    ASSERT_TRUE(StepUntilLogged("Interstitial ad full screen content closed."));
    // Pressed between frames, as input is: the SDK raises the event at the next frame's end and
    // the handler runs at the start of the frame after.
    EXPECT_FALSE(gm->canShowAD);
    EXPECT_NEAR(gm->startTime, closedAt + 2 * kFrame, 1e-4);
    // The two lines differ only in the capital letter of the word Ad. The first must come before
    // the second, and the reload only after both.
    const long eventLine = IndexOf("Interstitial ad full screen content closed.");
    const long reloadLine = IndexOf("Interstitial Ad full screen content closed.");
    ASSERT_GE(reloadLine, 0);
    EXPECT_LT(eventLine, reloadLine);
    EXPECT_LT(reloadLine, IndexOf("Loading the interstitial ad."));
    EXPECT_TRUE(shown->IsDestroyed());
    EXPECT_EQ(notified, 0) << "the notification comes one frame after the handler";
    Step();
    EXPECT_EQ(notified, 1);
    // A registration lasts for one notification: the listener was called once and is no longer
    // counted.
    EXPECT_EQ(ADMob::OnInterstitialAdComplete.Count(), 0u);
    // Gives the reload time to finish; the stored ad must then be a new object and not the one
    // that was closed.
    Seconds(1);
    ASSERT_TRUE(admob->_interstitialAd);
    EXPECT_NE(admob->_interstitialAd, shown);
}

TEST_F(AdsTest, AnInterstitialThatFailsToOpenLogsTheLineTwiceAndReloads) {
    // Loading still succeeds here and only the opening fails, so the request gets past the
    // readiness check.
    config.formats[int(ads::AdFormat::Interstitial)].failOpen = 1;
    StartManagers();
    Seconds(1);
    logs.Clear();
    admob->ShowInterstitialAd();
    EXPECT_FALSE(OnScreen());
    // A failed opening reaches the handlers through the same queue as a close, so it also needs
    // two frames.
    Step(kFrame, 2);
    // The text is the same both times, so the check is on an exact count of two and not on
    // presence.
    EXPECT_EQ(Count("Interstitial ad failed to open full screen content with error : "
                    "The ad could not open its full screen content."),
              2u);
    EXPECT_TRUE(Info("Loading the interstitial ad."));
}

// The first two flags set the scene, whether the interval is over and whether an ad can be loaded;
// the last two say what the log must then show. With the interval still running both are false,
// because the request stops before the ad manager can show or refuse anything.
struct Gate {
    const char* name;
    bool canShowAD;
    bool fill;
    bool shows, refusedNotReady;
    friend void PrintTo(const Gate& g, std::ostream* os) { *os << g.name; }
};
class IntervalGate : public AdsTest, public ::testing::WithParamInterface<Gate> {};

TEST_P(IntervalGate, DecidesWhetherTheRequestReachesTheAdManager) {
    const Gate& g = GetParam();
    if (!g.fill) config.formats[int(ads::AdFormat::Interstitial)].fill = 0;
    // With an interval of 1000 seconds the timer cannot change the flag during the test, so the
    // value set by hand below is the one that decides.
    StartManagers(/*adTerm=*/1000.f);
    Seconds(1);
    gm->canShowAD = g.canShowAD;
    logs.Clear();
    Make("Shower")->AddComponent<InterstitialADShower>().ShowInterstitialAD();
    EXPECT_EQ(Info("Showing interstitial ad."), g.shows);
    EXPECT_EQ(Error("Interstitial ad is not ready yet."), g.refusedNotReady);
    EXPECT_EQ(gm->canShowAD, g.canShowAD) << "only a closed interstitial restarts the interval";
}
// In the last row the interval lets the request through and the ad manager refuses it. That sets
// it apart from the first row, where no error is logged.
INSTANTIATE_TEST_SUITE_P(Table, IntervalGate,
                         ::testing::Values(Gate{"interval_running", false, true, false, false},
                                           Gate{"interval_over_ad_ready", true, true, true, false},
                                           Gate{"interval_over_no_ad", true, false, false, true}),
                         ByName());

TEST_F(AdsTest, TheIntervalRunsOutAtTheFirstFrameAfterAdTerm) {
    // Only the services are installed and the game manager is built by hand, so that no frame runs
    // before the first quarter-second step.
    Install();
    gm = &Make("GameManager")->AddComponent<GameManager>();
    gm->adTerm = 1.f;
    Step(0.25f);  // quarter seconds add up exactly
    // The interval is measured from the first frame, at 0.25 s, and not from zero.
    ASSERT_FLOAT_EQ(gm->startTime, 0.25f);
    // Four more steps bring the clock to 1.25 s, which is 1.25 - 0.25 = 1.0 s since the start.
    Step(0.25f, 4);
    EXPECT_FALSE(gm->canShowAD) << "exactly adTerm is not yet more than adTerm";
    // At 1.5 s the difference is 1.25 s, the first value greater than adTerm.
    Step(0.25f);
    EXPECT_TRUE(gm->canShowAD);
}

// ---- rewarded ----------------------------------------------------------------------------------

TEST_F(AdsTest, ARewardCallsEveryRegistrationOneFrameLaterInOrderThenDropsThem) {
    StartManagers(/*adTerm=*/0.5f);
    Seconds(1);
    ASSERT_TRUE(gm->canShowAD);
    std::vector<std::string> calls;
    Listener& a = Make("A")->AddComponent<Listener>();
    Listener& b = Make("B")->AddComponent<Listener>();
    // This listener registers another one while the notification is running. The new one must
    // neither be called in the same round nor survive it.
    auto first = [&] {
        calls.push_back("first");
        ADMob::OnRewardAdComplete.Register(a, [&] { calls.push_back("added while running"); });
    };
    ADMob::OnRewardAdComplete.Register(a, first);
    ADMob::OnRewardAdComplete.Register(b, [&] { calls.push_back("second"); });
    ADMob::OnRewardAdComplete.Register(b, [&] { calls.push_back("second"); });  // twice: called twice
    admob->ShowRewardedAd(1);
    ASSERT_TRUE(StepUntilLogged("Reward to user. id : 1"));
    // Remembered so that the delay can be checked as exactly one frame: no call in the frame of
    // the reward, all of them in the next.
    const long long rewardFrame = engine.time().frameCount();
    EXPECT_FALSE(gm->canShowAD) << "a reward restarts the interval";
    EXPECT_TRUE(calls.empty());
    Step();
    EXPECT_EQ(engine.time().frameCount(), rewardFrame + 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 0u) << "all dropped, the one added while running too";
    // A second reward calls no one unless someone registered again.
    PressCloseWhenAllowed();
    // Closing reloads slot 1, and the second show needs that new ad to have arrived.
    Seconds(1);
    admob->ShowRewardedAd(1);
    Seconds(5.2);
    PressCloseWhenAllowed();
    Step(kFrame, 3);
    EXPECT_EQ(Count("Reward to user. id : 1"), 2u);
    // Two rewards were paid but the calls stay at three, all from the first one.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AdsTest, AListenerWhoseComponentWasDestroyedIsNeverCalled) {
    StartManagers();
    Seconds(1);
    int gone = 0, kept = 0;
    GameObject* doomed = Make("Doomed");
    ADMob::OnRewardAdComplete.Register(doomed->AddComponent<Listener>(), [&] { ++gone; });
    ADMob::OnRewardAdComplete.Register(Make("Kept")->AddComponent<Listener>(), [&] { ++kept; });
    // The component goes before the ad is even shown, while its registration is still waiting.
    engine.Destroy(*doomed);
    admob->ShowRewardedAd(0);
    // Covers the 5 seconds until the ad pays and the frame after it in which listeners are called.
    Seconds(5.5);
    EXPECT_EQ(gone, 0);
    // The second listener proves that the reward was announced, so the silence of the first is due
    // to its destroyed component.
    EXPECT_EQ(kept, 1);
}

// Two kinds of refusal share one test: an index outside 0 to 2, and a valid index whose slot is
// empty.
struct Refusal {
    const char* name;
    int idx;
    bool emptyFill;
    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }
};
class RefusedRewardedRequest : public AdsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedRewardedRequest, DropsTheWaitingListenersShowsTheToastAndLogsNothing) {
    if (GetParam().emptyFill) config.formats[int(ads::AdFormat::Rewarded)].fill = 0;
    StartManagers();
    Seconds(1);
    int stale = 0;
    ADMob::OnRewardAdComplete.Register(Make("Pack")->AddComponent<Listener>(), [&] { ++stale; });
    // Must come after start-up, whose loading lines would spoil the check for an empty log.
    logs.Clear();
    admob->ShowRewardedAd(GetParam().idx);
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(logs.Lines().size(), 0u) << "a refused rewarded request writes nothing to the log";
    // Dropping the listeners on refusal matters because they would otherwise be paid by the next
    // ad, which may have been watched for something else.
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 0u);
    ASSERT_TRUE(sdk->Toast());
    EXPECT_EQ(*sdk->Toast(), "No video available right now");
    // A later reward for another feature pays only who registered for it.
    if (!GetParam().emptyFill) {
        // Left out when nothing can be loaded, since no later ad could pay in that case.
        int fresh = 0;
        ADMob::OnRewardAdComplete.Register(Make("Exchange")->AddComponent<Listener>(), [&] { ++fresh; });
        admob->ShowRewardedAd(2);
        Seconds(5.5);
        EXPECT_EQ(fresh, 1);
    }
    // Still zero after another feature's reward, so the first listener was dropped and not merely
    // postponed.
    EXPECT_EQ(stale, 0);
    Seconds(3);
    EXPECT_FALSE(sdk->Toast()) << "the toast is short";
}
INSTANTIATE_TEST_SUITE_P(Table, RefusedRewardedRequest,
                         ::testing::Values(Refusal{"index_too_large", 3, false},
                                           Refusal{"negative_index", -1, false},
                                           Refusal{"no_ad_loaded", 1, true}),
                         ByName());

TEST_F(AdsTest, ARewardedAdClosedBeforeItPaidDropsTheWaitingListeners) {
    StartManagers();
    Seconds(1);
    int calls = 0;
    Listener& pack = Make("Pack")->AddComponent<Listener>();
    ADMob::OnRewardAdComplete.Register(pack, [&] { ++calls; });
    admob->ShowRewardedAd(1);
    PressCloseWhenAllowed();  // at 2 s of a 5 s ad
    // The close handler runs within these two frames; it drops the listeners and asks for a new
    // ad.
    Step(kFrame, 2);
    EXPECT_TRUE(Info("Rewarded ad full screen content closed."));
    EXPECT_FALSE(logs.ContainsSubstring("Reward to user."));
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 0u);
    EXPECT_TRUE(Info("Loading the rewarded ad. id : 1")) << "closing reloads the slot";
    // Watching the next one to its end pays nobody from before.
    Seconds(1);
    // This is the reloaded ad, watched past its 5 seconds. The reward is logged, but the earlier
    // listener stays at zero.
    admob->ShowRewardedAd(1);
    Seconds(5.5);
    EXPECT_TRUE(Info("Reward to user. id : 1"));
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, ARewardedAdThatFailsToOpenLogsBothLinesReloadsAndDropsTheListeners) {
    config.formats[int(ads::AdFormat::Rewarded)].failOpen = 1;
    StartManagers();
    Seconds(1);
    ADMob::OnRewardAdComplete.Register(Make("Pack")->AddComponent<Listener>(), [] {});
    logs.Clear();
    admob->ShowRewardedAd(2);
    Step(kFrame, 2);
    const std::string why = "The ad could not open its full screen content.";
    // One failure is reported twice, first without the slot's id and then with it, and both lines
    // are errors.
    EXPECT_TRUE(Error("Rewarded ad failed to open full screen content with error : " + why));
    EXPECT_TRUE(Error("Rewarded ad failed to open full screen content. id : 2 with error : " + why));
    EXPECT_TRUE(Info("Loading the rewarded ad. id : 2"));
    // No reward can follow from an ad that never opened, so its listener must not wait for the
    // next one.
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 0u);
}

TEST_F(AdsTest, AnExpiredAdIsNotReady) {
    // The ad arrives within the first second. After two more it is at least 2 seconds old, which
    // is its whole lifetime.
    config.formats[int(ads::AdFormat::Interstitial)].expiry = 2;
    StartManagers();
    Seconds(1);
    ASSERT_TRUE(admob->_interstitialAd && admob->_interstitialAd->CanShowAd());
    Seconds(2);
    // The manager still holds the ad, so readiness must be asked of the ad itself; a null check
    // would not notice the expiry.
    EXPECT_FALSE(admob->_interstitialAd->CanShowAd());
    admob->ShowInterstitialAd();
    EXPECT_TRUE(Error("Interstitial ad is not ready yet."));
}

// ---- app-open ----------------------------------------------------------------------------------

class AppOpenOnMainMenu : public AdsTest {
  protected:
    void SetUp() override {
        AdsTest::SetUp();
        // The scenes stay empty: loading one under the right name is all these tests need.
        engine.scenes().Register("MainMenu", [](Engine&, Scene&) { return true; });
        engine.scenes().Register("TradeScene", [](Engine&, Scene&) { return true; });
    }
    void Load(const char* scene) {
        engine.scenes().LoadScene(scene);
        // The load and what reacts to it need a frame to run, so the checks come after the step.
        Step();
    }
};

TEST_F(AppOpenOnMainMenu, IsOfferedAtTheFirstMainMenuLoadOnly) {
    StartManagers();
    Seconds(1);
    // Another scene comes first, to show that the ad waits for the main menu and not for just any
    // load.
    Load("TradeScene");
    EXPECT_FALSE(OnScreen());
    Load("MainMenu");
    EXPECT_EQ(OnScreen(), ads::AdFormat::AppOpen);
    EXPECT_TRUE(Info("Showing app open ad."));
    // Checked while the ad is still open, so the flag is set by showing it and does not depend on
    // the close.
    EXPECT_TRUE(admob->isOpeningAdWatched);
    PressCloseWhenAllowed();
    Step(kFrame, 2);
    EXPECT_TRUE(Info("App open ad full screen content closed."));
    EXPECT_EQ(Count("Loading the app open ad."), 1u) << "the app-open slot is never reloaded";
    Load("TradeScene");
    Load("MainMenu");
    EXPECT_FALSE(OnScreen());
    EXPECT_EQ(Count("Showing app open ad."), 1u);
}

TEST_F(AppOpenOnMainMenu, AMainMenuLoadedBeforeTheAdArrivedShowsNoneInThatRun) {
    // The ad takes 3 seconds to arrive, while the menu is loaded straight after start-up.
    config.formats[int(ads::AdFormat::AppOpen)].latency = 3;
    StartManagers();
    Load("MainMenu");
    EXPECT_TRUE(Error("App open ad is not ready yet."));
    Seconds(4);
    // The ad is ready by now, so the next menu load shows nothing only because the first one used
    // up the offer.
    ASSERT_TRUE(admob->IsAppOpenAdCanShow());
    Load("MainMenu");
    EXPECT_FALSE(OnScreen());
    EXPECT_FALSE(Info("Showing app open ad."));
}

// ---- banner ------------------------------------------------------------------------------------

TEST_F(AdsTest, ABannerIsCreatedOnFirstLoadDrawnOnceLoadedAndGoneWhenDestroyed) {
    StartManagers();
    admob->LoadBannerAd();
    EXPECT_LT(IndexOf("Creating banner view"), IndexOf("Loading banner ad."));
    // The view exists from the request on, but nothing is drawn until an ad has loaded into it.
    EXPECT_TRUE(sdk->VisibleBanners().empty());
    Seconds(1);
    ASSERT_EQ(sdk->VisibleBanners().size(), 1u);
    EXPECT_TRUE(logs.ContainsSubstring("Banner view loaded an ad with response : "));
    EXPECT_TRUE(Info("Banner view recorded an impression."));
    EXPECT_TRUE(Info("Banner view paid 200 USD."));
    admob->DestroyBannerView();
    EXPECT_TRUE(Info("Destroying banner view."));
    EXPECT_TRUE(sdk->VisibleBanners().empty());
    // Destroying a banner that is already gone does nothing: the count below stays at one.
    admob->DestroyBannerView();
    EXPECT_EQ(Count("Destroying banner view."), 1u);
}

TEST_F(AdsTest, ABannerThatFindsNoAdLogsTheFailure) {
    config.formats[int(ads::AdFormat::Banner)].fill = 0;
    StartManagers();
    admob->LoadBannerAd();
    Seconds(1);
    EXPECT_TRUE(logs.ContainsSubstring("Banner view failed to load an ad with error : No fill"));
    EXPECT_TRUE(sdk->VisibleBanners().empty());
}

// ---- threads -----------------------------------------------------------------------------------

TEST_F(AdsTest, TheSdkAnswersOnItsWorkerAndEveryHandlerAndListenerRunsOnTheMainThread) {
    const auto main = std::this_thread::get_id();
    StartManagers(/*adTerm=*/0.f);
    Seconds(1);
    std::vector<std::thread::id> raisedOn;
    std::mutex m;
    // Added directly to the SDK's event and not through the manager, so it records the thread the
    // SDK itself raises on. The lock is there because that can be the worker.
    admob->_interstitialAd->OnAdFullScreenContentOpened.Add([&] {
        std::lock_guard lock(m);
        raisedOn.push_back(std::this_thread::get_id());
    });
    std::vector<std::thread::id> listenedOn;
    ADMob::OnRewardAdComplete.Register(Make("L")->AddComponent<Listener>(),
                                       [&] { listenedOn.push_back(std::this_thread::get_id()); });
    // An interstitial, a rewarded ad and a banner are all used, so the manager's handlers for each
    // of these formats leave their thread in the record.
    admob->ShowInterstitialAd();
    PressCloseWhenAllowed();
    Seconds(1);
    admob->ShowRewardedAd(0);
    Seconds(5.5);
    PressCloseWhenAllowed();
    admob->LoadBannerAd();
    Seconds(1);
    ASSERT_EQ(raisedOn.size(), 1u);
    if (TimedWorkPool::DefaultMode() == TimedWorkPool::Mode::Threads) {
        EXPECT_NE(raisedOn[0], main) << "the SDK raises its events on its own thread";
    }
    // Inline (the web build) the SDK's jobs run on the main thread too; the handlers still wait
    // for the main-thread queue, as checked below.
    ASSERT_EQ(listenedOn.size(), 1u);
    EXPECT_EQ(listenedOn[0], main);
    // The loop below would pass on an empty list; the lower bound makes sure that many handlers
    // really ran.
    ASSERT_GT(admob->handlerThreads().size(), 20u);
    for (auto id : admob->handlerThreads()) EXPECT_EQ(id, main);
}

// ---- replay ------------------------------------------------------------------------------------

std::vector<std::string> PlayWithHalfFill(std::uint64_t seed) {
    // Kept outside the inner block, so the lines outlast the capture and the engine they came
    // from.
    std::vector<std::string> out;
    {
        // Declared before the engine and so destroyed after it, which keeps the capture in place
        // while the engine shuts down.
        LogCapture capture;
        Engine e(seed);
        e.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
        AdsContent content;
        content.units = DistinctUnits();
        content.sdk.formats[int(ads::AdFormat::Rewarded)].fill = 0.5;
        content.sdk.formats[int(ads::AdFormat::Interstitial)].fill = 0.5;
        content.sdk.formats[int(ads::AdFormat::Rewarded)].failOpen = 0.3;
        AdServiceOptions o;
        o.seed = seed;
        o.settleEachFrame = true;
        // Nobody presses a close button in this run, so the ads have to close by themselves.
        o.autoClose = true;
        InstallAdServices(e, content, o, nullptr);
        e.CreateObject("GameManager")->AddComponent<GameManager>();
        ADMob& admob = e.CreateObject("ADMob")->AddComponent<ADMob>();
        e.StepFrames(60, kFrame);
        // Six rounds with the index taken modulo 3 use the slots 0, 1, 2, 0, 1, 2, so each is
        // asked for twice, the second time after a chance to reload.
        for (int round = 0; round < 6; ++round) {
            admob.ShowRewardedAd(round % 3);
            admob.ShowInterstitialAd();
            e.StepFrames(480, kFrame);
        }
        for (const LogLine& l : capture.Lines()) out.push_back(l.text);
    }
    // The list of listeners is static and outlives the engine, so it is emptied here to keep one
    // run from leaking into the next.
    ADMob::OnRewardAdComplete.Clear();
    return out;
}

TEST(AdsReplay, TheSameSeedGivesTheSameRun) {
    const auto first = PlayWithHalfFill(5), second = PlayWithHalfFill(5);
    EXPECT_EQ(first, second);
    // Two equal logs would prove little if chance had played no part; failures among the lines
    // show that the random outcomes were in use.
    const auto failures = std::count_if(first.begin(), first.end(), [](const std::string& l) {
        return l.find("failed to") != std::string::npos;
    });
    EXPECT_GT(failures, 0) << "half the loads find nothing";
    EXPECT_NE(first, PlayWithHalfFill(6)) << "another seed draws other outcomes";
}

}  // namespace
}  // namespace cs::testing
