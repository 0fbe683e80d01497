/*
 * Turns the text of an automation script into a list of steps, one for each line that is neither
 * blank nor a comment. ParseScript trims a line, takes its words off the front with NextArg and
 * lets the branch for the command check and store the arguments. The first bad line ends the
 * parse, so a caller gets a whole script or none. Operators, field names and limits are settled
 * here, and the runner relies on that without checking them again. LoadScript only reads the file
 * and passes its text on.
 */
#include "automation/script.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "automation/field_comparison.h"

namespace cs::automation {
namespace {

// The carriage return is trimmed too, so files with Windows line ends parse the same way.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first argument (quoted or bare) from `rest`; false on an unclosed quote.
bool NextArg(std::string& rest, std::string& arg) {
    // An empty `arg` with a true result means that nothing was left, or that the argument was
    // written as "". Callers that need an argument must test for empty themselves.
    rest = Trim(rest);
    arg.clear();
    if (rest.empty()) return true;
    if (rest[0] == '"') {
        size_t i = 1;
        for (; i < rest.size() && rest[i] != '"'; ++i) {
            // A backslash keeps the next character as it is, so \" puts a quote into the argument
            // and \n gives a plain n.
            if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
            arg += rest[i];
        }
        // The loop ran off the end without meeting a closing quote. An escaped last quote, as in
        // "ab\", ends up here too.
        if (i >= rest.size()) return false;
        rest = rest.substr(i + 1);
        return true;
    }
    // In a bare word, quotes after the first character are ordinary text. Without a blank, `sp` is
    // npos and substr takes everything.
    size_t sp = rest.find_first_of(" \t");
    arg = rest.substr(0, sp);
    rest = sp == std::string::npos ? std::string() : rest.substr(sp);
    return true;
}

// The remainder of the line as one text: unquoted when it is a single quoted argument.
bool RestText(std::string rest, std::string& text) {
    rest = Trim(rest);
    // Only a leading quote starts quoting: say "hi" keeps its quotes, while "a" b is refused
    // because text follows the closing quote. Quoting the whole text is how to keep blanks at its
    // ends.
    if (!rest.empty() && rest[0] == '"') {
        std::string arg;
        if (!NextArg(rest, arg)) return false;
        if (!Trim(rest).empty()) return false;
        text = arg;
        return true;
    }
    text = rest;
    return true;
}

bool ParseSeconds(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in >> out;
    // eof proves that the number used up the whole argument: for "1.5s" reading stops at the s and
    // the text is refused.
    return in && in.eof() && std::isfinite(out) && out >= 0.0;
}

// A wheel's turn: a finite number of notches, not zero, at most 100 either way.
bool ParseNotches(const std::string& s, double& out) {
    if (s.empty()) return false;
    std::istringstream in(s);
    in >> out;
    return in && in.eof() && std::isfinite(out) && out != 0.0 && std::abs(out) <= 100.0;
}

// A file a step writes: relative, and not climbing out of the output folder.
bool StaysInOutput(const std::string& file) {
    std::filesystem::path p(file);
    // A root name alone also counts, so on Windows a drive-relative path such as C:x is refused.
    if (p.has_root_path()) return false;
    // Normalizing compares where the path ends up, not how it is spelled: a/../b becomes b and
    // passes, a/../../b becomes ../b and fails. This looks at the text only;
    // ScriptRunner::OutputPath resolves links when the file is about to be written.
    std::filesystem::path normal = p.lexically_normal();
    return normal.empty() || *normal.begin() != "..";
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& name, std::string* error) {
    Script script;
    script.name = name;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        // Returns nullopt so that a branch can report and leave in one statement. `error` may be
        // null.
        auto fail = [&](const std::string& why) -> std::optional<Script> {
            if (error) *error = name + ":" + std::to_string(lineNo) + ": " + why + " (in: " + line + ")";
            return std::nullopt;
        };
        // A # counts as a comment only at the start of the line; further on it belongs to an
        // argument.
        if (line.empty() || line[0] == '#') continue;
        std::string rest = line, cmd, arg;
        NextArg(rest, cmd);
        Step step;
        step.line = lineNo;
        step.source = line;
        // The prefix is taken off and the checks below see the inner command. A malformed step
        // after try still fails the parse; only failures while running are skipped.
        if (cmd == "try") {
            step.tried = true;
            NextArg(rest, cmd);
            if (cmd.empty()) return fail("try needs a step, e.g. \"try tap PATH\"");
            if (cmd == "try") return fail("try takes one step, not another try");
        }
        if (cmd == "tap" || cmd == "expect-active" || cmd == "expect-inactive") {
            step.kind = cmd == "tap"             ? Step::Kind::Tap
                        : cmd == "expect-active" ? Step::Kind::ExpectActive
                                                 : Step::Kind::ExpectInactive;
            if (!NextArg(rest, step.path)) return fail("unclosed quote");
            if (step.path.empty()) return fail(cmd + " needs an object path");
            if (!Trim(rest).empty()) return fail("unexpected text after the path; quote paths with spaces");
        } else if (cmd == "wait") {
            step.kind = Step::Kind::Wait;
            if (!NextArg(rest, arg) || !ParseSeconds(arg, step.seconds) || !Trim(rest).empty())
                return fail("wait needs a number of seconds, e.g. \"wait 1.5\"");
            if (step.seconds > kMaxWaitSeconds)
                return fail(fmt::format("wait is at most {:g} s", kMaxWaitSeconds));
        } else if (cmd == "wait-active" || cmd == "wait-until-active") {
            step.kind = Step::Kind::WaitActive;
            // The default timeout, which stands when no argument follows the path.
            step.seconds = 10.0;
            if (!NextArg(rest, step.path)) return fail("unclosed quote");
            if (step.path.empty()) return fail("wait-active needs an object path");
            if (!NextArg(rest, arg)) return fail("unclosed quote");
            if (!arg.empty() && !ParseSeconds(arg, step.seconds))
                return fail("the timeout must be a number of seconds");
            if (step.seconds > kMaxWaitSeconds)
                return fail(fmt::format("the timeout is at most {:g} s", kMaxWaitSeconds));
            if (!Trim(rest).empty()) return fail("unexpected text after the timeout");
        } else if (cmd == "expect-log") {
            step.kind = Step::Kind::ExpectLog;
            if (!RestText(rest, step.text)) return fail("bad quoting");
            if (step.text.empty()) return fail("expect-log needs the text to look for");
        } else if (cmd == "expect-text") {
            step.kind = Step::Kind::ExpectText;
            if (!NextArg(rest, step.path)) return fail("unclosed quote");
            if (step.path.empty()) return fail("expect-text needs an object path and a text");
            // An empty text is accepted here, unlike for expect-log: it expects the label to be
            // empty.
            if (!RestText(rest, step.text)) return fail("bad quoting");
        } else if (cmd == "expect-field") {
            step.kind = Step::Kind::ExpectField;
            const std::string usage =
                "expect-field needs PATH COMPONENT.FIELD OP VALUE, e.g. "
                "\"expect-field Canvas/Bar Image.fillAmount >= 1\"";
            // The value takes the rest of the line, so a list such as [1, 2] needs no quotes
            // although it holds a blank.
            if (!NextArg(rest, step.path) || !NextArg(rest, step.text) || !NextArg(rest, step.op) ||
                !RestText(rest, step.value))
                return fail("bad quoting");
            // The first dot separates component from field, so any later dot belongs to the
            // field's name. A dot at either end would leave one of the two empty and is refused.
            const size_t dot = step.text.find('.');
            if (step.path.empty() || dot == 0 || dot == std::string::npos || dot + 1 == step.text.size() ||
                step.op.empty() || step.value.empty())
                return fail(usage);
            const std::optional<FieldOp> op = FieldOpNamed(step.op);
            if (!op) return fail("the comparison must be ==, !=, <, <=, > or >=, not \"" + step.op + "\"");
            // An ordering against text that is no number could not hold for any field, so it is
            // refused before the run starts.
            if (OrdersNumbers(*op) && !FieldNumber(step.value))
                return fail(step.op + " compares numbers: \"" + step.value + "\" is not one");
        } else if (cmd == "dump-state") {
            step.kind = Step::Kind::DumpState;
            if (!NextArg(rest, step.path) || !Trim(rest).empty())
                return fail("dump-state takes at most a file name");
        } else if (cmd == "screenshot") {
            step.kind = Step::Kind::Screenshot;
            if (!NextArg(rest, step.path)) return fail("unclosed quote");
            if (step.path.empty() || !Trim(rest).empty()) return fail("screenshot needs one file name");
        } else if (cmd == "ad-close") {
            step.kind = Step::Kind::AdClose;
            // The script cannot change this timeout, as the step takes no argument.
            step.seconds = 10.0;
            if (!Trim(rest).empty()) return fail("ad-close takes no argument");
        } else if (cmd == "expect-ad") {
            step.kind = Step::Kind::ExpectAd;
            if (!NextArg(rest, step.text) || !Trim(rest).empty()) return fail("expect-ad takes one format");
            // Both spellings are accepted, but the step keeps the name the host uses in
            // AdsOnScreen.
            if (step.text == "app-open") step.text = "appOpen";
            if (step.text != "interstitial" && step.text != "appOpen" && step.text != "rewarded" &&
                step.text != "banner" && step.text != "none")
                return fail("expect-ad needs interstitial, appOpen, rewarded, banner or none");
        } else if (cmd == "key") {
            step.kind = Step::Kind::Key;
            if (!NextArg(rest, step.text) || !Trim(rest).empty() ||
                (step.text != "escape" && step.text != "backspace"))
                return fail("key needs escape or backspace");
        } else if (cmd == "wheel") {
            step.kind = Step::Kind::Wheel;
            if (!NextArg(rest, step.path)) return fail("unclosed quote");
            if (step.path.empty()) return fail("wheel needs an object path and a number of notches");
            // The notches are kept in `seconds`, which for this step is not a time.
            if (!NextArg(rest, arg) || !ParseNotches(arg, step.seconds) || !Trim(rest).empty())
                return fail("wheel needs a number of notches after the path, e.g. \"wheel PATH 3\"");
        } else {
            return fail("unknown step \"" + cmd +
                        "\" (tap, wait, wait-active, expect-active, expect-inactive, expect-log, "
                        "expect-text, expect-field, dump-state, screenshot, ad-close, expect-ad, key, "
                        "wheel, try)");
        }
        // One check after the branches covers both steps that write files. The empty path of a
        // dump-state to standard output passes it.
        if ((step.kind == Step::Kind::DumpState || step.kind == Step::Kind::Screenshot) &&
            !StaysInOutput(step.path))
            return fail(kOutsideOutput);
        script.steps.push_back(std::move(step));
    }
    // A script of blank lines and comments is valid and has no steps.
    return script;
}

std::optional<Script> LoadScript(const std::string& path, std::string* error) {
    auto unreadable = [&]() -> std::optional<Script> {
        if (error) *error = "cannot read script " + path;
        return std::nullopt;
    };
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    // The overload with an error code gives false for a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return unreadable();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    if (!in) return unreadable();
    // An empty file sets the failure state of `ss`, as no character was inserted, but str() still
    // gives an empty text, which parses as a script without steps.
    ss << in.rdbuf();
    return ParseScript(ss.str(), path, error);
}

}  // namespace cs::automation
