// cs_kill_test: kills the game with SIGKILL in the middle of whole player actions and checks the
// save file after each kill (kill_test.h). Exits 1 on any fault.
//   cs_kill_test --kills 1000 --seed 7 [--save-dir DIR] [--actions sale,pack] [--content DIR]
#include <CLI/CLI.hpp>
#include <iostream>

#include "kill_test.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
    using namespace cs::killtest;
    KillOptions options;
    std::string content = CS_CONTENT_DIR;
    std::vector<std::string> actions;
    CLI::App app{"Kills the game in the middle of player actions and checks its save after each kill"};
    app.add_option("--kills", options.kills, "Children to kill during an action")
        ->check(CLI::Range(1, 1'000'000));
    app.add_option("--seed", options.seed, "Seed of the actions, their choices and the moments of the kills");
    app.add_option("--save-dir", options.saveDir,
                   "Folder for the save and its reference copy (default: a fresh one)");
    app.add_option("--actions", actions, "Actions to play (sale, made-card, pack, exchange, trade)")
        ->delimiter(',');
    app.add_option("--content", content, "The content folder");
    CLI11_PARSE(app, argc, argv);
    if (!actions.empty()) {
        options.actions.clear();
        for (const std::string& name : actions) {
            std::optional<Action> a = ParseAction(name);
            if (!a) {
                std::cerr << "cs_kill_test: no action \"" << name << "\"\n";
                return 2;
            }
            options.actions.push_back(*a);
        }
    }
    std::optional<World> world = LoadWorld(content);
    if (!world) return 2;
    cs::Log::SetConsoleLevel(cs::LogLevel::Error);  // the game's start on each file says a lot
    options.log = &std::cerr;
    const KillFigures figures = RunKillTest(*world, options);
    PrintFigures(std::cout, figures);
    return figures.total.Faults() == 0 && figures.faults.empty() ? 0 : 1;
}
