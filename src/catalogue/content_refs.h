#pragma once
// Helpers for content files that refer to catalogue records and assets: a record reference is
// {"category": "Img", "id": 3}; an asset reference is a path relative to the content folder.
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/sprite_data.h"
#include "platform/data/json.h"

namespace cs {

struct SpriteRef {
    SpriteData::Category category = SpriteData::Category::Img;
    int id = 0;
};

// Parses {"category": <name>, "id": <int>} (extra keys are the caller's business); nothing and a reason
// when it is malformed.
std::optional<SpriteRef> ParseSpriteRef(const Json& j, std::string* error = nullptr);

// The first record of the reference's category with its id, or null.
SpriteDataPtr Resolve(const Catalogue& catalogue, const SpriteRef& ref);

// A path that stays inside the content folder: relative, no ".." segment, no backslash, no drive letter.
bool IsContainedPath(std::string_view path, std::string* why = nullptr);

// A picture is "emoji:<glyph>" or a contained path to a .png or .svg file.
bool IsValidPictureName(std::string_view name, std::string* why = nullptr);
// Whether the picture is drawn from an emoji glyph ("emoji:<glyph>") rather than a file.
inline bool IsEmojiPicture(std::string_view name) {
    return name.substr(0, 6) == "emoji:";
}

}  // namespace cs
