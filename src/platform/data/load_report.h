#pragma once
// The one problem type of every content loader (catalogue, scenes, templates, graphs, animation
// controllers): which file, where in it, which rule was broken and what was found.
#include <string>
#include <vector>

namespace cs {

struct LoadProblem {
    std::string file;  // relative to the content folder, e.g. "scenes/UiTest.json"
    std::string
        location;  // where in the file ("/Canvas/Panel: Button.onClick", "[3] id 5"); empty: the whole file
    std::string rule;  // short tag, e.g. "parse", "unknown-field", "unique-id"
    std::string message;

    // "scenes/UiTest.json: /Canvas/Panel: Button.onClick: unknown-field: unknown field \"x\""
    std::string ToString() const;
};

// The location of a problem in an object tree: "/Canvas/Panel: Button.onClick" (any part may be empty).
std::string ObjectLocation(const std::string& objectPath, const std::string& component,
                           const std::string& field);

class LoadReport {
  public:
    // Adds one problem.
    void Add(LoadProblem p) { problems_.push_back(std::move(p)); }
    // Adds one problem from its parts.
    void Add(std::string file, std::string location, std::string rule, std::string message) {
        problems_.push_back({std::move(file), std::move(location), std::move(rule), std::move(message)});
    }
    // Appends every problem of `other`.
    void Merge(const LoadReport& other);
    // Whether no problem was found.
    bool ok() const { return problems_.empty(); }
    // Every problem, in the order found.
    const std::vector<LoadProblem>& problems() const { return problems_; }
    // How many problems were found.
    size_t size() const { return problems_.size(); }
    // Whether any problem has the rule tag `rule`.
    bool HasRule(const std::string& rule) const;
    // One line per problem.
    std::vector<std::string> Lines() const;
    // Every problem, one line each.
    std::string ToString() const;
    // Writes every problem to the error log.
    void LogErrors() const;

  private:
    std::vector<LoadProblem> problems_;
};

}  // namespace cs
