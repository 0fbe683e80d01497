/*
 * Runs the life cycle of the game's ads: request, store, show, then reload or report back. Start
 * issues the first requests, and a load callback stores the ad and attaches its handlers, which on
 * close or failure request a replacement for interstitial and rewarded ads. Callbacks given to the
 * SDK are wrapped by OnMain, so the members here are touched on the main thread without locks.
 * Game code waits in two static listener lists, which are invoked from routines one frame after
 * the close or the reward.
 */
#include "ads/admob.h"

#include <fmt/format.h>

#include "ads/ad_configuration.h"
#include "frame/game_manager.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/log.h"

namespace cs {

// Without an engine or an installed AdUnitIds service the identifiers stay empty and isTestAD
// stays false. The rewarded list is then empty as well, so ShowRewardedAd ends in NoVideo for
// every index.
ADMob::ADMob() {
    if (Engine* e = Engine::Current())
        if (const AdUnitIds* ids = e->FindService<AdUnitIds>()) ApplyUnitIds(*ids);
}

// Affects later requests only: ads already loaded keep the unit they were requested with. Start
// reads these values, so they have to be set before it runs to count for the first loads.
void ADMob::ApplyUnitIds(const AdUnitIds& ids) {
    isTestAD = ids.isTestAD;
    _interstitialAdTestUnitId = ids.testInterstitial;
    _interstitialAdUnitId = ids.interstitial;
    _appOpenadTestUnitId = ids.testAppOpen;
    _appOpenadUnitId = ids.appOpen;
    _bannerAdTestUnitId = ids.testBanner;
    _bannerAdUnitId = ids.banner;
    _rewardedAdTestUnitId = ids.testRewarded;
    _rewardedAdUnitId = ids.rewarded;
    rewardADUnitIDs = ids.rewardedByPurpose;
}

// The type_identity_t wrapper keeps the parameter out of template deduction, so callers name Args
// explicitly and can pass a plain lambda, which then converts to std::function.
template <class... Args>
std::function<void(Args...)> ADMob::OnMain(
    std::type_identity_t<std::function<void(ADMob&, Args...)>> handler) {
    // Looked up now, while on the caller's thread, because the returned function may run on an SDK
    // thread and must not go through the manager there.
    MainThreadQueue* queue = &engine().mainThread();
    Ref<ADMob> self(this);
    return [queue, self, handler = std::move(handler)](Args... args) {
        // Only copies here: the manager itself is touched on the main thread alone.
        queue->Post([self, handler, args...]() {
            // Tested when the queued task runs, not when it is posted, since the manager can be
            // destroyed in between. The arguments are held by value, so a shared_ptr to a freshly
            // loaded ad keeps it alive until this point.
            if (ADMob* m = self.Get()) {
                m->handlerThreads_.push_back(std::this_thread::get_id());
                handler(*m, args...);
            }
        });
    };
}

// A duplicate returns before subscribing, which leaves listening_ false, so its OnDestroy does not
// try to remove a listener it never added.
void ADMob::Start() {
    if (gameObject().IsPendingDestroy()) return;  // a second copy, about to go
    // Without an SDK (a host that installed none) the loads below fail and say so.
    if (auto* sdk = engine().Require<ads::AdSdk>()) sdk->Initialize([](const ads::InitializationStatus&) {});
    LoadAppOpenAd();
    sceneListener_ = engine().scenes().sceneLoaded.Subscribe(
        *this, [this](const Scene& s, LoadSceneMode m) { OnSceneLoaded(s, m); });
    listening_ = true;
    LoadInterstitialAd();
    // One request per configured purpose: three identifiers give indexes 0, 1 and 2.
    for (int idx = 0; idx < static_cast<int>(rewardADUnitIDs.size()); ++idx) LoadRewardedAd(idx);
}

void ADMob::OnDestroy() {
    if (listening_) engine().scenes().sceneLoaded.Unsubscribe(sceneListener_);
    listening_ = false;
}

// Called after a closed interstitial and after a paid reward, so both restart the same clock.
// Without a GameManager there is nothing to restart.
void ADMob::RestartAdInterval() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    gm->startTime = engine().time().time();
    gm->canShowAD = false;
}

// ---- loading -----------------------------------------------------------------------------------

void ADMob::LoadInterstitialAd() {
    // The old ad goes before the new request, so the slot is empty while a load is under way and
    // ShowInterstitialAd reports not ready. When the reload handler calls this, OnMain has already
    // deferred it, so the ad is not destroyed from inside its own event.
    if (_interstitialAd) {
        _interstitialAd->Destroy();
        _interstitialAd.reset();
    }
    Log::Info("Loading the interstitial ad.");
    using Ad = std::shared_ptr<ads::InterstitialAd>;
    ads::InterstitialAd::Load(
        isTestAD ? _interstitialAdTestUnitId : _interstitialAdUnitId, ads::AdRequest{},
        OnMain<Ad, std::optional<ads::LoadAdError>>(
            [](ADMob& m, Ad ad, std::optional<ads::LoadAdError> error) {
                // A null ad counts as a failure even without an error, in which case the logged
                // reason is blank. The slot stays empty and this callback does not ask again.
                if (!ad || error) {
                    Log::Error("interstitial ad failed to load an ad with error : " +
                               (error ? error->GetMessage() : std::string()));
                    return;
                }
                Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
                m._interstitialAd = ad;
                m.RegisterEventHandlers(*ad);
                m.RegisterReloadHandler(*ad);
            }));
}

// Unlike the other two full-screen kinds, the ad loaded here gets no reload handler. After a
// showing, the slot keeps the used ad until this is called again, and CanShowAd decides whether it
// can still be shown.
void ADMob::LoadAppOpenAd() {
    if (_appOpenAd) {
        _appOpenAd->Destroy();
        _appOpenAd.reset();
    }
    Log::Info("Loading the app open ad.");
    using Ad = std::shared_ptr<ads::AppOpenAd>;
    ads::AppOpenAd::Load(
        isTestAD ? _appOpenadTestUnitId : _appOpenadUnitId, ads::AdRequest{},
        OnMain<Ad, std::optional<ads::LoadAdError>>(
            [](ADMob& m, Ad ad, std::optional<ads::LoadAdError> error) {
                if (!ad || error) {
                    Log::Error("app open ad failed to load an ad with error : " +
                               (error ? error->GetMessage() : std::string()));
                    return;
                }
                Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
                m._appOpenAd = ad;
                m.RegisterEventHandlers(*ad);
            }));
}

void ADMob::LoadRewardedAd(int idx) {
    if (idx < 0 || idx >= static_cast<int>(rewardADUnitIDs.size())) {
        Log::Error(fmt::format("Invalid ad index: {}", idx));
        return;
    }
    // The production identifier is the map key even in test mode. There all purposes request the
    // same test unit, yet each keeps its own slot. It is copied because the callback runs later.
    const std::string key = rewardADUnitIDs[idx];
    // The entry stays in the map with a null pointer, which is why ShowRewardedAd checks for null
    // as well as for a missing key.
    if (auto it = rewardedAds.find(key); it != rewardedAds.end() && it->second) {
        it->second->Destroy();
        it->second.reset();
    }
    Log::Info(fmt::format("Loading the rewarded ad. id : {}", idx));
    using Ad = std::shared_ptr<ads::RewardedAd>;
    ads::RewardedAd::Load(
        isTestAD ? _rewardedAdTestUnitId : key, ads::AdRequest{},
        OnMain<Ad, std::optional<ads::LoadAdError>>(
            [key, idx](ADMob& m, Ad ad, std::optional<ads::LoadAdError> error) {
                if (!ad || error) {
                    Log::Error("Rewarded ad failed to load an ad with error : " +
                               (error ? error->GetMessage() : std::string()));
                    return;
                }
                Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
                m.rewardedAds[key] = ad;
                m.RegisterEventHandlers(*ad);
                m.RegisterReloadHandler(*ad, idx);
            }));
}

// ---- event handlers ----------------------------------------------------------------------------

namespace {
std::string Paid(const char* what, const ads::AdValue& v) {
    return fmt::format("{} paid {} {}.", what, v.Value, v.CurrencyCode);
}
std::string ErrorText(const ads::AdError& e) {
    return e.GetMessage();
}
}  // namespace

// Only the close handler does more than log. A failed showing leaves the OnInterstitialAdComplete
// listeners registered, so they wait for the next close.
void ADMob::RegisterEventHandlers(ads::InterstitialAd& ad) {
    ad.OnAdPaid.Add(
        OnMain<ads::AdValue>([](ADMob&, ads::AdValue v) { Log::Info(Paid("Interstitial ad", v)); }));
    ad.OnAdImpressionRecorded.Add(
        OnMain<>([](ADMob&) { Log::Info("Interstitial ad recorded an impression."); }));
    ad.OnAdClicked.Add(OnMain<>([](ADMob&) { Log::Info("Interstitial ad was clicked."); }));
    ad.OnAdFullScreenContentOpened.Add(
        OnMain<>([](ADMob&) { Log::Info("Interstitial ad full screen content opened."); }));
    ad.OnAdFullScreenContentClosed.Add(OnMain<>([](ADMob& m) {
        // The routine waits a frame before calling the listeners, so they run after the interval
        // below has been restarted.
        m.StartRoutine(m.InvokeInterstitialAdComplete());
        m.RestartAdInterval();
        Log::Info("Interstitial ad full screen content closed.");
    }));
    ad.OnAdFullScreenContentFailed.Add(OnMain<ads::AdError>([](ADMob&, ads::AdError e) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + ErrorText(e));
    }));
}

// These handlers only log: an app-open ad neither notifies listeners nor restarts the ad interval.
void ADMob::RegisterEventHandlers(ads::AppOpenAd& ad) {
    ad.OnAdPaid.Add(OnMain<ads::AdValue>([](ADMob&, ads::AdValue v) { Log::Info(Paid("App open ad", v)); }));
    ad.OnAdImpressionRecorded.Add(OnMain<>([](ADMob&) { Log::Info("App open ad recorded an impression."); }));
    ad.OnAdClicked.Add(OnMain<>([](ADMob&) { Log::Info("App open ad was clicked."); }));
    ad.OnAdFullScreenContentOpened.Add(
        OnMain<>([](ADMob&) { Log::Info("App open ad full screen content opened."); }));
    ad.OnAdFullScreenContentClosed.Add(
        OnMain<>([](ADMob&) { Log::Info("App open ad full screen content closed."); }));
    ad.OnAdFullScreenContentFailed.Add(OnMain<ads::AdError>([](ADMob&, ads::AdError e) {
        Log::Error("App open ad failed to open full screen content with error : " + ErrorText(e));
    }));
}

void ADMob::RegisterEventHandlers(ads::RewardedAd& ad) {
    ad.OnAdPaid.Add(OnMain<ads::AdValue>([](ADMob&, ads::AdValue v) { Log::Info(Paid("Rewarded ad", v)); }));
    ad.OnAdImpressionRecorded.Add(OnMain<>([](ADMob&) { Log::Info("Rewarded ad recorded an impression."); }));
    ad.OnAdClicked.Add(OnMain<>([](ADMob&) { Log::Info("Rewarded ad was clicked."); }));
    ad.OnAdFullScreenContentOpened.Add(
        OnMain<>([](ADMob&) { Log::Info("Rewarded ad full screen content opened."); }));
    // Used only for comparing addresses, never dereferenced. Capturing a shared_ptr here would
    // make the ad own itself through its own event. The comparison is reliable because
    // rewardedOnScreen_ keeps the shown ad alive, so its address cannot be reused meanwhile.
    const ads::RewardedAd* which = &ad;
    ad.OnAdFullScreenContentClosed.Add(OnMain<>([which](ADMob& m) {
        Log::Info("Rewarded ad full screen content closed.");
        if (m.rewardedOnScreen_.get() == which) {
            // If the reward was handled in frame N, its routine calls the listeners in frame N+1.
            // A close handled in between must leave the list alone, or the player would watch the
            // ad and get nothing. This relies on the reward being handled before the close.
            if (!m.rewardedOnScreenPaid_) m.DropWaitingRewards();
            m.rewardedOnScreen_.reset();
        }
    }));
    ad.OnAdFullScreenContentFailed.Add(OnMain<ads::AdError>([which](ADMob& m, ads::AdError e) {
        Log::Error("Rewarded ad failed to open full screen content with error : " + ErrorText(e));
        if (m.rewardedOnScreen_.get() == which) {
            // No paid check here: an ad that could not open drops its listeners at once.
            m.DropWaitingRewards();
            m.rewardedOnScreen_.reset();
        }
    }));
}

// Replaces the ad after a close and after a failure to open, since either one uses it up.
// LoadInterstitialAd destroys the old one first.
void ADMob::RegisterReloadHandler(ads::InterstitialAd& ad) {
    ad.OnAdFullScreenContentClosed.Add(OnMain<>([](ADMob& m) {
        Log::Info("Interstitial Ad full screen content closed.");
        m.LoadInterstitialAd();
    }));
    ad.OnAdFullScreenContentFailed.Add(OnMain<ads::AdError>([](ADMob& m, ads::AdError e) {
        Log::Error("Interstitial ad failed to open full screen content with error : " + ErrorText(e));
        m.LoadInterstitialAd();
    }));
}

// Carries the index so that the same purpose is refilled. The reload empties the map slot, while
// rewardedOnScreen_ has its own share of the ad and is cleared separately by the event handlers.
void ADMob::RegisterReloadHandler(ads::RewardedAd& ad, int idx) {
    ad.OnAdFullScreenContentClosed.Add(OnMain<>([idx](ADMob& m) {
        Log::Info(fmt::format("Rewarded Ad full screen content closed. id : {}", idx));
        m.LoadRewardedAd(idx);
    }));
    ad.OnAdFullScreenContentFailed.Add(OnMain<ads::AdError>([idx](ADMob& m, ads::AdError e) {
        Log::Error(fmt::format("Rewarded ad failed to open full screen content. id : {} with error : {}", idx,
                               ErrorText(e)));
        m.LoadRewardedAd(idx);
    }));
}

void ADMob::ListenToAdEvents(ads::BannerView& banner) {
    // The handler is stored inside the banner's own event, so a shared_ptr would keep the banner
    // alive for good. It also runs a frame later, when the banner may be gone; the response text
    // is then empty.
    std::weak_ptr<ads::BannerView> weak = banner.weak_from_this();
    banner.OnBannerAdLoaded.Add(OnMain<>([weak](ADMob&) {
        auto b = weak.lock();
        Log::Info("Banner view loaded an ad with response : " +
                  (b ? b->GetResponseInfo().ToString() : std::string()));
    }));
    banner.OnBannerAdLoadFailed.Add(OnMain<ads::LoadAdError>([](ADMob&, ads::LoadAdError e) {
        Log::Error("Banner view failed to load an ad with error : " + ErrorText(e));
    }));
    banner.OnAdPaid.Add(
        OnMain<ads::AdValue>([](ADMob&, ads::AdValue v) { Log::Info(Paid("Banner view", v)); }));
    banner.OnAdImpressionRecorded.Add(
        OnMain<>([](ADMob&) { Log::Info("Banner view recorded an impression."); }));
    banner.OnAdClicked.Add(OnMain<>([](ADMob&) { Log::Info("Banner view was clicked."); }));
    banner.OnAdFullScreenContentOpened.Add(
        OnMain<>([](ADMob&) { Log::Info("Banner view full screen content opened."); }));
    banner.OnAdFullScreenContentClosed.Add(
        OnMain<>([](ADMob&) { Log::Info("Banner view full screen content closed."); }));
}

// ---- showing -----------------------------------------------------------------------------------

void ADMob::ShowInterstitialAd() {
    // A refusal is only logged; listeners waiting for a closed interstitial are neither called nor
    // dropped.
    if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
        Log::Error("Interstitial ad is not ready yet.");
        return;
    }
    Log::Info("Showing interstitial ad.");
    _interstitialAd->Show();
}

void ADMob::ShowAppOpenAd() {
    if (!_appOpenAd || !_appOpenAd->CanShowAd()) {
        Log::Error("App open ad is not ready yet.");
        return;
    }
    Log::Info("Showing app open ad.");
    _appOpenAd->Show();
}

bool ADMob::IsAppOpenAdCanShow() {
    return _appOpenAd && _appOpenAd->CanShowAd();
}

// The list is static and shared by all purposes, so this drops every waiting listener whatever
// index it was registered for.
void ADMob::DropWaitingRewards() {
    OnRewardAdComplete.Clear();
}

void ADMob::NoVideo() {
    DropWaitingRewards();
    if (auto* sdk = ads::AdSdk::Find()) sdk->ShowToast(kNoVideoToast);
}

// Callers register their listener before this call. A refusal clears the list immediately, whereas
// a listener added after a refusal would stay and be paid by a later, unrelated reward.
void ADMob::ShowRewardedAd(int idx) {
    if (idx < 0 || idx >= static_cast<int>(rewardADUnitIDs.size())) return NoVideo();
    auto it = rewardedAds.find(rewardADUnitIDs[idx]);
    if (it == rewardedAds.end() || !it->second || !it->second->CanShowAd()) return NoVideo();
    // Set before Show so that the reward, close and failure handlers can recognise this ad. The
    // paid flag starts again from false for each showing.
    rewardedOnScreen_ = it->second;
    rewardedOnScreenPaid_ = false;
    const ads::RewardedAd* which = it->second.get();
    it->second->Show(OnMain<ads::Reward>([idx, which](ADMob& m, ads::Reward) {
        Log::Info(fmt::format("Reward to user. id : {}", idx));
        m.StartRoutine(m.InvokeRewardAdComplete());
        m.RestartAdInterval();
        if (m.rewardedOnScreen_.get() == which) m.rewardedOnScreenPaid_ = true;
    }));
}

// The list is read after the wait, so a listener registered during that frame is called too.
// Clearing it afterwards keeps one reward from paying the same registration twice.
Routine ADMob::InvokeRewardAdComplete() {
    co_await NextFrame{};
    OnRewardAdComplete.InvokeAndClear();
}

Routine ADMob::InvokeInterstitialAdComplete() {
    co_await NextFrame{};
    OnInterstitialAdComplete.InvokeAndClear();
}

void ADMob::OnSceneLoaded(const Scene& scene, LoadSceneMode) {
    // The scene name must match exactly. The flag is set after the attempt whether or not an ad
    // was ready, so if MainMenu loads before the ad arrives, an error is logged and later loads of
    // it do not try again.
    if (isOpeningAdWatched || scene.name() != "MainMenu") return;
    ShowAppOpenAd();
    isOpeningAdWatched = true;
}

// ---- banner ------------------------------------------------------------------------------------

void ADMob::CreateBannerView() {
    Log::Info("Creating banner view");
    // Keeps at most one banner view: the previous one is destroyed before its pointer is replaced.
    if (_bannerView) DestroyBannerView();
    _bannerView = ads::BannerView::Create(isTestAD ? _bannerAdTestUnitId : _bannerAdUnitId,
                                          ads::AdSize::Banner(), ads::AdPosition::Bottom);
    // Attached before LoadAd is called, so the outcome of the first request reaches these
    // handlers.
    if (_bannerView) ListenToAdEvents(*_bannerView);
}

// Creates the view on first use and afterwards sends a new request through the existing one.
// Creation can yield null, hence the second check.
void ADMob::LoadBannerAd() {
    if (!_bannerView) CreateBannerView();
    Log::Info("Loading banner ad.");
    if (_bannerView) _bannerView->LoadAd(ads::AdRequest{});
}

// Does nothing without a view, so repeated calls are harmless. Clearing the pointer makes the next
// LoadBannerAd build a fresh view, which picks its unit by the current isTestAD.
void ADMob::DestroyBannerView() {
    if (!_bannerView) return;
    Log::Info("Destroying banner view.");
    _bannerView->Destroy();
    _bannerView.reset();
}

}  // namespace cs
