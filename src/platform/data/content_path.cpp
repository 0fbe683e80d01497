/*
 * Turns names from content data into paths under the content directory and decides whether a
 * picture name is usable. CheckedPictures puts a memory in front of CheckPictureName, which relies
 * on ResolveContentPath to refuse bad names before any file is looked at.
 */
#include "platform/data/content_path.h"

namespace cs {

std::optional<std::filesystem::path> ResolveContentPath(const std::filesystem::path& contentDir,
                                                        std::string_view name, std::string* why) {
    auto fail = [&](std::string reason) -> std::optional<std::filesystem::path> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    if (name.empty()) return fail("empty name");
    if (contentDir.empty()) return fail("no content directory is set");
    // File calls that take C strings stop at a NUL, so the name checked here and the file opened
    // could differ.
    if (name.find('\0') != std::string_view::npos) return fail("name contains a NUL character");
    const std::filesystem::path rel{std::string(name)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory() || name.front() == '/' ||
        name.front() == '\\')
        return fail("absolute path \"" + std::string(name) + "\" refused: content names are relative");
    // Whole parts are compared: "a..b.png" passes, while "art/../x.png" is refused even though it
    // would stay inside.
    for (const auto& part : rel)
        if (part == "..") return fail("path \"" + std::string(name) + "\" leaves the content directory");
    if (name.find('\\') != std::string_view::npos)
        return fail("backslash in \"" + std::string(name) + "\" refused");
    return contentDir / rel;
}

bool CheckPictureName(const std::filesystem::path& contentDir, const std::string& picture, std::string* why) {
    if (picture.empty()) return true;  // no picture
    if (picture.rfind("emoji:", 0) == 0) {
        // The prefix "emoji:" is 6 characters long, so at least one more must follow.
        if (picture.size() > 6) return true;
        if (why) *why = "emoji picture without a glyph";
        return false;
    }
    auto path = ResolveContentPath(contentDir, picture, why);
    if (!path) return false;
    const std::string ext = path->extension().string();
    if (ext != ".png" && ext != ".svg" && ext != ".PNG" && ext != ".SVG") {
        if (why) *why = "picture \"" + picture + "\" is neither PNG nor SVG";
        return false;
    }
    // With an error code this query does not throw; a failed lookup is reported as a missing
    // picture.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        if (why) *why = "missing picture \"" + picture + "\"";
        return false;
    }
    return true;
}

bool CheckedPictures::Check(const std::filesystem::path& contentDir, const std::string& picture,
                            std::string* why) {
    // Looked up without making a key: cells check their pictures each time they are built.
    if (auto dir = good_.find(contentDir.native()); dir != good_.end() && dir->second.contains(picture))
        return true;
    if (!CheckPictureName(contentDir, picture, why)) return false;
    // Only successes are remembered: a bad name is checked and reported again on each use.
    good_[contentDir.native()].insert(picture);
    return true;
}

}  // namespace cs
