#pragma once
// The advertising SDK stand-in's plain types, shaped like a vendor SDK's.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cs::ads {

// The SDK's published test units: they always serve test ads.
inline constexpr const char* kTestUnitInterstitial = "simads-test-interstitial";
inline constexpr const char* kTestUnitAppOpen = "simads-test-appopen";
inline constexpr const char* kTestUnitBanner = "simads-test-banner";
inline constexpr const char* kTestUnitRewarded = "simads-test-rewarded";

enum class AdFormat { Interstitial, AppOpen, Rewarded, Banner };
inline constexpr int kFormatCount = 4;

// "interstitial", "appOpen", "rewarded", "banner": the names configuration and scripts use.
const char* FormatName(AdFormat f);
// The format of a name as FormatName gives it; none for any other name.
std::optional<AdFormat> ParseFormat(std::string_view name);

// What an ad earned, in millionths of the currency unit.
struct AdValue {
    std::int64_t Value = 0;
    std::string CurrencyCode;
};

struct AdError {
    int code = 0;
    std::string message;
    // The error's text.
    const std::string& GetMessage() const { return message; }
};
using LoadAdError = AdError;

struct ResponseInfo {
    std::string responseId;
    std::string adapter;
    std::string unitId;
    // The response as the log shows it.
    std::string ToString() const;
};

struct Reward {
    double Amount = 0.0;
    std::string Type;
};

// Options of a load; the stand-in takes none.
struct AdRequest {};

struct AdSize {
    int width = 320, height = 50;
    // The standard banner, 320 x 50.
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

// A notification raised from the SDK's worker thread. Handlers run on that thread, in the
// order they were added; adding is safe from any thread.
template <class... Args>
class SdkEvent {
  public:
    using Handler = std::function<void(Args...)>;
    // Adds a handler; safe from any thread.
    void Add(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    // Calls the handlers in the order they were added, on the calling thread.
    void Raise(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& h : copy) h(args...);
    }
    // How many handlers were added.
    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

}  // namespace cs::ads
