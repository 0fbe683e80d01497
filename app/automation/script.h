#pragma once
// Automation scripts: one step a line; '#' starts a comment. Arguments with spaces are quoted.
//
//   tap PATH                     tap the object at PATH (e.g. "Canvas/Menu/PackButton")
//   key escape|backspace         press the key: the phone's back action
//   wheel PATH LINES             turn the mouse wheel LINES notches (negative: up the list) with
//                                the pointer over the object at PATH
//   wait SECONDS                 let SECONDS of real time pass (at most kMaxWaitSeconds)
//   wait-active PATH [TIMEOUT]   wait until the object is active (fails after TIMEOUT s, default 10,
//                                at most kMaxWaitSeconds)
//   expect-active PATH           the object exists and is active now
//   expect-inactive PATH         the object exists and is inactive now
//   expect-log TEXT              a log line written since the script started contains TEXT
//   expect-text PATH TEXT        the label at PATH reads exactly TEXT
//   expect-field PATH COMPONENT.FIELD OP VALUE
//                                a field of a component on the object at PATH, as the field
//                                table reads it (e.g. "Image.fillAmount >= 1", "Slider.value ==
//                                0.5"); OP is ==, !=, <, <=, > or >=; numbers are equal within
//                                kFieldTolerance (field_comparison.h)
//   dump-state [FILE]            write the game state as JSON to FILE (or standard output)
//   screenshot FILE              save a PNG of the current frame
//   ad-close                     press the full-screen ad's close button (waits up to 10 s for it)
//   expect-ad FORMAT|none        that ad is on screen (interstitial, appOpen, rewarded, banner);
//                                none: no full-screen ad is showing
//   try STEP                     the step, whose failure is logged and skipped (for a tour whose
//                                screens depend on the draw, e.g. which price band holds a card)
// Files are written into the run's output folder: absolute paths and paths that climb out of it
// are refused.
#include <optional>
#include <string>
#include <vector>

namespace cs::automation {

// The longest wait or timeout a step may ask for: a script plays a scene for a while, and a
// larger number (1e300) would keep the run going for ever.
inline constexpr double kMaxWaitSeconds = 600.0;
inline constexpr const char* kOutsideOutput =
    "files are written inside the output folder: no absolute path, no \"..\" out of it";

struct Step {
    enum class Kind {
        Tap,
        Wait,
        WaitActive,
        ExpectActive,
        ExpectInactive,
        ExpectLog,
        ExpectText,
        ExpectField,
        DumpState,
        Screenshot,
        AdClose,
        ExpectAd,
        Key,
        Wheel
    };
    Kind kind = Kind::Wait;
    int line = 0;
    std::string source;     // the line as written, for messages
    std::string path;       // object path or file
    std::string text;       // for expect-field: COMPONENT.FIELD
    std::string op, value;  // expect-field's comparison
    double seconds = 0.0;   // or the wheel's notches
    bool tried = false;     // "try": a failure is logged and the script goes on
};

struct Script {
    std::string name;  // file name for messages
    std::vector<Step> steps;
};

// Parses a whole script; on the first bad line returns nullopt and "NAME:LINE: reason".
std::optional<Script> ParseScript(const std::string& text, const std::string& name, std::string* error);
std::optional<Script> LoadScript(const std::string& path, std::string* error);

}  // namespace cs::automation
