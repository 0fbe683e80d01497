#pragma once
// Violations found in the content: one line per violation naming the file, the record and the rule.
#include <string>
#include <vector>

namespace cs {

struct ContentIssue {
    std::string file;    // relative to the content folder, e.g. "catalogue/effects.json"
    std::string record;  // "[3] id 5" (zero-based position in the file); empty for the file as a whole
    std::string rule;    // short tag, e.g. "unique-id", "parse"
    std::string message;

    // "catalogue/effects.json: [3] id 5: unique-id: id 5 is already used by [1]"
    std::string Line() const;
};

struct ValidationReport {
    std::vector<ContentIssue> issues;

    bool ok() const { return issues.empty(); }
    void Add(std::string file, std::string record, std::string rule, std::string message);
    void Merge(const ValidationReport& other);
    std::vector<std::string> Lines() const;
    bool HasRule(const std::string& rule) const;
};

struct ValidationOptions {
    // Also require every picture file named by a record to exist under the content folder.
    bool requirePictureFiles = false;
};

}  // namespace cs
