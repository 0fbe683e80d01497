#pragma once
// Reading one JSON record field by field, reporting each bad or unknown field instead of throwing.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/data/json.h"

namespace cs {

class ContentFields {
  public:
    // Reads `object`, reporting to `report` under `file` and the record's `label`; `prefix` is put before
    // field names in messages.
    ContentFields(const Json& object, LoadReport& report, std::string file, std::string label,
                  std::string prefix = {});

    // Names the record in later messages (once its id has been read, say).
    void SetLabel(std::string label) { label_ = std::move(label); }
    // The record's name in messages.
    const std::string& label() const { return label_; }
    // The content file the record comes from.
    const std::string& file() const { return file_; }

    // Each reader marks the key as known; a missing key gives the default (reported when required).
    std::optional<int> Int(const std::string& key, bool required = false);
    // The integer field, `fallback` when it is absent; a value of another type is reported and gives
    // `fallback` too.
    int Int(const std::string& key, int fallback);
    // The same for a number.
    float Float(const std::string& key, float fallback);
    // The same for a boolean.
    bool Bool(const std::string& key, bool fallback);
    // The string field; empty when absent (reported when `required`) or not a string (reported).
    std::string String(const std::string& key, bool required = false);
    const Json* Raw(const std::string& key);  // null when absent

    // Reports a broken rule of this record, under its file and label.
    void Report(const std::string& rule, const std::string& message);
    // Reports every key that no reader asked for (typos would otherwise be silently ignored).
    void Finish();

  private:
    const Json* Take(const std::string& key, bool required);
    std::string Name(const std::string& key) const { return "\"" + prefix_ + key + "\""; }

    const Json& j_;
    LoadReport& report_;
    std::string file_;
    std::string label_;
    std::string prefix_;
    std::set<std::string> known_;
};

}  // namespace cs
