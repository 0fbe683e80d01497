/*
 * Turns the advertising JSON into an AdsContent and gathers the problems found on the way in its
 * report. LoadAdsContent reads and parses the text, then AdsTable reads the object, passing nested
 * parts to UnitsTable, GroupTable and AnalyticsTable and the simulated SDK's part to AdSdkConfig.
 * Each table is a function-local static, built on first use, and AdsRecords lists the schemas of
 * those same tables, so a changed field shows in both loading and the field reference.
 */
#include "ads/ad_configuration.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/ads/ad_types.h"
#include "platform/data/json.h"
#include "platform/data/record_table.h"

namespace cs {
namespace {

// Position in productionRewarded is the purpose, the same 0 to 2 that ADMob::ShowRewardedAd takes.
constexpr int kPurposes = 3;

struct UnitGroup {
    std::string interstitial, appOpen, banner, rewarded;
};

struct UnitsDoc {
    UnitGroup test, production;
    std::vector<std::string> productionRewarded;
};

// Names only the first blank entry, counted from zero: {"a", "", ""} gives "identifier 1 is
// empty". An empty result means that no entry is blank.
std::string EmptyUnit(const std::vector<std::string>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i].empty()) return "identifier " + std::to_string(i) + " is empty";
    return {};
}

const RecordTable<UnitGroup>& GroupTable() {
    static const RecordTable<UnitGroup> t = [] {
        RecordTable<UnitGroup> t("ad unit identifiers",
                                 "The advertising file's `units.test` and `units.production`: one unit "
                                 "identifier per format. The test ones are the SDK's published test units.");
        // The pairs must share one type for the braced list to be looped over, so a further format
        // has to be a std::string member too.
        for (auto [key, member] :
             {std::pair{"interstitial", &UnitGroup::interstitial}, std::pair{"appOpen", &UnitGroup::appOpen},
              std::pair{"banner", &UnitGroup::banner}, std::pair{"rewarded", &UnitGroup::rewarded}})
            t.Field(key, member).Required().NonEmpty();
        return t;
    }();
    return t;
}

const RecordTable<UnitsDoc>& UnitsTable() {
    static const RecordTable<UnitsDoc> t = [] {
        RecordTable<UnitsDoc> t("ad units", "The advertising file's `units`.");
        t.Field("test", &UnitsDoc::test, RecordValue(GroupTable()))
            .Required()
            .Doc("used while isTestAD is true");
        t.Field("production", &UnitsDoc::production, RecordValue(GroupTable())).Required();
        t.Field("productionRewarded", &UnitsDoc::productionRewarded, ListOf(CodecValue<std::string>()))
            .Required()
            .Rule("unit-id", "three: scam card, free card pack, exchange",
                  [](const std::vector<std::string>& ids) {
                      // Length is tested first, so a list of two gets the message about needing
                      // three even if one of them is blank.
                      return ids.size() == kPurposes
                                 ? EmptyUnit(ids)
                                 : "needs three identifiers: scam card, free card pack, exchange";
                  })
            .Doc("one production rewarded identifier per purpose");
        t.Check([](UnitsDoc& u, const RecordScope& at) {
            const std::pair<const std::string*, const char*> published[] = {
                {&u.test.interstitial, ads::kTestUnitInterstitial},
                {&u.test.appOpen, ads::kTestUnitAppOpen},
                {&u.test.banner, ads::kTestUnitBanner},
                {&u.test.rewarded, ads::kTestUnitRewarded}};
            // A blank test id is passed over here because NonEmpty in GroupTable covers it;
            // comparing it too would report one mistake twice.
            for (auto [id, expected] : published)
                if (!id->empty() && *id != expected)
                    at.Problem("test", "test-unit",
                               "\"" + *id + "\" is not the SDK's test unit \"" + expected + "\"");
            // One set spans both groups and the rewarded list, so a production banner equal to the
            // test banner is caught. The insert fails for an id already present, which makes the
            // later use the one that is reported.
            std::set<std::string> seen;
            for (const std::string* id : {&u.test.interstitial, &u.test.appOpen, &u.test.banner,
                                          &u.test.rewarded, &u.production.interstitial, &u.production.appOpen,
                                          &u.production.banner, &u.production.rewarded})
                if (!id->empty() && !seen.insert(*id).second)
                    at.Problem("", "unique-id", "\"" + *id + "\" is used twice");
            // Repeats within the list are caught as well: with {"a", "b", "a"}, ids used nowhere
            // else, the third insert fails and gives one problem.
            for (const std::string& id : u.productionRewarded)
                if (!seen.insert(id).second)
                    at.Problem("productionRewarded", "unique-id", "\"" + id + "\" is used twice");
        });
        return t;
    }();
    return t;
}

const RecordTable<analytics::AnalyticsConfig>& AnalyticsTable() {
    static const RecordTable<analytics::AnalyticsConfig> t = [] {
        RecordTable<analytics::AnalyticsConfig> t("analytics stand-in",
                                                  "The advertising file's `analytics`: "
                                                  "what the analytics start-up answers.");
        // Custom because the text goes through AnalyticsConfig::Apply, the same call that takes
        // the command line's override. A bare JSON number is refused before that, so a status
        // given by number has to be written as a string.
        t.Custom(
            "status", "dependency status name or number",
            [](const Json& j, analytics::AnalyticsConfig& c, const RecordScope& at,
               const std::string& field) {
                if (!j.is_string()) return at.Problem(field, "field-type", Expected("a string", j));
                std::string why;
                if (!c.Apply(j.get<std::string>(), &why)) at.Problem(field, "field-value", why);
            },
            "default Available");
        t.Field("delay", &analytics::AnalyticsConfig::delay).AtLeast(0).Doc("seconds of real time");
        return t;
    }();
    return t;
}

const RecordTable<AdsContent>& AdsTable() {
    static const RecordTable<AdsContent> t = [] {
        RecordTable<AdsContent> t("ads file",
                                  std::string("`content/") + kAdsFile +
                                      "`: the ad manager's unit identifiers, the simulated SDK and "
                                      "the analytics stand-in. Content without it has no units.");
        // An accessor rather than a plain member pointer, because the flag sits one level down, in
        // AdsContent's units.
        t.Accessor<bool>(
             "isTestAD", [](AdsContent& c) -> bool& { return c.units.isTestAD; }, CodecValue<bool>())
            .Required()
            .Doc("use the test units");
        t.Custom(
            "units", "ad units",
            [](const Json& j, AdsContent& c, const RecordScope& at, const std::string& field) {
                UnitsDoc u;
                UnitsTable().Read(j, u, at.Member(field));
                c.units.testInterstitial = u.test.interstitial;
                c.units.testAppOpen = u.test.appOpen;
                c.units.testBanner = u.test.banner;
                c.units.testRewarded = u.test.rewarded;
                c.units.interstitial = u.production.interstitial;
                c.units.appOpen = u.production.appOpen;
                c.units.banner = u.production.banner;
                c.units.rewarded = u.production.rewarded;
                // Appends in file order, which carries the purpose. The target list has to start
                // empty, as it does in the fresh AdsContent that LoadAdsContent passes.
                for (const std::string& id : u.productionRewarded)
                    if (!id.empty()) c.units.rewardedByPurpose.push_back(id);
            },
            "", true);
        t.Custom(
            "sdk", "ad sdk",
            [](const Json& j, AdsContent& c, const RecordScope& at, const std::string& field) {
                c.sdk = ads::AdSdkConfig::FromJson(j, at.Member(field));
            },
            "the simulated SDK");
        t.Field("analytics", &AdsContent::analytics, RecordValue(AnalyticsTable()));
        return t;
    }();
    return t;
}

}  // namespace

// The pointers lead into static tables, so they stay valid after the returned vector is gone.
std::vector<const RecordSchema*> AdsRecords() {
    std::vector<const RecordSchema*> out = {&AdsTable().schema(), &UnitsTable().schema(),
                                            &GroupTable().schema(), &AnalyticsTable().schema()};
    for (const RecordSchema* s : ads::AdSdkRecords()) out.push_back(s);
    return out;
}

AdsContent LoadAdsContent(const std::filesystem::path& contentDir) {
    AdsContent out;
    std::string why;
    std::optional<std::string> text = ReadContentFile(contentDir, kAdsFile, &why);
    // A missing file and an unreadable one both arrive here as no text; the exists test tells them
    // apart, and only the unreadable one is reported.
    if (!text) {
        // Content without advertising (a test catalogue): the defaults serve, with no units.
        if (std::filesystem::exists(contentDir / kAdsFile)) out.report.Add(kAdsFile, "", "read", why);
        return out;
    }
    std::optional<Json> parsed = ParseContentJson(*text, kAdsFile, out.report);
    if (!parsed) return out;
    // Problems go to a separate report while the table fills `out`, whose own report is a member
    // of that record; merging afterwards keeps whatever parsing had already added.
    LoadReport report;
    AdsTable().Read(*parsed, out, RecordScope(report, kAdsFile));
    out.report.Merge(report);
    return out;
}

}  // namespace cs
