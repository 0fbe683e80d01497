#include "ads/ad_configuration.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/ads/ad_types.h"
#include "platform/data/json.h"

namespace cs {
namespace {

constexpr int kPurposes = 3;

struct Reader {
    LoadReport& report;
    void Problem(const std::string& where, const std::string& rule, const std::string& why) {
        report.Add(kAdsFile, where, rule, why);
    }
    std::string Unit(const Json& group, const std::string& groupName, const char* format) {
        auto it = group.find(format);
        if (it == group.end() || !it->is_string() || it->get<std::string>().empty()) {
            Problem(groupName + "." + format, "unit-id", "needs a non-empty unit identifier");
            return {};
        }
        return it->get<std::string>();
    }
};

}  // namespace

AdsContent LoadAdsContent(const std::filesystem::path& contentDir) {
    AdsContent out;
    Reader r{out.report};
    std::string why;
    std::optional<std::string> text = ReadContentFile(contentDir, kAdsFile, &why);
    if (!text) {
        // Content without advertising (a test catalogue): the defaults serve, with no units.
        if (std::filesystem::exists(contentDir / kAdsFile)) r.Problem("", "read", why);
        return out;
    }
    std::optional<Json> parsed = ParseContentJson(*text, kAdsFile, out.report);
    if (!parsed) return out;
    const Json& doc = *parsed;
    if (!doc.is_object()) {
        r.Problem("", "parse", "must be an object");
        return out;
    }
    if (auto it = doc.find("isTestAD"); it == doc.end() || !it->is_boolean())
        r.Problem("isTestAD", "type", "must be true or false");
    else
        out.units.isTestAD = it->get<bool>();

    const Json units = doc.value("units", Json());
    if (!units.is_object()) {
        r.Problem("units", "type", "must be an object with test, production and productionRewarded");
    } else {
        const Json test = units.value("test", Json::object()),
                   prod = units.value("production", Json::object());
        AdUnitIds& u = out.units;
        u.testInterstitial = r.Unit(test, "units.test", "interstitial");
        u.testAppOpen = r.Unit(test, "units.test", "appOpen");
        u.testBanner = r.Unit(test, "units.test", "banner");
        u.testRewarded = r.Unit(test, "units.test", "rewarded");
        u.interstitial = r.Unit(prod, "units.production", "interstitial");
        u.appOpen = r.Unit(prod, "units.production", "appOpen");
        u.banner = r.Unit(prod, "units.production", "banner");
        u.rewarded = r.Unit(prod, "units.production", "rewarded");
        const std::pair<const std::string*, const char*> published[] = {
            {&u.testInterstitial, ads::kTestUnitInterstitial},
            {&u.testAppOpen, ads::kTestUnitAppOpen},
            {&u.testBanner, ads::kTestUnitBanner},
            {&u.testRewarded, ads::kTestUnitRewarded}};
        for (auto [id, expected] : published)
            if (!id->empty() && *id != expected)
                r.Problem("units.test", "test-unit",
                          "\"" + *id + "\" is not the SDK's test unit \"" + expected + "\"");
        const Json list = units.value("productionRewarded", Json());
        if (!list.is_array() || list.size() != kPurposes) {
            r.Problem("units.productionRewarded", "unit-id",
                      "needs three identifiers: scam card, free card pack, exchange");
        } else {
            for (size_t i = 0; i < list.size(); ++i) {
                if (!list[i].is_string() || list[i].get<std::string>().empty())
                    r.Problem("units.productionRewarded[" + std::to_string(i) + "]", "unit-id",
                              "needs a non-empty unit identifier");
                else
                    u.rewardedByPurpose.push_back(list[i].get<std::string>());
            }
        }
        std::set<std::string> seen;
        for (const std::string* id : {&u.testInterstitial, &u.testAppOpen, &u.testBanner, &u.testRewarded,
                                      &u.interstitial, &u.appOpen, &u.banner, &u.rewarded})
            if (!id->empty() && !seen.insert(*id).second)
                r.Problem("units", "unique-id", "\"" + *id + "\" is used twice");
        for (const std::string& id : u.rewardedByPurpose)
            if (!seen.insert(id).second)
                r.Problem("units.productionRewarded", "unique-id", "\"" + id + "\" is used twice");
    }

    if (auto it = doc.find("sdk"); it != doc.end()) {
        std::vector<std::string> problems;
        out.sdk = ads::AdSdkConfig::FromJson(nlohmann::ordered_json::parse(it->dump()), &problems);
        for (const std::string& p : problems) r.Problem("sdk", "sdk", p);
    }
    if (auto it = doc.find("analytics"); it != doc.end()) {
        if (!it->is_object()) {
            r.Problem("analytics", "type", "must be an object");
        } else {
            std::string spec = it->value("status", std::string("Available"));
            if (auto d = it->find("delay"); d != it->end()) {
                if (!d->is_number())
                    r.Problem("analytics.delay", "type", "must be a number of seconds");
                else
                    spec += ",delay=" + std::to_string(d->get<double>());
            }
            std::string why;
            if (!out.analytics.Apply(spec, &why)) r.Problem("analytics", "analytics", why);
        }
    }
    for (const auto& [key, value] : doc.items())
        if (key != "isTestAD" && key != "units" && key != "sdk" && key != "analytics")
            r.Problem(key, "unknown-key", "unknown key (isTestAD, units, sdk, analytics)");
    return out;
}

}  // namespace cs
