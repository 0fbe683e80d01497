/*
 * Plays a parsed script against the host, advanced by one Tick per frame. A Tick runs steps one
 * after another until one has to wait, an input step has been sent, a failure ends the script or
 * no step is left. RunStep says whether a step is over, not whether it succeeded; failures go
 * through Fail, which sets the status that stops the loop. The time a step has waited is kept
 * between Ticks, so an unfinished step is simply run again in the next frame.
 */
#include "automation/script_runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "automation/field_comparison.h"

namespace cs::automation {

ScriptRunner::ScriptRunner(Script script, AutomationHost& host, std::filesystem::path outputDir)
    : script_(std::move(script)),
      host_(host),
      outputDir_(std::move(outputDir)),
      log_(std::make_unique<LogCapture>()) {
    // With nothing to run, the script has passed before the first Tick.
    if (script_.steps.empty()) status_ = Status::Passed;
}

// Gives the path to write to, or nullopt when it would land outside the output folder. The parser
// has already refused such paths by their text, but only the file system can tell where a link
// leads.
std::optional<std::filesystem::path> ScriptRunner::OutputPath(const std::string& file) const {
    namespace fs = std::filesystem;
    const fs::path p(file);
    if (p.has_root_path()) return std::nullopt;
    // Resolved as the file system will: a link inside the folder may point anywhere.
    std::error_code ec;
    // weakly_canonical resolves the part of a path that exists and keeps the rest, so files and
    // folders not created yet are no error.
    const fs::path root = fs::weakly_canonical(fs::absolute(outputDir_, ec), ec);
    if (ec) return std::nullopt;
    const fs::path full = fs::weakly_canonical(root / p, ec);
    if (ec) return std::nullopt;
    // With the root /out, the file /out/a.png gives a.png and passes, while a link leading to
    // /tmp/x gives ../tmp/x and is refused. The result is empty when no relative path exists
    // between the two.
    const fs::path inside = full.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "..") return std::nullopt;
    return outputDir_ / p;
}

void ScriptRunner::Fail(const Step& s, const std::string& why) {
    const std::string where = fmt::format("{}:{}: {}: {}", script_.name, s.line, s.source, why);
    // A tried step leaves the status at Running, so Tick moves on to the next step as if this one
    // had succeeded.
    if (s.tried) {
        Log::Info("Skipped " + where);
        return;
    }
    status_ = Status::Failed;
    failure_ = where;
}

ScriptRunner::Status ScriptRunner::Tick(double dt) {
    // A finished script stays finished: later Ticks change nothing and return the same status.
    if (status_ != Status::Running) return status_;
    // Time passes for the step that was waiting when the frame began.
    if (stepStarted_) stepElapsed_ += dt;
    bool tappedNow = false;
    // Steps that need no waiting all run within the same frame, so several checks in a row see the
    // same state of the game.
    while (status_ == Status::Running && next_ < script_.steps.size()) {
        const Step& s = script_.steps[next_];
        if (!stepStarted_) {
            stepStarted_ = true;
            stepElapsed_ = 0.0;
        }
        // Input steps: the game sees them before the next step.
        bool tapped = s.kind == Step::Kind::Tap || s.kind == Step::Kind::Key || s.kind == Step::Kind::Wheel;
        // The step is not over: next_ stays where it is and the same step runs again in the next
        // Tick.
        if (!RunStep(s)) break;
        ++next_;
        stepStarted_ = false;
        if (tapped) {
            // Let the game see the tap before the next step, whose time starts now.
            stepStarted_ = true;
            // The following step counts as started already, so the next Tick adds its dt to it.
            // After a tap, "wait 0.5" with frames of 0.25 s reaches 0.25 in the next Tick and ends
            // in the one after.
            stepElapsed_ = 0.0;
            tappedNow = true;
            break;
        }
    }
    // An input step at the end of the script delays the pass by one Tick, so that the game still
    // gets a frame to handle it.
    if (status_ == Status::Running && next_ >= script_.steps.size() && !tappedNow) status_ = Status::Passed;
    return status_;
}

// True means the step is over, whether it succeeded or failed; false asks to be run again next
// frame. Only the two waits and ad-close return false.
bool ScriptRunner::RunStep(const Step& s) {
    std::string why;
    switch (s.kind) {
        case Step::Kind::Tap:
            if (!host_.Tap(s.path, &why)) Fail(s, why.empty() ? "cannot tap " + s.path : why);
            return true;
        case Step::Kind::Key:
            if (!host_.Back(&why)) Fail(s, why.empty() ? "cannot press " + s.text : why);
            return true;
        case Step::Kind::Wheel:
            if (!host_.Wheel(s.path, s.seconds, &why)) Fail(s, why.empty() ? "cannot scroll " + s.path : why);
            return true;
        case Step::Kind::Wait:
            // The small allowance absorbs rounding in the summed frame times: ten frames of 0.1 s
            // add up to slightly less than 1, and "wait 1" would otherwise take an eleventh.
            return stepElapsed_ + 1e-9 >= s.seconds;
        case Step::Kind::WaitActive: {
            std::optional<bool> active = host_.IsActive(s.path);
            // The object is looked at before the clock, so one that becomes active in the very
            // frame the timeout runs out still passes. A timeout of 0 makes a single check.
            if (active && *active) return true;
            if (stepElapsed_ + 1e-9 >= s.seconds) {
                Fail(s,
                     fmt::format("{} after {:g} s", active ? "still inactive" : "no such object", s.seconds));
                return true;
            }
            return false;
        }
        case Step::Kind::ExpectActive:
        case Step::Kind::ExpectInactive: {
            bool want = s.kind == Step::Kind::ExpectActive;
            std::optional<bool> active = host_.IsActive(s.path);
            // A missing object fails expect-inactive as well; it does not count as inactive.
            if (!active)
                Fail(s, "no such object");
            else if (*active != want)
                Fail(s, want ? "the object is inactive" : "the object is active");
            return true;
        }
        case Step::Kind::ExpectLog:
            if (!log_->ContainsSubstring(s.text))
                Fail(s, fmt::format("no log line since the script started contains \"{}\"", s.text));
            return true;
        case Step::Kind::ExpectText: {
            std::optional<std::string> text = host_.LabelText(s.path, &why);
            if (!text)
                Fail(s, why.empty() ? "no label there" : why);
            else if (*text != s.text)
                Fail(s, fmt::format("expected \"{}\", got \"{}\"", s.text, *text));
            return true;
        }
        case Step::Kind::ExpectField: {
            // ParseScript has made sure of a dot with text on both sides and of a known operator,
            // so neither the split nor the dereferenced FieldOpNamed below is tested again.
            const size_t dot = s.text.find('.');
            std::optional<std::string> value =
                host_.FieldValue(s.path, s.text.substr(0, dot), s.text.substr(dot + 1), &why);
            if (!value) {
                Fail(s, why.empty() ? "no such field" : why);
                return true;
            }
            const nlohmann::ordered_json actual = nlohmann::ordered_json::parse(*value, nullptr, false);
            if (actual.is_discarded())
                Fail(s, "the field's value is not JSON: " + *value);
            else if (!CompareField(actual, *FieldOpNamed(s.op), s.value, &why))
                Fail(s, fmt::format("expected {} {}: {}", s.op, s.value, why));
            return true;
        }
        case Step::Kind::DumpState: {
            std::string json = host_.DumpState();
            if (s.path.empty()) {
                std::cout << json << std::endl;
                return true;
            }
            std::optional<std::filesystem::path> target = OutputPath(s.path);
            if (!target) {
                Fail(s, kOutsideOutput);
                return true;
            }
            const std::filesystem::path& out = *target;
            std::error_code ec;
            // The error code is not looked at: if the folder cannot be made, opening the file
            // fails and the test after the write reports it.
            if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
            std::ofstream f(out, std::ios::binary | std::ios::trunc);
            f << json << '\n';
            if (!f)
                Fail(s, "cannot write " + out.string());
            else
                Log::Info(fmt::format("Game state written to {}", out.string()));
            return true;
        }
        case Step::Kind::AdClose:
            switch (host_.CloseAd()) {
                case AutomationHost::AdClose::Closed:
                    return true;
                // Having no ad fails at once. The timeout covers only the button of an ad already
                // showing, so a script has to wait for the ad itself first.
                case AutomationHost::AdClose::NoAd:
                    Fail(s, "no full-screen ad is showing");
                    return true;
                case AutomationHost::AdClose::NotYet:
                    if (stepElapsed_ + 1e-9 >= s.seconds) {
                        Fail(s, fmt::format("the close button did not appear within {:g} s", s.seconds));
                        return true;
                    }
                    return false;
            }
            return true;
        case Step::Kind::ExpectAd: {
            const std::vector<std::string> shown = host_.AdsOnScreen();
            const bool fullScreen =
                std::any_of(shown.begin(), shown.end(), [](const std::string& f) { return f != "banner"; });
            // A banner does not count against none: with only a banner on screen, "expect-ad none"
            // and "expect-ad banner" both pass and "expect-ad rewarded" fails.
            const bool ok =
                s.text == "none" ? !fullScreen : std::find(shown.begin(), shown.end(), s.text) != shown.end();
            if (!ok) {
                std::string list;
                for (const auto& f : shown) list += (list.empty() ? "" : ", ") + f;
                Fail(s, "on screen: " + (list.empty() ? std::string("no ad") : list));
            }
            return true;
        }
        case Step::Kind::Screenshot: {
            std::optional<std::filesystem::path> out = OutputPath(s.path);
            if (!out)
                Fail(s, kOutsideOutput);
            else if (!host_.Screenshot(out->string(), &why))
                Fail(s, why.empty() ? "no screenshot" : why);
            else
                Log::Info(fmt::format("Screenshot written to {}", out->string()));
            return true;
        }
    }
    return true;
}

}  // namespace cs::automation
