#pragma once
// The one reader of content files (catalogue, scenes, templates, graphs, animation controllers),
// with the same rules for all: comments are allowed, lists and objects nest at most
// kMaxContentNesting levels deep (so neither the parser nor any code walking a document can run
// out of stack), and problems are reported with the file they are in. Objects keep their keys in
// file order, so dumps read like the files.
// Only the declarations are here: a file that reads or builds documents includes <nlohmann/json.hpp>.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/load_report.h"

namespace cs {

using Json = nlohmann::ordered_json;

// Far deeper than any authored file (the shipped ones reach 16), far shallower than what would
// exhaust a thread's stack in the tree builder, even under the address sanitizer.
inline constexpr int kMaxContentNesting = 100;

// Parses the text of content file `file`. Nothing, with one problem in `report` (rule "parse" or
// "nested-too-deeply"), when the text is no JSON document or nests too deeply.
std::optional<Json> ParseContentJson(const std::string& text, const std::string& file, LoadReport& report);

// The text of content file `relative` (a name inside `contentDir`); nothing, with the reason in
// `why`, when the name leaves the folder or the file cannot be read.
std::optional<std::string> ReadContentFile(const std::filesystem::path& contentDir,
                                           const std::string& relative, std::string* why);

// Reads and parses content file `relative`. A missing file is a problem too (rule "missing-file").
std::optional<Json> LoadContentJson(const std::filesystem::path& contentDir, const std::string& relative,
                                    LoadReport& report);

// The .json files directly inside content folder `folder`, as content file names ("packs/Starter.json"),
// sorted so that reports read the same on every run; none when the folder is missing.
std::vector<std::string> ContentJsonFiles(const std::filesystem::path& contentDir, const std::string& folder);

// The keys of `object` that are not among `known`, in file order: every reader refuses them.
std::vector<std::string> UnknownKeys(const Json& object, std::initializer_list<std::string_view> known);

// A JSON number as an int: only whole numbers inside the int range qualify (no silent narrowing).
// For content documents and saved values alike.
template <class AnyJson>
std::optional<int> JsonInt(const AnyJson& v) {
    if (v.is_number_unsigned()) {
        const auto n = v.template get<std::uint64_t>();
        if (n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(n);
        return std::nullopt;
    }
    if (v.is_number_integer()) {
        const auto n = v.template get<std::int64_t>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    return std::nullopt;
}

}  // namespace cs
