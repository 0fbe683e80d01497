#pragma once
// Picture names. A picture is a PNG or SVG file inside the content folder ("art/card_base.svg";
// the extension may be left off), or a glyph of the colour emoji font ("emoji:🔥", or code points
// "emoji:U+1F525"). Names never reach outside the content folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cs::pictures {

inline constexpr std::string_view kEmojiPrefix = "emoji:";

// Whether the picture name is an emoji ("emoji:<glyph>") rather than a file.
bool IsEmoji(std::string_view name);
// The UTF-8 text an emoji picture draws; empty when the name is malformed.
std::string EmojiText(std::string_view name);
// The file a picture name refers to; nullopt with a reason for absolute paths, "..", missing
// files or unsupported extensions.
std::optional<std::filesystem::path> ResolveFile(const std::filesystem::path& contentDir,
                                                 std::string_view name, std::string* error);

}  // namespace cs::pictures
