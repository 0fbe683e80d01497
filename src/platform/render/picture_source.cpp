/*
 * Interprets picture names in two separate ways: emoji names become UTF-8 text, other names become
 * paths below the content folder. Path lookup first refuses names by their form, without touching
 * the disk, and then probes for files.
 */
#include "platform/render/picture_source.h"

#include <cctype>
#include <cstdint>
#include <system_error>

namespace cs::pictures {
namespace {

// Encodes one code point in one to four bytes: U+1F525 takes the last branch and gives F0 9F 94
// A5. The caller must keep cp at or below 0x10FFFF.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool HasSupportedExtension(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // The cast to unsigned char is needed because tolower is undefined for negative char values.
    // Lowering the case lets "A.PNG" through.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".png" || ext == ".svg";
}

}  // namespace

bool IsEmoji(std::string_view name) {
    return name.substr(0, kEmojiPrefix.size()) == kEmojiPrefix;
}

std::string EmojiText(std::string_view name) {
    if (!IsEmoji(name)) return {};
    std::string_view rest = name.substr(kEmojiPrefix.size());
    // Anything not starting with a code point marker is taken literally as the glyph's own text.
    if (rest.substr(0, 2) != "U+" && rest.substr(0, 2) != "u+") return std::string(rest);
    // Code point form: "U+1F525" or "U+1F1EF U+1F1F5" (spaces or hyphens between).
    std::string out;
    size_t i = 0;
    while (i < rest.size()) {
        if (rest[i] == ' ' || rest[i] == '-') {
            ++i;
            continue;
        }
        // The marker is optional after the first code point, so "U+1F1EF-1F1F5" also yields two.
        if (rest.substr(i, 2) == "U+" || rest.substr(i, 2) == "u+") i += 2;
        std::uint32_t cp = 0;
        size_t digits = 0;
        // Six hex digits at most keep cp below 2^24, so it cannot overflow before the range check.
        while (i < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[i])) && digits < 6) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(rest[i])));
            cp = cp * 16 + static_cast<std::uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
            ++i;
            ++digits;
        }
        // Zero digits means a stray character or a bare "U+". Returning here also keeps the loop
        // from spinning on a character it cannot consume.
        if (digits == 0 || cp > 0x10FFFF) return {};
        AppendUtf8(out, cp);
    }
    return out;
}

std::optional<std::filesystem::path> ResolveFile(const std::filesystem::path& contentDir,
                                                 std::string_view name, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::filesystem::path> {
        if (error) *error = "picture \"" + std::string(name) + "\": " + why;
        return std::nullopt;
    };
    if (name.empty()) return fail("empty name");
    std::filesystem::path rel{std::string(name)};
    // Tested before joining, because contentDir / rel discards contentDir when rel is absolute.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return fail("absolute paths are refused; name a file inside the content folder");
    // Compares whole path components, so a file name such as "a..b" is still accepted.
    for (const auto& part : rel)
        if (part == "..") return fail("\"..\" is refused; name a file inside the content folder");
    std::error_code ec;
    std::filesystem::path full = contentDir / rel;
    // A name with a supported extension is taken exactly as given; no other extension is tried if
    // that file is missing.
    if (rel.has_extension() && HasSupportedExtension(rel)) {
        if (std::filesystem::is_regular_file(full, ec)) return full;
        return fail("no such file in " + contentDir.string());
    }
    // Only an existing file is refused for its type. A name like "card.v2" with no such file goes
    // on to the search below.
    if (rel.has_extension() && std::filesystem::is_regular_file(full, ec))
        return fail("only PNG and SVG pictures are supported");
    // PNG wins when both exist. The extension is appended, not substituted, so "card.v2" becomes
    // "card.v2.png".
    for (const char* ext : {".png", ".svg"}) {
        std::filesystem::path candidate = full;
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return fail("no such PNG or SVG file in " + contentDir.string());
}

}  // namespace cs::pictures
