/*
 * Sorts the captured error lines into tolerated advertising lines, which are counted, repairs made
 * by a load, which are kept, and the first remaining line, which becomes the fault.
 */
#include "monkey/error_log_watch.h"

#include <array>
#include <string_view>

namespace cs::monkey {
namespace {

// The ad manager's lines for what the SDK answered; each is followed by the SDK's own text.
constexpr std::array<std::string_view, 10> kAdLines = {
    "interstitial ad failed to load an ad with error : ",
    "app open ad failed to load an ad with error : ",
    "Rewarded ad failed to load an ad with error : ",
    "Interstitial ad failed to open full screen content with error : ",
    "App open ad failed to open full screen content with error : ",
    "Rewarded ad failed to open full screen content with error : ",
    "Rewarded ad failed to open full screen content. id : ",
    "Banner view failed to load an ad with error : ",
    "Interstitial ad is not ready yet.",
    "App open ad is not ready yet.",
};

}  // namespace

// Only the start of the line is compared, case included, so the SDK's text after the prefix may
// vary.
bool ErrorLogWatch::IsAllowed(const std::string& line) {
    for (std::string_view prefix : kAdLines)
        if (std::string_view(line).starts_with(prefix)) return true;
    return false;
}

std::optional<std::string> ErrorLogWatch::TakeFault(bool loading) {
    std::optional<std::string> fault;
    // The loop runs on after a fault is found, so later allowed lines are still counted and later
    // repairs kept.
    for (const LogLine& l : capture_.Lines()) {
        if (l.level != LogLevel::Error) continue;
        if (IsAllowed(l.text))
            ++allowed_;
        else if (loading && l.text.starts_with("Saved '"))  // an owner's repair, saved; not "Saved value"
            loadRepairs_.push_back(l.text);
        else if (!fault)
            fault = l.text;
    }
    // Without this the next call would count and report the same lines again.
    capture_.Clear();
    return fault;
}

}  // namespace cs::monkey
