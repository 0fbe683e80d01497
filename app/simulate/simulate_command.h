#pragma once
// `cardsmith simulate`: its options on the command line, and the run that prints the table, writes
// the chart and shows a progress line when the output is a terminal.
#include <CLI/CLI.hpp>
#include <string>

#include "simulate/simulation.h"

namespace cs::simulate {

struct CommandOptions {
    Options run;
    std::string chart = "simulate-balance.svg";
};

CLI::App* AddSimulateCommand(CLI::App& app, CommandOptions& options);
// Returns the process's exit code.
int RunSimulateCommand(CommandOptions options, const std::string& contentDir);

}  // namespace cs::simulate
