/*
 * Turns references in content files into checked values: JSON objects into category and id pairs,
 * picture names into accepted or refused. Each check stops at its first failure and gives the
 * reason through an optional string, left untouched on success. Parsing a reference and looking it
 * up are separate steps, so a parsed one may still name a record the catalogue lacks.
 */
#include "catalogue/content_refs.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

namespace cs {
namespace {

void Set(std::string* out, std::string text) {
    if (out) *out = std::move(text);
}

// The unsigned char parameter keeps bytes above 127 from reaching tolower as negative values,
// which is undefined.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::optional<SpriteRef> ParseSpriteRef(const Json& j, std::string* error) {
    if (!j.is_object()) {
        Set(error, "a record reference must be an object {\"category\": ..., \"id\": ...}");
        return std::nullopt;
    }
    const auto c = j.find("category");
    const auto i = j.find("id");
    if (c == j.end() || !c->is_string()) {
        Set(error, "a record reference needs a \"category\" name");
        return std::nullopt;
    }
    const auto category = ParseCategory(c->get<std::string>());
    if (!category) {
        Set(error, "unknown category \"" + c->get<std::string>() + "\"");
        return std::nullopt;
    }
    // A missing id and one that is no int both end as nullopt, so 3.0 is refused just like an
    // absent id.
    const std::optional<int> id = i == j.end() ? std::nullopt : JsonInt(*i);
    if (!id) {
        Set(error, "a record reference needs an integer \"id\"");
        return std::nullopt;
    }
    return SpriteRef{*category, *id};
}

SpriteDataPtr Resolve(const Catalogue& catalogue, const SpriteRef& ref) {
    return catalogue.Find(ref.category, ref.id);
}

bool IsContainedPath(std::string_view path, std::string* why) {
    if (path.empty()) {
        Set(why, "the path is empty");
        return false;
    }
    if (path.front() == '/' || path.front() == '~') {
        Set(why, "absolute paths are refused");
        return false;
    }
    if (path.size() >= 2 && path[1] == ':') {
        Set(why, "absolute paths are refused");
        return false;
    }
    if (path.find('\\') != std::string_view::npos) {
        Set(why, "use '/' between folders");
        return false;
    }
    if (path.find('\0') != std::string_view::npos) {
        Set(why, "the path holds a NUL character");
        return false;
    }
    // Walks segment by segment; min turns the npos of the last search into the end of the path.
    // Only a whole ".." segment is refused: "a/../b" fails at its second segment, "a..b/c" passes.
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (path.substr(start, end - start) == "..") {
            Set(why, "\"..\" is refused: asset references stay inside the content folder");
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool IsValidPictureName(std::string_view name, std::string* why) {
    if (IsEmojiPicture(name)) {
        if (name.size() == 6) {
            Set(why, "the emoji glyph is missing");
            return false;
        }
        return true;
    }
    if (!IsContainedPath(name, why)) return false;
    const std::string lower = Lower(name);
    const auto ends = [&](std::string_view ext) {
        // The size test comes first so the subtraction cannot wrap; being strict, it also refuses
        // a bare ".png".
        return lower.size() > ext.size() && lower.compare(lower.size() - ext.size(), ext.size(), ext) == 0;
    };
    if (!ends(".png") && !ends(".svg")) {
        Set(why, "a picture is a .png or .svg file or an \"emoji:\" glyph");
        return false;
    }
    return true;
}

}  // namespace cs
