/*
 * Offers the simulate subcommand and carries it out. AddSimulateCommand ties each command-line
 * option to a field of the caller's CommandOptions, and after parsing RunSimulateCommand takes a
 * copy of those options. The run loads the world, opens the chart file, plays the simulation, then
 * prints the table and fills the chart from the same figures. Results and progress go to standard
 * output, errors to standard error, and the exit code tells broken content from a chart that could
 * not be written.
 */
#include "simulate/simulate_command.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "automation/script_runner.h"
#include "cli_checks.h"
#include "platform/core/log.h"

namespace cs::simulate {

// The parser keeps references to the fields of `o` and fills them while parsing, so `o` must
// outlive the parse.
CLI::App* AddSimulateCommand(CLI::App& app, CommandOptions& o) {
    CLI::App* cmd =
        app.add_subcommand("simulate", "Play bot players through the game's economy and print its figures");
    cmd->add_option("--players", o.run.players, "Bot players, played one after another")
        ->check(CLI::Range(1, 10000))
        ->capture_default_str();
    cmd->add_option("--hours", o.run.hours, "Game hours each bot plays")
        ->check(NumberFrom(0.001, 1000.0))
        ->capture_default_str();
    cmd->add_option("--seed", o.run.seed, "Seed of every draw: the same seed gives the same figures")
        ->check(SeedNumber())
        ->capture_default_str();
    cmd->add_option("--strategy", o.run.strategy,
                    "Every bot's strategy (" + StrategyNames() + "); default: in turn")
        ->check([](const std::string& s) {
            // An empty string tells the parser that the value is accepted; other text becomes its
            // error message.
            return FindStrategy(s) ? std::string()
                                   : "unknown strategy '" + s + "' (known: " + StrategyNames() + ")";
        });
    cmd->add_option("--chart", o.chart, "SVG file for the balance chart")->capture_default_str();
    cmd->add_option("--appraisal-packs", o.run.appraisalPacks,
                    "Packs of each kind opened alone to price them")
        ->check(CLI::Range(0, 1000000))
        ->capture_default_str();
    return cmd;
}

int RunSimulateCommand(CommandOptions o, const std::string& contentDir) {
    std::string why;
    const std::optional<World> world = LoadWorld(contentDir, &why);
    if (!world) {
        std::cerr << "cardsmith: cannot simulate: " << why << '\n';
        return automation::kExitBrokenContent;
    }
    // A chart that cannot be written is said before the run, not after it.
    std::ofstream chart(o.chart, std::ios::binary | std::ios::trunc);
    // Opening has already emptied an existing chart file. Broken content returns earlier and so
    // leaves an old chart untouched.
    if (!chart) {
        std::cerr << "cardsmith: cannot write the chart to " << o.chart
                  << " (choose another with --chart FILE)\n";
        return automation::kExitUsage;
    }
    // The bots' screens would write their information lines for every card; the figures are the output.
    Log::SetConsoleLevel(LogLevel::Warning);
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    auto progress = [&](double done) {
        // Redirected output gets no progress text, only the table and the closing line.
        if (!terminal) return;
        // With 20 players, 10 hours and done = 0.5 this shows "simulating 20 bots x 10 h:  50.0%".
        // The percentage is padded to five characters, so each update covers the last one fully.
        std::cout << fmt::format("\rsimulating {} bot{} x {:g} h: {:5.1f}%", o.run.players,
                                 o.run.players == 1 ? "" : "s", o.run.hours, done * 100.0)
                  << std::flush;
    };
    const Figures figures = Simulate(*world, o.run, progress);
    // Returns to the first column and erases the progress line, so the table starts on a clean
    // row.
    if (terminal) std::cout << "\r\033[K" << std::flush;
    std::cout << FormatTable(figures, o.run);
    chart << BalanceChartSvg(figures, o.run);
    chart.close();
    // Closing flushes what is still buffered, so a full disk may show only now; testing before the
    // close could miss it.
    if (!chart) {
        std::cerr << "cardsmith: could not write the chart to " << o.chart << '\n';
        return automation::kExitUsage;
    }
    std::cout << "\nBalance chart: " << o.chart << '\n';
    return automation::kExitOk;
}

}  // namespace cs::simulate
