#pragma once
// The run of `cardsmith` (and of `cardsmith dump-scene`), from the parsed options to the exit code.
#include <string>

#include "app_options.h"

namespace cs {

// Runs the game as the options say; returns the process exit code.
int RunGame(AppOptions options);
// `cardsmith dump-scene NAME`.
int DumpScene(const AppOptions& options, const std::string& scene);

}  // namespace cs
