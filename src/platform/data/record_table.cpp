/*
 * Turns a record's place in a file into the text its problems carry, and field schemas into a
 * Markdown reference. A scope is a small value; Member and Element build child scopes that share
 * the parent's report pointer, so the report must outlive them all. Problem and Context pass on
 * the same path and field, which brings table and codec problems into one report.
 */
#include "platform/data/record_table.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace cs {

std::string ShortNumber(double v) {
    return fmt::format("{}", v);
}
std::string ShortNumber(float v) {
    return fmt::format("{}", v);
}
std::string ShortNumber(long long v) {
    return std::to_string(v);
}

// A path that is a label ("[3] id 5") rather than keys ends before the keys below it.
std::string RecordScope::Joined(const std::string& key) const {
    // Any space in the path selects the colon, so keys further down get one too: "[3] id 5: a" and
    // "b" give "[3] id 5: a: b".
    if (path_.empty()) return key;
    return path_ + (path_.find(' ') != std::string::npos ? ": " : ".") + key;
}

RecordScope RecordScope::Member(const std::string& key) const {
    return RecordScope(*report_, file_, Joined(key));
}

RecordScope RecordScope::Element(const std::string& key, size_t i) const {
    // An empty key indexes this scope itself: path "pools" with 2 gives "pools[2]", and the file's
    // root gives "[2]".
    const std::string list = key.empty() ? path_ : Joined(key);
    return RecordScope(*report_, file_, list + "[" + std::to_string(i) + "]");
}

void RecordScope::Problem(const std::string& field, std::string rule, std::string message) const {
    report_->Add(file_, ObjectLocation(path_, "", field), std::move(rule), std::move(message));
}

LoadContext RecordScope::Context(const std::string& field) const {
    LoadContext ctx(*report_, file_);
    ctx.SetLocation(path_, "", field);
    return ctx;
}

const FieldSchema* RecordSchema::Find(const std::string& field) const {
    // The result points into `fields`, so adding a field can invalidate it.
    for (const FieldSchema& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

namespace {

// Table cells hold no pipes or line breaks.
std::string Cell(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '|')
            out += "\\|";
        else if (c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

std::string Code(const std::string& s) {
    return s.empty() ? std::string() : "`" + s + "`";
}

}  // namespace

std::string FieldReference(const std::string& title, const std::string& intro,
                           const std::vector<const RecordSchema*>& records) {
    std::string out = "# " + title + "\n\n" + intro + "\n";
    for (const RecordSchema* r : records) {
        out += "\n## " + r->name + "\n\n" + r->doc + "\n\n";
        out += "| Field | Type | Default | Rules | Meaning |\n|---|---|---|---|---|\n";
        for (const FieldSchema& f : r->fields) {
            // Limits come first: "≥ 0" and "not empty" give "≥ 0; not empty"; without limits there
            // is no leading separator.
            std::string rules = f.limits;
            for (const std::string& x : f.rules) rules += (rules.empty() ? "" : "; ") + x;
            out += "| " + Code(f.name) + " | " + Cell(f.kind) + " | " +
                   (f.required ? std::string("required") : Cell(f.defaultText)) + " | " + Cell(rules) +
                   " | " + Cell(f.doc) + " |\n";
        }
        if (!r->notes.empty()) {
            // The blank line ends the table; without it the notes would be taken as rows.
            out += "\n";
            for (const std::string& n : r->notes) out += "- " + n + "\n";
        }
    }
    return out;
}

}  // namespace cs
