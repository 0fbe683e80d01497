#pragma once
// The kill test: rounds of one whole player action on the save file, each in a child killed with
// SIGKILL at a random moment of the action. Before each, the same action runs to its end on a
// copy of the file (the reference), which gives every key's value before and after it. After
// each kill the file must pass its integrity check, every key must hold its value before or
// after, the action must be on disk wholly or not at all, and the game must start on the file.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "player_actions.h"

namespace cs::killtest {

struct KillOptions {
    int kills = 100;         // children killed during an action
    std::uint64_t seed = 1;  // the actions, their choices and the moments of the kills
    std::string saveDir;     // holds the save and the reference copy; empty: a fresh temporary folder
    std::vector<Action> actions{std::begin(kPlayerActions), std::end(kPlayerActions)};
    std::ostream* log = nullptr;  // each fault as it is found, and a line per 100 kills
};

struct ActionFigures {
    int kills = 0;     // children killed during the action
    int finished = 0;  // children that finished before the kill came
    int skipped = 0;   // rounds the save offered nothing for (no card to sell, ...)
    int broken = 0;    // rounds the action could not be played
    int corrupt = 0;   // files failing the integrity check, or the game failing to start on them
    int mixed = 0;     // keys holding neither their value before nor after
    int half = 0;      // actions on disk in part
    int wholly = 0;    // kills after which the action was wholly on disk
    int notAtAll = 0;  // kills after which none of it was
    void Add(const ActionFigures& o);
    int Faults() const { return broken + corrupt + mixed + half; }
};

struct KillFigures {
    std::map<Action, ActionFigures> byAction;
    ActionFigures total;
    double seconds = 0;
    std::vector<std::string> faults;  // one line each: round, action, seed, what was wrong
};

// Runs the test; stops early only when the file is left unusable.
KillFigures RunKillTest(const World& world, const KillOptions& options);

// The figures as a table, a line per action and the total.
void PrintFigures(std::ostream& out, const KillFigures& figures);

}  // namespace cs::killtest
