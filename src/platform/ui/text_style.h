#pragma once
// Named text styles, defined once in content/styles/text.json and named by labels:
//
//   { "Title": { "fontSize": 64, "bold": true, "color": [1, 0.86, 0.45, 1] },
//     "Caption": { "fontSize": 24, "alignment": "MiddleLeft" } }
//
//   {"type": "Text", "style": "Title", "text": "Packs"}
//
// A style holds any of a Text's fields but its text; a field written beside "style" wins.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json.h"

namespace cs {

class Engine;
class LoadContext;
class LoadReport;

class TextStyleSheet {
  public:
    static constexpr const char* kAsset = "text";  // content/styles/text.json
    static constexpr const char* kFile = "styles/text.json";

    struct Style {
        std::string name;
        std::shared_ptr<const Json> fields;  // checked against Text's fields when the sheet loads
    };
    std::vector<Style> styles;
    bool broken = false;  // the file did not load (its problems were logged once)

    const Style* Find(const std::string& name) const;
    std::string Names() const;  // "Title, Caption"
};

// Reads contentDir's styles file, each style's fields checked as a label's; problems go to report.
std::shared_ptr<TextStyleSheet> LoadTextStyleSheet(Engine& engine, const std::filesystem::path& contentDir,
                                                   LoadReport& report);

// The "style" field of Text: the named style's fields; null, with the problem reported, for an
// unknown style or a sheet that did not load.
std::shared_ptr<const Json> ExpandTextStyle(const Json& name, LoadContext& ctx);

// Makes content/styles/text.json the sheet of every engine whose scene files are installed.
void RegisterTextStyles();

}  // namespace cs
