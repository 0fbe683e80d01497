#pragma once
// Content files are named relative to the content directory. Absolute names and names that
// climb out of it ("..") are refused, so data can never reach other files.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace cs {

std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& contentDir,
                                                        std::string_view name, std::string* why);

// A picture name is "emoji:<glyph>" or a content file (PNG or SVG) that exists.
bool CheckPictureName(const std::filesystem::path& contentDir, const std::string& picture, std::string* why);

}  // namespace cs
