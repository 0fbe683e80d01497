/*
 * Simulates ad loads, showings and their events against the engine's real time. Loads and events
 * become jobs on a single worker, and EndOfFrame moves that worker's clock on so that due jobs
 * run. At most one full-screen ad is current: Show sets it, and CloseNow or EndOfFrame clears it
 * and restores the time scale. The ad and banner classes reach the SDK through Find, and jobs
 * raising full-screen events check for destruction when they run, not when they are posted.
 */
#include "platform/ads/ad_sdk.h"

#include <algorithm>

#include "platform/ads/banner_view.h"
#include "platform/ads/full_screen_ad.h"
#include "platform/core/engine.h"
#include "platform/core/timed_work_pool.h"

namespace cs::ads {
namespace {

double Roll(std::mt19937_64& g) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(g);
}

// Seconds between the close button appearing and a headless player pressing it.
constexpr double kReactionTime = 0.5;

}  // namespace

// The two generators get different seeds so that showings and loads draw separate streams. One
// worker thread means load jobs never touch workerRng_ or responses_ at the same time.
AdSdk::AdSdk(Engine& engine, AdSdkConfig config, std::uint64_t seed)
    : engine_(engine),
      config_(std::move(config)),
      showRng_(seed ^ 0x5eed5u),
      workerRng_(seed),
      worker_(std::make_unique<TimedWorkPool>(1)) {}

// Load jobs use this object's members, so the worker has to go while those still exist.
AdSdk::~AdSdk() {
    worker_.reset();
}

AdSdk* AdSdk::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<AdSdk>() : nullptr;
}

double AdSdk::Now() const {
    return engine_.time().unscaledTimeAsDouble();
}

void AdSdk::Settle() {
    worker_->Settle();
}

bool AdSdk::OnWorkerThread() const {
    return worker_->OnWorkerThread();
}

void AdSdk::Initialize(std::function<void(const InitializationStatus&)> done) {
    InitializationStatus status;
    status.adapters["SimulatedAdapter"] = "Ready";
    worker_->Post(Now() + config_.initLatency, [done = std::move(done), status] {
        if (done) done(status);
    });
}

void AdSdk::RaiseOnWorker(std::function<void()> job) {
    worker_->Post(Now(), std::move(job));
}

// The behaviour is looked up when the request is made, so a later SetConfig does not change a load
// already under way. An empty unit identifier also waits out the latency and uses up a roll before
// it fails.
void AdSdk::RequestLoad(AdFormat format, const std::string& unitId,
                        std::function<void(const LoadAnswer&)> answer) {
    const AdBehaviour b = config_.For(format, unitId);
    const double due = Now() + b.latency;
    worker_->Post(due, [this, format, unitId, b, due, answer = std::move(answer)] {
        LoadAnswer a;
        a.behaviour = b;
        // The due time, not the moment the job ran: a load asked at 10.0 with latency 1.5 counts
        // as loaded at 11.5, even if the frame ended at 11.52. Expiry therefore does not depend on
        // frame length.
        a.loadedAt = due;
        const double roll =
            Roll(workerRng_);  // drawn for every request, so one outcome never shifts the next
        // A fill of 0 never serves an ad and a fill of 1 serves each valid request, as the roll
        // lies from 0 up to but not including 1.
        if (unitId.empty()) {
            a.error = {1, "Invalid request: the ad unit identifier is empty."};
        } else if (roll >= b.fill) {
            a.error = {
                3, "No fill: no " + std::string(FormatName(format)) + " ad is available for " + unitId + "."};
        } else {
            a.filled = true;
            a.response = {"sim-" + std::to_string(++responses_), "SimulatedAdapter", unitId};
        }
        answer(a);
    });
}

void AdSdk::Fail(const std::shared_ptr<FullScreenAd>& ad, int code, std::string message) {
    RaiseOnWorker([ad, e = AdError{code, std::move(message)}] {
        if (!ad->IsDestroyed()) ad->OnAdFullScreenContentFailed.Raise(e);
    });
}

// Refusals reach the game as a failed event on the worker, with codes 1 to 4 in the order checked
// here. A null or destroyed ad is dropped silently and draws no random numbers.
void AdSdk::Show(const std::shared_ptr<FullScreenAd>& ad, std::function<void(Reward)> onReward) {
    if (!ad || ad->IsDestroyed()) return;
    const AdBehaviour b = config_.For(ad->format(), ad->unitId());
    // Both drawn on every showing, so the stream stays the same whatever happens.
    const double failRoll = Roll(showRng_), watchRoll = Roll(showRng_);
    if (ad->shown_) return Fail(ad, 1, "The ad has already been shown.");
    // Set before the remaining checks, so an ad refused with code 2, 3 or 4 is used up too, and
    // another try gets code 1.
    ad->shown_ = true;
    if (b.expiry > 0 && Now() - ad->loadedAt_ >= b.expiry) return Fail(ad, 2, "The ad has expired.");
    // Also protects savedTimeScale_: a second ad opening now would save the paused scale of 0 over
    // the game's own.
    if (current_) return Fail(ad, 3, "Another full-screen ad is showing.");
    if (failRoll < b.failOpen) return Fail(ad, 4, "The ad could not open its full screen content.");
    ad->onReward_ = std::move(onReward);
    current_ = Current{ad, b, Now(), watchRoll < b.watchToEnd, false};
    if (config_.pauseGame) {
        savedTimeScale_ = engine_.time().timeScale();
        // The countdown goes on while the game stands still, because Now reads unscaled time.
        engine_.time().SetTimeScale(0.f);
    }
    RaiseOnWorker([ad, value = AdValue{b.paid, b.currency}] {
        if (ad->IsDestroyed()) return;
        ad->OnAdFullScreenContentOpened.Raise();
        ad->OnAdImpressionRecorded.Raise();
        ad->OnAdPaid.Raise(value);
    });
}

std::optional<AdSdk::Screen> AdSdk::Showing() const {
    if (!current_) return std::nullopt;
    Screen s;
    s.format = current_->ad->format();
    s.unitId = current_->ad->unitId();
    s.elapsed = Now() - current_->openedAt;
    s.duration = current_->behaviour.duration;
    s.closeAfter = current_->behaviour.closeAfter;
    s.canClose = s.elapsed + 1e-9 >= s.closeAfter;
    s.rewardEarned = current_->rewardEarned;
    return s;
}

bool AdSdk::CloseShowing(std::string* why) {
    auto s = Showing();
    if (!s) {
        if (why) *why = "no ad is showing";
        return false;
    }
    if (!s->canClose) {
        if (why) *why = "the close button is not there yet";
        return false;
    }
    CloseNow();
    return true;
}

// Needs a current ad; callers check first. The pointer is copied before the reset so the closed
// event still has its ad.
void AdSdk::CloseNow() {
    std::shared_ptr<FullScreenAd> ad = current_->ad;
    current_.reset();
    if (config_.pauseGame) engine_.time().SetTimeScale(savedTimeScale_);
    RaiseOnWorker([ad] {
        if (!ad->IsDestroyed()) ad->OnAdFullScreenContentClosed.Raise();
    });
}

void AdSdk::ClickShowing() {
    if (!current_) return;
    RaiseOnWorker([ad = current_->ad] {
        if (!ad->IsDestroyed()) ad->OnAdClicked.Raise();
    });
}

// With duration 15 and closeAfter 5, an abandoned rewarded ad closes at 5.5 and the others at
// 15.5. If closeAfter is 20, both give 20.5.
double AdSdk::AutoCloseAt(const Current& c) const {
    // The player presses close a moment after the button appears: at once for a rewarded ad he
    // gives up on, after its end otherwise.
    const bool leavesEarly = c.ad->format() == AdFormat::Rewarded && !c.watchesToEnd;
    return (leavesEarly ? c.behaviour.closeAfter : std::max(c.behaviour.duration, c.behaviour.closeAfter)) +
           kReactionTime;
}

// Kept as a weak pointer, so the game must hold the banner itself or it vanishes from the screen.
void AdSdk::AddBanner(const std::shared_ptr<BannerView>& banner) {
    banners_.push_back(banner);
}

std::vector<std::shared_ptr<BannerView>> AdSdk::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& w : banners_)
        if (auto b = w.lock(); b && b->IsLoaded()) out.push_back(b);
    return out;
}

void AdSdk::ClickBanner(const std::shared_ptr<BannerView>& banner) {
    if (!banner || !banner->IsLoaded()) return;
    // The landing page opens and the player comes back at once.
    RaiseOnWorker([banner] {
        banner->OnAdClicked.Raise();
        banner->OnAdFullScreenContentOpened.Raise();
        banner->OnAdFullScreenContentClosed.Raise();
    });
}

// A new toast replaces the one showing. Shown at 12.0 for 2.5 seconds, it is gone from 14.5 on.
void AdSdk::ShowToast(std::string text, double seconds) {
    toast_ = std::move(text);
    toastUntil_ = Now() + seconds;
}

std::optional<std::string> AdSdk::Toast() const {
    if (toast_.empty() || Now() >= toastUntil_) return std::nullopt;
    return toast_;
}

// The order matters: destroyed ads go first, then the reward is decided, then the automatic close.
// CloseNow clears current_, so checking the reward after it would lose one due in the same frame.
// An ad closed before its duration is up earns nothing.
void AdSdk::EndOfFrame() {
    std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) {
        auto b = w.lock();
        return !b || b->IsDestroyed();
    });
    if (current_ && current_->ad->IsDestroyed()) {
        current_.reset();  // the game let go of the ad on screen: nothing more is raised for it
        if (config_.pauseGame) engine_.time().SetTimeScale(savedTimeScale_);
    }
    if (current_) {
        const double t = Now() - current_->openedAt;
        if (current_->ad->format() == AdFormat::Rewarded && !current_->rewardEarned &&
            t + 1e-9 >= current_->behaviour.duration) {
            current_->rewardEarned = true;
            RaiseOnWorker([ad = current_->ad] {
                if (!ad->IsDestroyed() && ad->onReward_) ad->onReward_(Reward{1.0, "Reward"});
            });
        }
        if (config_.autoClose && t + 1e-9 >= AutoCloseAt(*current_)) CloseNow();
    }
    // What this frame handed over, the reward and close above included, is taken up now.
    worker_->AdvanceTo(Now());
    if (settleEachFrame_) Settle();
}

// ---- the ad classes ----------------------------------------------------------------------------

bool FullScreenAd::CanShowAd() const {
    AdSdk* sdk = AdSdk::Find();
    if (!sdk || destroyed_ || shown_) return false;
    const AdBehaviour b = sdk->config().For(format_, unitId_);
    return b.expiry <= 0 || sdk->Now() - loadedAt_ < b.expiry;
}

void FullScreenAd::ShowWith(std::function<void(Reward)> onReward) {
    if (AdSdk* sdk = AdSdk::Find()) sdk->Show(shared_from_this(), std::move(onReward));
}

// Without an SDK, done runs at once on the caller's thread; otherwise it runs on the worker. The
// ad is made only for a filled answer, and its response and load time are set before done hands it
// out, so the game never sees it half filled.
void FullScreenAd::Request(
    AdFormat format, const std::string& unitId, std::function<std::shared_ptr<FullScreenAd>()> make,
    std::function<void(std::shared_ptr<FullScreenAd>, std::optional<LoadAdError>)> done) {
    AdSdk* sdk = AdSdk::Find();
    if (!sdk) {
        done(nullptr, LoadAdError{0, "The advertising SDK is not installed."});
        return;
    }
    sdk->RequestLoad(format, unitId, [make = std::move(make), done = std::move(done)](const LoadAnswer& a) {
        if (!a.filled) return done(nullptr, a.error);
        std::shared_ptr<FullScreenAd> ad = make();
        ad->response_ = a.response;
        ad->loadedAt_ = a.loadedAt;
        done(std::move(ad), std::nullopt);
    });
}

std::shared_ptr<BannerView> BannerView::Create(std::string unitId, AdSize size, AdPosition position) {
    AdSdk* sdk = AdSdk::Find();
    if (!sdk) return nullptr;
    std::shared_ptr<BannerView> b(new BannerView(std::move(unitId), size, position));
    sdk->AddBanner(b);
    return b;
}

// The weak pointer keeps a pending load from holding the banner alive. A failed reload leaves
// loaded_ alone, so a banner that already had an ad keeps it.
void BannerView::LoadAd(const AdRequest&) {
    AdSdk* sdk = AdSdk::Find();
    if (!sdk || destroyed_) return;
    std::weak_ptr<BannerView> weak = weak_from_this();
    sdk->RequestLoad(AdFormat::Banner, unitId_, [weak](const LoadAnswer& a) {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (!a.filled) return self->OnBannerAdLoadFailed.Raise(a.error);
        {
            // Released before the events are raised, since a handler calling GetResponseInfo takes
            // the same mutex.
            std::lock_guard lock(self->mutex_);
            self->response_ = a.response;
        }
        // Set after the response, so a thread that sees the banner loaded also finds its response.
        self->loaded_ = true;
        self->OnBannerAdLoaded.Raise();
        self->OnAdImpressionRecorded.Raise();
        self->OnAdPaid.Raise(AdValue{a.behaviour.paid, a.behaviour.currency});
    });
}

}  // namespace cs::ads
