/*
 * Gets content files from disk into JSON documents, with failures coming back as empty results and
 * a reason rather than as exceptions from the parser. A load resolves the name inside the content
 * folder, reads the bytes, then parses them under a nesting limit, and stops at the first stage
 * that fails. Two helpers beside that path list a folder's files and pick out keys a reader does
 * not know.
 */
#include "platform/data/json.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/content_path.h"

namespace cs {

namespace {
// The parser's message without its "[json.exception.parse_error.101] " prefix.
std::string ParserMessage(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        // Searching for the bracket and space together keeps the cut at the end of the prefix;
        // without a match the message stays whole.
        const auto close = what.find("] ");
        if (close != std::string::npos) what.erase(0, close + 2);
    }
    return what;
}

void ReportTooDeep(const std::string& file, LoadReport& report) {
    report.Add(file, "", "nested-too-deeply",
               "nested too deeply: lists and objects may nest at most " + std::to_string(kMaxContentNesting) +
                   " levels");
}
}  // namespace

std::optional<Json> ParseContentJson(const std::string& text, const std::string& file, LoadReport& report) {
    // The parser itself keeps its nesting on the heap; the callback stops the document from
    // holding anything deeper, which every later walk (copies, dumps, the tree builder) would recurse
    // through.
    bool tooDeep = false;
    // Once the limit is hit, every later event is refused too, so the rest of the text is still
    // scanned but no longer stored.
    const Json::parser_callback_t limit = [&tooDeep](int depth, Json::parse_event_t event, Json&) {
        if (tooDeep) return false;
        // The outermost list or object starts at depth 0, so with a limit of 100 the 100th level
        // arrives as depth 99 and is kept, and the 101st arrives as depth 100 and is refused.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= kMaxContentNesting)
            tooDeep = true;
        return !tooDeep;
    };
    try {
        Json doc = Json::parse(text, limit, /*allow_exceptions=*/true, /*ignore_comments=*/true);
        if (tooDeep) return ReportTooDeep(file, report), std::nullopt;
        return doc;
    } catch (const std::exception& e) {
        // A syntax error after the limit was hit still counts as nesting, so a text gives one
        // problem and not two.
        if (tooDeep)
            ReportTooDeep(file, report);
        else
            report.Add(file, "", "parse", ParserMessage(e));
        return std::nullopt;
    }
}

std::optional<std::string> ReadContentFile(const std::filesystem::path& contentDir,
                                           const std::string& relative, std::string* why) {
    auto path = ResolveContentPath(contentDir, relative, why);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
        if (why) *why = "no such file " + path->string();
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // A failed open leaves its mark on `in`. An empty file marks only `s`, so it passes here and
    // returns an empty text.
    if (!in && !in.eof()) {
        if (why) *why = "cannot read " + path->string();
        return std::nullopt;
    }
    return s.str();
}

std::optional<Json> LoadContentJson(const std::filesystem::path& contentDir, const std::string& relative,
                                    LoadReport& report) {
    std::string why;
    // Checked ahead of the read so that a missing file gets its own rule. A name that does not
    // resolve falls through, and the read below fills `why` for the "unreadable" problem.
    if (auto path = ResolveContentPath(contentDir, relative, &why)) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*path, ec)) {
            report.Add(relative, "", "missing-file", "the file is missing");
            return std::nullopt;
        }
    }
    auto text = ReadContentFile(contentDir, relative, &why);
    if (!text) {
        report.Add(relative, "", "unreadable", why);
        return std::nullopt;
    }
    return ParseContentJson(*text, relative, report);
}

std::vector<std::string> ContentJsonFiles(const std::filesystem::path& contentDir,
                                          const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / folder, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            files.push_back(folder + "/" + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> UnknownKeys(const Json& object, std::initializer_list<std::string_view> known) {
    std::vector<std::string> out;
    // A list, number or null has no keys to refuse, so an empty result does not prove that the
    // value is an object.
    if (!object.is_object()) return out;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end()) out.push_back(it.key());
    return out;
}

}  // namespace cs
