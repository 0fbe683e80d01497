#pragma once
// How a run plays: in a window or headless, and which script it follows. With no display the
// run falls back to headless and, unless it has a script or a scene of its own, plays the tour
// of the whole game (content/scripts/tour.txt) on a new save of its own, with its screenshots.
#include <filesystem>
#include <optional>

#include "app_options.h"
#include "automation/script.h"

namespace cs {

struct RunMode {
    bool headless = false;
    std::optional<automation::Script> script;
    std::filesystem::path output;  // where the script's files go
    // The save the run plays on instead of the one the options name (the tour's new save).
    std::optional<std::string> save;
};

// The save file the tour starts afresh in its output folder when no --save is given.
inline constexpr const char* kTourSaveFile = "tour-save.db";

// The mode for these options; nullopt after printing why the run cannot start (the exit code
// in `exitCode`).
std::optional<RunMode> ChooseRunMode(const AppOptions& options, int* exitCode);

}  // namespace cs
