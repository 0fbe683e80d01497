/*
 * Collects content violations in the order they are added and turns each into one line of text.
 */
#include "catalogue/validation_report.h"

#include <algorithm>

namespace cs {

std::string ContentIssue::Line() const {
    std::string out = file + ": ";
    // An issue about the whole file drops this segment together with its separator, giving "file:
    // rule: message".
    if (!record.empty()) out += record + ": ";
    out += rule + ": " + message;
    return out;
}

void ValidationReport::Add(std::string file, std::string record, std::string rule, std::string message) {
    issues.push_back({std::move(file), std::move(record), std::move(rule), std::move(message)});
}

// Appends after the issues already held, keeping their order and any duplicates.
void ValidationReport::Merge(const ValidationReport& other) {
    issues.insert(issues.end(), other.issues.begin(), other.issues.end());
}

std::vector<std::string> ValidationReport::Lines() const {
    std::vector<std::string> out;
    out.reserve(issues.size());
    for (const ContentIssue& i : issues) out.push_back(i.Line());
    return out;
}

// The tag must match exactly; messages and records are not searched.
bool ValidationReport::HasRule(const std::string& rule) const {
    return std::any_of(issues.begin(), issues.end(), [&](const ContentIssue& i) { return i.rule == rule; });
}

}  // namespace cs
