#pragma once
// The game's gateway to the advertising SDK: keeps an interstitial, an app-open ad and one
// rewarded ad per purpose loaded, shows them when asked, reloads the full-screen ones after each
// showing, and tells the game one frame later that an interstitial closed or a reward was paid.
//
// The SDK answers and raises its events on its worker thread. Every handler here is handed to
// the engine's main-thread queue first, so it runs at the start of the next frame on the main
// thread, and only while this manager exists.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "frame/singleton.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/event.h"
#include "platform/core/routine.h"

namespace cs {

struct AdUnitIds;

class ADMob : public SingletonPersistent<ADMob> {
  public:
    using ADCompleteDelegate = std::function<void()>;

    // Listeners waiting for the next reward (or closed interstitial). Each is bound to the
    // component that registers it and is dropped, never called, once that component is gone.
    // Registering twice calls twice; all are dropped after the call.
    class ADCompleteNotification {
      public:
        // Calls `listener` at the next completion while `owner` lives; the id unregisters it sooner.
        ListenerId Register(const Component& owner, ADCompleteDelegate listener) {
            return event_.Subscribe(owner, std::move(listener));
        }
        // Drops one registration before it is called.
        void Unregister(ListenerId id) { event_.Unsubscribe(id); }
        // How many registrations wait.
        size_t Count() const { return event_.Count(); }
        // Calls each listener once per registration, in order, then drops every registration,
        // those made while the listeners ran included.
        void InvokeAndClear() {
            event_.Invoke();
            event_.Clear();
        }
        // Drops every registration uncalled.
        void Clear() { event_.Clear(); }

      private:
        Event<> event_;
    };

    static inline ADCompleteNotification OnRewardAdComplete;
    static inline ADCompleteNotification OnInterstitialAdComplete;

    // Shown when a rewarded request finds nothing to show.
    static constexpr const char* kNoVideoToast = "No video available right now";

    bool isTestAD = false;
    bool isOpenADLoaded = false;
    bool isADTime = false;
    bool isOpeningAdWatched = false;
    std::string _interstitialAdTestUnitId, _interstitialAdUnitId;
    std::shared_ptr<ads::InterstitialAd> _interstitialAd;
    std::string _appOpenadTestUnitId, _appOpenadUnitId;
    std::shared_ptr<ads::AppOpenAd> _appOpenAd;
    std::string _bannerAdTestUnitId, _bannerAdUnitId;
    std::shared_ptr<ads::BannerView> _bannerView;
    std::string _rewardedAdTestUnitId;
    std::string _rewardedAdUnitId;
    std::shared_ptr<ads::RewardedAd> _rewardedAd;
    std::vector<std::string> rewardADUnitIDs;
    std::map<std::string, std::shared_ptr<ads::RewardedAd>> rewardedAds;

    // The identifiers come from the unit configuration the host installed, if any.
    ADMob();
    // Takes the unit identifiers (test and production) and whether the test units serve.
    void ApplyUnitIds(const AdUnitIds& ids);

    // Shows the loaded interstitial; logs and shows nothing while none is ready. A closed one loads the next.
    void ShowInterstitialAd();
    // Shows the rewarded video of purpose `idx` (0 scam card, 1 free pack, 2 exchange); none ready: a toast,
    // and the waiting rewards are dropped.
    void ShowRewardedAd(int idx);
    // Shows the loaded app-open advertisement; logs and shows nothing while none is ready.
    void ShowAppOpenAd();
    // Whether an app-open advertisement is loaded and may show now.
    bool IsAppOpenAdCanShow();
    // Loads an advertisement into the banner, making the banner first if there is none.
    void LoadBannerAd();
    // Makes the banner at the bottom of the screen (replacing one there was) with its event logging.
    void CreateBannerView();
    // Removes the banner, if there is one.
    void DestroyBannerView();
    // Loads the next interstitial in place of the current one; it can show once the SDK has answered.
    void LoadInterstitialAd();
    // Loads the next app-open advertisement in place of the current one.
    void LoadAppOpenAd();
    // Loads the rewarded video of purpose `idx`; an index without a unit is logged.
    void LoadRewardedAd(int idx);
    // Calls the closed interstitial's listeners in the next frame, once.
    Routine InvokeInterstitialAdComplete();
    // Calls the reward's listeners in the next frame, once.
    Routine InvokeRewardAdComplete();
    // Shows the app-open advertisement on the first arrival at the main menu, once a run.
    void OnSceneLoaded(const Scene& scene, LoadSceneMode mode);

    // The threads the SDK handlers ran on, in order (they must all be the main thread).
    const std::vector<std::thread::id>& handlerThreads() const { return handlerThreads_; }

  protected:
    void Start() override;
    void OnDestroy() override;

  private:
    void RegisterEventHandlers(ads::InterstitialAd& ad);
    void RegisterEventHandlers(ads::AppOpenAd& ad);
    void RegisterEventHandlers(ads::RewardedAd& ad);
    void RegisterReloadHandler(ads::InterstitialAd& ad);
    void RegisterReloadHandler(ads::RewardedAd& ad, int idx);
    void ListenToAdEvents(ads::BannerView& banner);
    // A handler the SDK may call on any thread: it runs on the main thread in the next frame,
    // while this manager is alive.
    template <class... Args>
    std::function<void(Args...)> OnMain(std::type_identity_t<std::function<void(ADMob&, Args...)>> handler);
    void RestartAdInterval();
    // A rewarded request that cannot be served, or a rewarded ad closed before it paid: the
    // listeners waiting for it are dropped, so a later reward pays no one who did not watch for it.
    void DropWaitingRewards();
    void NoVideo();

    ListenerId sceneListener_ = 0;
    bool listening_ = false;
    std::shared_ptr<ads::RewardedAd> rewardedOnScreen_;
    bool rewardedOnScreenPaid_ = false;
    std::vector<std::thread::id> handlerThreads_;
};

}  // namespace cs
