#pragma once
// Content files are named relative to the content directory. Absolute names and names that
// climb out of it ("..") are refused, so data can never reach other files.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace cs {

// The file `name` names inside `contentDir`; none, with `why`, for an empty, absolute or climbing name or a
// backslash.
std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& contentDir,
                                                        std::string_view name, std::string* why);

// A picture name is "emoji:<glyph>" or a content file (PNG or SVG) that exists.
bool CheckPictureName(const std::filesystem::path& contentDir, const std::string& picture, std::string* why);

// The pictures an engine has found good, so that a template built again (a list's cell) looks at
// no file: content is checked once, when it loads.
class CheckedPictures {
  public:
    // CheckPictureName, remembering the pictures found good.
    bool Check(const std::filesystem::path& contentDir, const std::string& picture, std::string* why);

  private:
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> good_;  // by content folder
};

}  // namespace cs
