/*
 * Reads and changes the simulated SDK's settings through two field tables, one for a single
 * behaviour and one for the SDK as a whole. Behaviour keys from JSON and from command-line text
 * both pass through SetKey, so they meet the same limits. Format values are stored directly in
 * `formats`, while unit values are kept as text and replayed over their format by
 * AdSdkConfig::For. A list of overrides is applied to a copy, which replaces the configuration
 * only once every item has been accepted.
 */
#include "platform/ads/ad_behaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/number_text.h"
#include "platform/data/record_table.h"

namespace cs::ads {
namespace {

// The comma form assigns `out` and then returns true, so "off" gives a true result with `out`
// false. Matching is case-sensitive; other text returns false and leaves `out` as it was.
bool Flag(const std::string& s, bool& out) {
    if (s == "1" || s == "true" || s == "on") return out = true, true;
    if (s == "0" || s == "false" || s == "off") return out = false, true;
    return false;
}

// Turns a checked JSON value into the text form AdBehaviour::Set takes, so unit keys from the file
// and from the command line are stored alike. A string loses its quotes, and 1.5 becomes "1.5".
std::string Text(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number()) {
        return fmt::format("{}", v.get<double>());  // the shortest text that reads back the same
    }
    return v.dump();
}

// Built on the first call and kept for the rest of the run, so references to the table and its
// schema stay valid.
const RecordTable<AdBehaviour>& BehaviourTable() {
    static const RecordTable<AdBehaviour> t = [] {
        RecordTable<AdBehaviour> t(
            "ad behaviour",
            "The simulated SDK's behaviour: the keys of the advertising file's "
            "`sdk.defaults`, of each `sdk.formats.<format>` and `sdk.units.<unit id>`, "
            "and of `--ads KEY=VALUE`.");
        t.Field("fill", &AdBehaviour::fill).AtLeast(0).AtMost(1).Doc("chance that a load finds an ad");
        t.Field("latency", &AdBehaviour::latency).AtLeast(0).Doc("seconds before a load answers");
        t.Field("expiry", &AdBehaviour::expiry)
            .AtLeast(0)
            .Doc("seconds a loaded ad stays showable (0: forever)");
        t.Field("failOpen", &AdBehaviour::failOpen)
            .AtLeast(0)
            .AtMost(1)
            .Doc("chance a showing fails to open");
        t.Field("watchToEnd", &AdBehaviour::watchToEnd)
            .AtLeast(0)
            .AtMost(1)
            .Doc("chance the player watches a rewarded ad to its end when ads close by themselves");
        t.Field("duration", &AdBehaviour::duration).AtLeast(0).Doc("seconds of the ad's countdown");
        t.Field("closeAfter", &AdBehaviour::closeAfter)
            .AtLeast(0)
            .Doc("seconds before the close button appears");
        t.Field("paid", &AdBehaviour::paid).AtLeast(0).Doc("micros paid per impression");
        t.Field("currency", &AdBehaviour::currency)
            .Rule("field-value", "three letters",
                  [](const std::string& c) {
                      return c.size() == 3 ? std::string() : "must be a three-letter code";
                  })
            .Doc("of what is paid");
        t.Note(
            "The defaults differ by format: a rewarded ad may be closed after 2 s, an app-open ad lasts 3 s, "
            "a banner pays 200.");
        return t;
    }();
    return t;
}

// One key of a behaviour, read with the behaviour's table.
bool SetKey(AdBehaviour& b, const std::string& key, const Json& value, const RecordScope& at) {
    // The table reads whole objects, so a lone key is wrapped in an object with one member.
    Json one = Json::object();
    one[key] = value;
    return BehaviourTable().Read(one, b, at);
}

// The keys of an object, each checked on a copy of `probe`; those that pass are kept in file order.
std::vector<std::pair<std::string, Json>> GoodKeys(const Json& j, const RecordScope& at,
                                                   const std::string& field) {
    std::vector<std::pair<std::string, Json>> out;
    // Reports the problem, then returns the still empty list, so the callers' loops do nothing.
    if (!j.is_object()) return at.Problem(field, "field-type", Expected("an object", j)), out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // A fresh probe for each key keeps one key's result from affecting the next, and the real
        // configuration is not touched by a refused value.
        AdBehaviour probe;
        if (SetKey(probe, it.key(), *it, at.Member(field))) out.emplace_back(it.key(), *it);
    }
    return out;
}

const RecordTable<AdSdkConfig>& SdkTable() {
    static const RecordTable<AdSdkConfig> t = [] {
        RecordTable<AdSdkConfig> t("ad sdk",
                                   "The advertising file's `sdk`: the simulated SDK. `--ads` changes it "
                                   "further.");
        // Defaults first, so a format's or a unit's own keys win wherever they are written.
        t.Custom(
            "defaults", "ad behaviour keys",
            [](const Json& j, AdSdkConfig& c, const RecordScope& at, const std::string& field) {
                // The keys were already checked on a probe, so a bad one is reported once and not
                // once per format.
                for (const auto& [key, v] : GoodKeys(j, at, field))
                    for (AdBehaviour& f : c.formats) SetKey(f, key, v, at);
            },
            "every format");
        t.Custom(
            "formats", "object of format: ad behaviour keys",
            [](const Json& j, AdSdkConfig& c, const RecordScope& at, const std::string& field) {
                if (!j.is_object()) return at.Problem(field, "field-type", Expected("an object", j));
                for (auto it = j.begin(); it != j.end(); ++it) {
                    const auto format = ParseFormat(it.key());
                    if (!format) {
                        at.Member(field).Problem(it.key(), "field-value",
                                                 "unknown format (interstitial, appOpen, rewarded, banner)");
                        // Only this entry is dropped; the formats after it are still read.
                        continue;
                    }
                    for (const auto& [key, v] : GoodKeys(*it, at.Member(field), it.key()))
                        SetKey(c.formats[static_cast<int>(*format)], key, v, at);
                }
            },
            "interstitial, appOpen, rewarded, banner");
        t.Custom(
            "units", "object of unit id: ad behaviour keys",
            [](const Json& j, AdSdkConfig& c, const RecordScope& at, const std::string& field) {
                if (!j.is_object()) return at.Problem(field, "field-type", Expected("an object", j));
                // The entry in `units` is made inside the inner loop, so a unit with no accepted
                // key gets none.
                for (auto it = j.begin(); it != j.end(); ++it)
                    for (const auto& [key, v] : GoodKeys(*it, at.Member(field), it.key()))
                        c.units[it.key()].emplace_back(key, Text(v));
            },
            "applied over the unit's format");
        t.Field("pause", &AdSdkConfig::pauseGame).Doc("scaled time stops while a full-screen ad shows");
        t.Field("autoClose", &AdSdkConfig::autoClose)
            .Doc("full-screen ads close by themselves after the watch time");
        t.Field("initLatency", &AdSdkConfig::initLatency).AtLeast(0).Doc("seconds the SDK takes to start");
        return t;
    }();
    return t;
}

}  // namespace

bool AdBehaviour::Set(std::string_view key, const std::string& value, std::string* why) {
    // Text as the command line gives it: a number, or a word (the currency).
    Json v = value;
    // The currency stays a string; any other key must hold a finite number. An unknown key with a
    // numeric value passes this test and is refused by the table below.
    if (key != "currency") {
        const std::optional<double> n = ParseFiniteNumber(value);
        if (!n) {
            if (why) *why = std::string(key) + " must be a number, not \"" + value + "\"";
            return false;
        }
        // Whole numbers become JSON integers, which suits the integer field `paid`: "200" is
        // passed as 200, "0.5" as a double. Below 9e15 a double holds whole numbers exactly and
        // the cast cannot overflow.
        v = *n == std::floor(*n) && std::abs(*n) < 9e15 ? Json(static_cast<std::int64_t>(*n)) : Json(*n);
    }
    LoadReport report;
    // Works on a copy, so a refused value leaves this behaviour unchanged.
    AdBehaviour copy = *this;
    if (!SetKey(copy, std::string(key), v, RecordScope(report, ""))) {
        // Relies on a refused read having added at least one problem to the report.
        if (why) *why = report.problems().front().message;
        return false;
    }
    *this = std::move(copy);
    return true;
}

AdSdkConfig::AdSdkConfig() {
    // A rewarded ad may be closed before its end; the others keep the player to the end.
    formats[int(AdFormat::Rewarded)].closeAfter = 2.0;
    // Both values are needed: with the duration alone, closeAfter would keep its default of 5 and
    // the close button would come 2 s after the countdown ended.
    formats[int(AdFormat::AppOpen)].duration = 3.0;
    formats[int(AdFormat::AppOpen)].closeAfter = 3.0;
    formats[int(AdFormat::Banner)].paid = 200;
}

// Returns a copy with the unit's keys set in stored order. If rewarded has closeAfter 2 and the
// unit stores "4", the result has 4, while keys the unit does not name follow the format.
AdBehaviour AdSdkConfig::For(AdFormat format, const std::string& unitId) const {
    AdBehaviour b = formats[static_cast<int>(format)];
    if (auto it = units.find(unitId); it != units.end())
        for (const auto& [k, v] : it->second) b.Set(k, v, nullptr);  // checked when stored
    return b;
}

bool AdSdkConfig::Set(std::string_view path, const std::string& value, std::string* why) {
    // With `why` given, the comma stores the message and yields false; with null the expression is
    // false as well.
    if (path == "pause") return Flag(value, pauseGame) || (why && (*why = "pause is 0 or 1", false));
    if (path == "autoClose") return Flag(value, autoClose) || (why && (*why = "autoClose is 0 or 1", false));
    if (path == "initLatency") {
        // Borrows the check of `latency`, a finite number of at least 0, so a refusal's message
        // speaks of latency.
        AdBehaviour probe;
        if (!probe.Set("latency", value, why)) return false;
        initLatency = probe.latency;
        return true;
    }
    // Splits at the last dot, because a unit identifier may contain dots itself: "a.b.fill" is the
    // key "fill" of the unit "a.b".
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        // A key without a scope goes to every format, on a copy so that a refusal changes none of
        // them.
        AdSdkConfig copy = *this;
        for (auto& f : copy.formats)
            if (!f.Set(path, value, why)) return false;
        // Units lose their own value for this key, or it would still win in For: after "fill=1", a
        // unit that stored fill "0.2" gets 1 from its format.
        for (auto& [unit, keys] : copy.units) {
            std::erase_if(keys, [&](const auto& kv) { return kv.first == path; });
        }
        *this = std::move(copy);
        return true;
    }
    const std::string_view scope = path.substr(0, dot), key = path.substr(dot + 1);
    // Formats are tried first, so a unit identifier equal to a format's name cannot be reached
    // here.
    if (auto f = ParseFormat(scope)) return formats[static_cast<int>(*f)].Set(key, value, why);
    // Unit values are stored as text, so this probe is where they are checked. It comes before
    // `units[...]`, which would otherwise create an entry for a refused key.
    AdBehaviour probe;
    if (!probe.Set(key, value, why)) return false;
    auto& keys = units[std::string(scope)];
    // Removing the earlier value keeps one entry per key and moves the new one to the end.
    std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
    keys.emplace_back(std::string(key), value);
    return true;
}

bool AdSdkConfig::ApplyOverrides(std::string_view list, std::string* why,
                                 const std::vector<std::string>& knownUnits) {
    // Items apply in order, so later ones win: "rewarded.fill=1,fill=0" leaves rewarded at 0, and
    // the reverse order leaves it at 1.
    AdSdkConfig copy = *this;
    size_t start = 0;
    // The `<=` lets an empty list or a trailing comma make one last pass with an empty item, which
    // ends the loop. Empty items between commas are skipped.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(start, end - start);
        start = end + 1;
        if (item.empty()) {
            if (end == list.size()) break;
            continue;
        }
        // Splits at the first '=', so the value may contain more of them. An empty key is refused
        // here; an empty value is left for Set to judge.
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            if (why) *why = "\"" + std::string(item) + "\" is not KEY=VALUE";
            return false;
        }
        const std::string_view path = item.substr(0, eq);
        if (const size_t dot = path.rfind('.'); dot != std::string_view::npos) {
            const std::string scope(path.substr(0, dot));
            // Set itself takes any scope that is not a format as a unit, so unknown units are
            // refused only here.
            if (!ParseFormat(scope) &&
                std::find(knownUnits.begin(), knownUnits.end(), scope) == knownUnits.end()) {
                if (why)
                    *why = fmt::format(
                        "{}: \"{}\" is neither an ad format (interstitial, appOpen, rewarded, "
                        "banner) nor a unit of the advertising file",
                        path, scope);
                return false;
            }
        }
        std::string reason;
        if (!copy.Set(path, std::string(item.substr(eq + 1)), &reason)) {
            if (why) *why = std::string(item.substr(0, eq)) + ": " + reason;
            return false;
        }
    }
    *this = std::move(copy);
    return true;
}

// Starts from the constructor's defaults, so keys missing from the file keep them. The result of
// Read is not used: problems reach the caller through the report.
AdSdkConfig AdSdkConfig::FromJson(const Json& sdk, const RecordScope& at) {
    AdSdkConfig c;
    SdkTable().Read(sdk, c, at);
    return c;
}

// The pointers lead into the static tables above; they stay valid after the call and the caller
// does not own them.
std::vector<const RecordSchema*> AdSdkRecords() {
    return {&SdkTable().schema(), &BehaviourTable().schema()};
}

}  // namespace cs::ads
