#pragma once
// How a run plays: in a window or headless, and which script it follows. With no display the
// run falls back to headless and, unless it has a script of its own, plays the bundled demo
// (content/scripts/demo.txt) with its screenshots.
#include <filesystem>
#include <optional>

#include "app_options.h"
#include "automation/script.h"

namespace cs {

struct RunMode {
    bool headless = false;
    std::optional<automation::Script> script;
    std::filesystem::path output;  // where the script's files go
};

// The mode for these options; nullopt after printing why the run cannot start (the exit code
// in `exitCode`).
std::optional<RunMode> ChooseRunMode(const AppOptions& options, int* exitCode);

}  // namespace cs
