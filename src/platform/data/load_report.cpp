#include "platform/data/load_report.h"

#include "platform/core/log.h"
#include "platform/data/json.h"

namespace cs {

bool ParseContentJson(const std::string& text, Json& out, std::string* error) {
    try {
        out = Json::parse(text, nullptr, true, /*ignore_comments=*/true);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

std::string LoadProblem::ToString() const {
    std::string s = file.empty() ? std::string("<memory>") : file;
    if (!objectPath.empty()) s += ": " + objectPath;
    if (!component.empty() || !field.empty()) {
        s += ": ";
        s += component;
        if (!field.empty()) s += (component.empty() ? "" : ".") + field;
    }
    return s + ": " + reason;
}

std::string LoadReport::ToString() const {
    std::string s;
    for (auto& p : problems_) s += p.ToString() + "\n";
    return s;
}

void LoadReport::LogErrors() const {
    for (auto& p : problems_) Log::Error(p.ToString());
}

}  // namespace cs
