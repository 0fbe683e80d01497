#pragma once
// What a record table says about its fields, for the content field reference
// (docs/CONTENT_FIELDS.md is written from these).
#include <string>
#include <vector>

namespace cs {

struct FieldSchema {
    std::string name;
    std::string kind;         // "integer", "list of pool entry", ...
    std::string defaultText;  // the default (JSON in backquotes, or words); empty when required or not shown
    std::string limits;       // "≥ 0", "> 0, ≤ 1"
    std::vector<std::string> rules;
    std::string doc;
    bool required = false;
};

struct RecordSchema {
    std::string name;  // "pack", "trade pool entry"
    std::string doc;   // where the record is and what it is
    std::vector<FieldSchema> fields;
    std::vector<std::string> notes;  // rules across fields

    const FieldSchema* Find(const std::string& field) const;
};

// A Markdown reference of the records, one section per record in the order given.
std::string FieldReference(const std::string& title, const std::string& intro,
                           const std::vector<const RecordSchema*>& records);

}  // namespace cs
