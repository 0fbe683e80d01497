/*
 * Converts ad formats to and from their configuration names and prints response details as text.
 */
#include "platform/ads/ad_types.h"

namespace cs::ads {

namespace {
// Indexed by the value of AdFormat, so the order must match the enum.
constexpr const char* kNames[kFormatCount] = {"interstitial", "appOpen", "rewarded", "banner"};
}

const char* FormatName(AdFormat f) {
    return kNames[static_cast<int>(f)];
}

std::optional<AdFormat> ParseFormat(std::string_view name) {
    for (int i = 0; i < kFormatCount; ++i)
        if (name == kNames[i]) return static_cast<AdFormat>(i);
    // Accepted when reading only; FormatName still gives "appOpen".
    if (name == "app-open") return AdFormat::AppOpen;
    return std::nullopt;
}

std::string ResponseInfo::ToString() const {
    return "{ \"ResponseId\": \"" + responseId + "\", \"Adapter\": \"" + adapter + "\", \"AdUnitId\": \"" +
           unitId + "\" }";
}

}  // namespace cs::ads
