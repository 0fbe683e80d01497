#include "platform/ads/ad_behaviour.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/number_text.h"

namespace cs::ads {
namespace {

bool Number(const std::string& s, double& out) {
    const std::optional<double> v = ParseFiniteNumber(s);
    if (v) out = *v;
    return v.has_value();
}

bool Flag(const std::string& s, bool& out) {
    if (s == "1" || s == "true" || s == "on") return out = true, true;
    if (s == "0" || s == "false" || s == "off") return out = false, true;
    return false;
}

std::string Text(const nlohmann::ordered_json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
    if (v.is_number()) {
        return fmt::format("{}", v.get<double>());  // the shortest text that reads back the same
    }
    return v.dump();
}

}  // namespace

bool AdBehaviour::Set(std::string_view key, const std::string& value, std::string* why) {
    auto fail = [&](const std::string& r) {
        if (why) *why = r;
        return false;
    };
    if (key == "currency") {
        if (value.size() != 3) return fail("currency must be a three-letter code, not \"" + value + "\"");
        currency = value;
        return true;
    }
    double v = 0;
    if (!Number(value, v)) return fail(std::string(key) + " must be a number, not \"" + value + "\"");
    auto chance = [&](double& field) {
        if (v < 0 || v > 1) return fail(std::string(key) + " is a chance between 0 and 1, not " + value);
        field = v;
        return true;
    };
    auto seconds = [&](double& field) {
        if (v < 0) return fail(std::string(key) + " is a number of seconds, not " + value);
        field = v;
        return true;
    };
    if (key == "fill") return chance(fill);
    if (key == "failOpen") return chance(failOpen);
    if (key == "watchToEnd") return chance(watchToEnd);
    if (key == "latency") return seconds(latency);
    if (key == "expiry") return seconds(expiry);
    if (key == "duration") return seconds(duration);
    if (key == "closeAfter") return seconds(closeAfter);
    if (key == "paid") {
        if (v < 0 || v != std::floor(v)) return fail("paid is a whole number of micros, not " + value);
        paid = static_cast<std::int64_t>(v);
        return true;
    }
    return fail("unknown key \"" + std::string(key) +
                "\" (fill, latency, expiry, failOpen, watchToEnd, duration, closeAfter, paid, currency)");
}

AdSdkConfig::AdSdkConfig() {
    // A rewarded ad may be closed before its end; the others keep the player to the end.
    formats[int(AdFormat::Rewarded)].closeAfter = 2.0;
    formats[int(AdFormat::AppOpen)].duration = 3.0;
    formats[int(AdFormat::AppOpen)].closeAfter = 3.0;
    formats[int(AdFormat::Banner)].paid = 200;
}

AdBehaviour AdSdkConfig::For(AdFormat format, const std::string& unitId) const {
    AdBehaviour b = formats[static_cast<int>(format)];
    if (auto it = units.find(unitId); it != units.end())
        for (const auto& [k, v] : it->second) b.Set(k, v, nullptr);  // checked when stored
    return b;
}

bool AdSdkConfig::Set(std::string_view path, const std::string& value, std::string* why) {
    if (path == "pause") return Flag(value, pauseGame) || (why && (*why = "pause is 0 or 1", false));
    if (path == "autoClose") return Flag(value, autoClose) || (why && (*why = "autoClose is 0 or 1", false));
    if (path == "initLatency") {
        AdBehaviour probe;
        if (!probe.Set("latency", value, why)) return false;
        initLatency = probe.latency;
        return true;
    }
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        AdSdkConfig copy = *this;
        for (auto& f : copy.formats)
            if (!f.Set(path, value, why)) return false;
        for (auto& [unit, keys] : copy.units) {
            std::erase_if(keys, [&](const auto& kv) { return kv.first == path; });
        }
        *this = std::move(copy);
        return true;
    }
    const std::string_view scope = path.substr(0, dot), key = path.substr(dot + 1);
    if (auto f = ParseFormat(scope)) return formats[static_cast<int>(*f)].Set(key, value, why);
    AdBehaviour probe;
    if (!probe.Set(key, value, why)) return false;
    auto& keys = units[std::string(scope)];
    std::erase_if(keys, [&](const auto& kv) { return kv.first == key; });
    keys.emplace_back(std::string(key), value);
    return true;
}

bool AdSdkConfig::ApplyOverrides(std::string_view list, std::string* why,
                                 const std::vector<std::string>& knownUnits) {
    AdSdkConfig copy = *this;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(start, end - start);
        start = end + 1;
        if (item.empty()) {
            if (end == list.size()) break;
            continue;
        }
        const size_t eq = item.find('=');
        if (eq == std::string_view::npos || eq == 0) {
            if (why) *why = "\"" + std::string(item) + "\" is not KEY=VALUE";
            return false;
        }
        const std::string_view path = item.substr(0, eq);
        if (const size_t dot = path.rfind('.'); dot != std::string_view::npos) {
            const std::string scope(path.substr(0, dot));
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

AdSdkConfig AdSdkConfig::FromJson(const nlohmann::ordered_json& sdk, std::vector<std::string>* problems) {
    AdSdkConfig c;
    auto problem = [&](const std::string& where, const std::string& why) {
        if (problems) problems->push_back(where + ": " + why);
    };
    if (!sdk.is_object()) {
        problem("sdk", "must be an object");
        return c;
    }
    // Defaults first, so a format's or a unit's own keys win wherever they are written.
    if (auto d = sdk.find("defaults"); d != sdk.end()) {
        if (!d->is_object())
            problem("defaults", "must be an object");
        else
            for (const auto& [key, v] : d->items()) {
                std::string why;
                if (!c.Set(key, Text(v), &why)) problem("defaults." + key, why);
            }
    }
    for (const auto& [name, value] : sdk.items()) {
        std::string why;
        if (name == "defaults") continue;
        if (name == "formats" || name == "units") {
            if (!value.is_object()) {
                problem(name, "must be an object");
                continue;
            }
            for (const auto& [scope, keys] : value.items()) {
                if (name == "formats" && !ParseFormat(scope)) {
                    problem("formats." + scope, "unknown format (interstitial, appOpen, rewarded, banner)");
                    continue;
                }
                if (!keys.is_object()) {
                    problem(name + "." + scope, "must be an object");
                    continue;
                }
                for (const auto& [key, v] : keys.items())
                    if (!c.Set(scope + "." + key, Text(v), &why))
                        problem(name + "." + scope + "." + key, why);
            }
        } else if (!c.Set(name, Text(value), &why)) {
            problem(name, why);
        }
    }
    return c;
}

}  // namespace cs::ads
