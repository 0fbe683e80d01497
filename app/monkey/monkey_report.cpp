// How a monkey run is told: a failure with what to type to replay it, or the run's figures.
#include <fmt/format.h>

#include <algorithm>

#include "monkey/monkey.h"

namespace cs::monkey {

// Repairs are told first in either case, then comes the failure with its replay line or the
// figures of a run that held.
std::string MonkeyReport::Format() const {
    std::string out;
    for (const std::string& line : loadRepairs)
        out += "the save was repaired when the game loaded it: " + line + "\n";
    if (failure) {
        out += fmt::format("cardsmith monkey: FAILED at action {} of {} (seed {}): {}\n", failedAction,
                           actionsAsked, seed, *failure);
        out += fmt::format("the last {} actions:\n", lastActions.size());
        for (const std::string& line : lastActions) out += "  " + line + "\n";
        // A failure while starting has number 0, but --actions accepts nothing below 1, so the
        // replay asks for one action. A failure at action 37 is replayed with 37.
        const long long actions = std::max(failedAction, 1LL);
        if (save.empty()) {
            out += fmt::format("replay: cardsmith monkey --actions {} --seed {} (on a fresh save)\n", actions,
                               seed);
            return out;
        }
        // The actions replay only from the save they began on, which the run has changed since.
        if (failedAction == 0)
            out += fmt::format(
                "the save {} itself fails the checks, before any action: a fresh save does not "
                "show it\n",
                save);
        // The replay plays on a second copy, so the kept save is unchanged and the replay can be
        // repeated.
        out += fmt::format(
            "replay: cp '{}' /tmp/replay.db && cardsmith monkey --actions {} --seed {} --save "
            "/tmp/replay.db (the save as this run began on it)\n",
            saveAtStart, actions, seed);
        return out;
    }
    out += fmt::format("cardsmith monkey: {} actions, seed {}: every invariant held\n", actionsDone, seed);
    // Play time is derived from the frame count: 7200 frames are 120 s. The 60 must agree with
    // MonkeyGame::kFrame.
    out += fmt::format("  {:.1f} s, {:.0f} actions/s, {} frames ({:.0f} s of play)\n", seconds,
                       actionsPerSecond(), frames, frames / 60.0);
    out += fmt::format("  {} restarts, {} ads closed by the monkey, {} advertising error lines allowed\n",
                       restarts, adsClosed, allowedAdErrors);
    out += "screens visited:\n";
    // Screens come in name order, as the map keeps them; names are padded to 24 columns and longer
    // ones are not cut.
    for (const auto& [screen, count] : visits) out += fmt::format("  {:<24} {}\n", screen, count);
    return out;
}

}  // namespace cs::monkey
