/*
 * Collects load problems in the order they were found and renders them as text. The list, the
 * joined text and the log output share one line format, which LoadProblem defines.
 */
#include "platform/data/load_report.h"

#include <algorithm>

#include "platform/core/log.h"

namespace cs {

// An empty location or rule drops out together with its separator, so no ": : " appears. A problem
// without a file shows "<memory>".
std::string LoadProblem::ToString() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!location.empty()) s += ": " + location;
    if (!rule.empty()) s += ": " + rule;
    return s + ": " + message;
}

std::string ObjectLocation(const std::string& objectPath, const std::string& component,
                           const std::string& field) {
    std::string s = objectPath;
    if (component.empty() && field.empty()) return s;
    if (!s.empty()) s += ": ";
    s += component;
    // "Button" and "onClick" give "Button.onClick"; with no component the dot goes too, as in
    // "/Canvas: onClick".
    if (!field.empty()) s += (component.empty() ? "" : ".") + field;
    return s;
}

// Appends copies after the existing problems and keeps duplicates; `other` is left as it was.
void LoadReport::Merge(const LoadReport& other) {
    problems_.insert(problems_.end(), other.problems_.begin(), other.problems_.end());
}

bool LoadReport::HasRule(const std::string& rule) const {
    return std::any_of(problems_.begin(), problems_.end(),
                       [&](const LoadProblem& p) { return p.rule == rule; });
}

std::vector<std::string> LoadReport::Lines() const {
    std::vector<std::string> out;
    out.reserve(problems_.size());
    for (const LoadProblem& p : problems_) out.push_back(p.ToString());
    return out;
}

std::string LoadReport::ToString() const {
    std::string s;
    for (const LoadProblem& p : problems_) s += p.ToString() + "\n";
    return s;
}

void LoadReport::LogErrors() const {
    for (const LoadProblem& p : problems_) Log::Error(p.ToString());
}

}  // namespace cs
