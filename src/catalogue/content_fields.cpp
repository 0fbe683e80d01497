/*
 * Reads a JSON object one key at a time, turning a value of the wrong type into a report entry and
 * a fallback instead of an exception. The typed readers and Raw go through Take, which records the
 * key as known before looking it up; Finish then reports the object's keys that were not asked
 * for. Finish therefore has to come after the last reader, or keys read later would be called
 * unknown.
 */
#include "catalogue/content_fields.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace cs {

ContentFields::ContentFields(const Json& object, LoadReport& report, std::string file, std::string label,
                             std::string prefix)
    : j_(object),
      report_(report),
      file_(std::move(file)),
      label_(std::move(label)),
      prefix_(std::move(prefix)) {}

void ContentFields::Report(const std::string& rule, const std::string& message) {
    report_.Add(file_, label_, rule, message);
}

const Json* ContentFields::Take(const std::string& key, bool required) {
    known_.insert(key);
    const auto it = j_.find(key);
    if (it == j_.end()) {
        if (required) Report("missing-field", Name(key) + " is required");
        return nullptr;
    }
    // Points into the caller's object, which is held by reference, so it is valid only while that
    // object lives unchanged.
    return &*it;
}

std::optional<int> ContentFields::Int(const std::string& key, bool required) {
    const Json* v = Take(key, required);
    if (!v) return std::nullopt;
    const std::optional<int> n = JsonInt(*v);
    if (!n) Report("field-type", Name(key) + " must be a whole number in the int range");
    return n;
}

int ContentFields::Int(const std::string& key, int fallback) {
    return Int(key, false).value_or(fallback);
}

float ContentFields::Float(const std::string& key, float fallback) {
    const Json* v = Take(key, false);
    if (!v) return fallback;
    if (!v->is_number()) {
        Report("field-type", Name(key) + " must be a number");
        return fallback;
    }
    const float f = v->get<float>();
    // A number such as 1e39 is a finite double but exceeds the float range and turns into infinity
    // here.
    if (!std::isfinite(f)) {
        Report("field-type", Name(key) + " is too large");
        return fallback;
    }
    return f;
}

bool ContentFields::Bool(const std::string& key, bool fallback) {
    const Json* v = Take(key, false);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Report("field-type", Name(key) + " must be true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string ContentFields::String(const std::string& key, bool required) {
    const Json* v = Take(key, required);
    if (!v) return {};
    if (!v->is_string()) {
        Report("field-type", Name(key) + " must be a string");
        return {};
    }
    std::string s = v->get<std::string>();
    // Take has already reported an absent key, so this adds a report only for a string that is
    // present but empty.
    if (required && s.empty()) Report("missing-field", Name(key) + " must not be empty");
    return s;
}

const Json* ContentFields::Raw(const std::string& key) {
    return Take(key, false);
}

void ContentFields::Finish() {
    for (const auto& [key, value] : j_.items())
        if (!known_.count(key)) Report("unknown-field", "unknown field " + Name(key));
}

}  // namespace cs
