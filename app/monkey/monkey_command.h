#pragma once
// `cardsmith monkey --actions N --seed S [--save FILE]`: the monkey soak on the command line.
// Without --save it plays on a fresh save in the temporary folder, never the player's own.
#include <CLI/CLI.hpp>

#include "app_options.h"
#include "monkey/monkey.h"

namespace cs::monkey {

CLI::App* AddMonkeyCommand(CLI::App& app, MonkeyOptions& options);
// Prints the report; returns 0 when every invariant held, 1 on a failure, 3 on broken content.
int RunMonkeyCommand(MonkeyOptions options, const AppOptions& app);

}  // namespace cs::monkey
