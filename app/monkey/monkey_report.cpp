// How a monkey run is told: a failure with what to type to replay it, or the run's figures.
#include <fmt/format.h>

#include "monkey/monkey.h"

namespace cs::monkey {

// Turns a run's report into text, in one of two shapes. With a failure set, it gives the failed
// action, the reason, the last actions and a replay command, then returns before the statistics.
// The replay asks for the actions up to the failed one but at least 1, so a failure at action 0
// prints --actions 1; without a failure come speed, restarts and visits per screen.
std::string MonkeyReport::Format() const {
    std::string out;
    if (failure) {
        out += fmt::format("cardsmith monkey: FAILED at action {} of {} (seed {}): {}\n", failedAction,
                           actionsAsked, seed, *failure);
        out += fmt::format("the last {} actions:\n", lastActions.size());
        for (const std::string& line : lastActions) out += "  " + line + "\n";
        out += fmt::format("replay: cardsmith monkey --actions {} --seed {} (on a fresh save)\n",
                           std::max(failedAction, 1LL), seed);
        return out;
    }
    out += fmt::format("cardsmith monkey: {} actions, seed {}: every invariant held\n", actionsDone, seed);
    out += fmt::format("  {:.1f} s, {:.0f} actions/s, {} frames ({:.0f} s of play)\n", seconds,
                       actionsPerSecond(), frames, frames / 60.0);
    out += fmt::format("  {} restarts, {} ads closed by the monkey, {} advertising error lines allowed\n",
                       restarts, adsClosed, allowedAdErrors);
    out += "screens visited:\n";
    for (const auto& [screen, count] : visits) out += fmt::format("  {:<24} {}\n", screen, count);
    return out;
}

}  // namespace cs::monkey
