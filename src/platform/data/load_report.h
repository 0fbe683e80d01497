#pragma once
// Every problem found while loading a scene or template, with where it was found.
#include <string>
#include <vector>

namespace cs {

struct LoadProblem {
    std::string file;        // content file, e.g. "scenes/UiTest.json"
    std::string objectPath;  // "/Canvas/Panel" in a scene, "Panel" inside a template ("." its root)
    std::string component;   // component type, empty for the object itself
    std::string field;       // field name, empty when the problem is not about one field
    std::string reason;

    // "scenes/UiTest.json: /Canvas/Panel: Button.onClick: reason"
    std::string ToString() const;
};

class LoadReport {
public:
    void Add(LoadProblem p) { problems_.push_back(std::move(p)); }
    bool ok() const { return problems_.empty(); }
    const std::vector<LoadProblem>& problems() const { return problems_; }
    size_t size() const { return problems_.size(); }
    // One line per problem.
    std::string ToString() const;
    // Writes every problem to the error log.
    void LogErrors() const;

private:
    std::vector<LoadProblem> problems_;
};

}  // namespace cs
