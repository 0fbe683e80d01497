#pragma once
// The monkey soak: plays the real game from its start scene by random actions, all drawn from one
// seed (the monkey's choices, the engine's generator, the ads' behaviour; frames of a fixed
// length), and checks the invariants after every action. The same seed replays the same run.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app_options.h"
#include "catalogue/catalogue.h"

namespace cs::monkey {

struct MonkeyOptions {
    long long actions = 1000;
    std::uint64_t seed = 1;
    // The save file played on (it must be a file: the checks read it through a second store).
    std::string save;
    std::string content;
    std::string ads;        // --ads: the simulated ad SDK's behaviour, as for play
    std::string analytics;  // --analytics
    bool trace = false;     // every action on standard error as it is done
    // One action taking longer than this (wall-clock) ends the process as a hang, with its report.
    std::chrono::seconds hangLimit{120};
    // For the checker's own tests: after this action the first illustration count in memory is
    // set to zero, a fault the checks must catch. The command line cannot set it.
    std::optional<long long> plantFaultAfter;
};

struct MonkeyReport {
    std::uint64_t seed = 0;
    long long actionsAsked = 0;
    long long actionsDone = 0;
    std::optional<std::string> failure;  // what broke, when something did
    long long failedAction = 0;          // its number (0: while starting)
    std::vector<std::string> lastActions;
    // The run began on this existing save (empty: on a fresh one), kept as it was in `saveAtStart`.
    std::string save, saveAtStart;
    double seconds = 0;  // wall-clock time of the run
    long long frames = 0;
    long long restarts = 0;
    long long adsClosed = 0;
    long long allowedAdErrors = 0;
    std::vector<std::string> loadRepairs;  // what the first load repaired in the given save
    std::map<std::string, long long> visits;

    double actionsPerSecond() const { return seconds > 0 ? actionsDone / seconds : 0.0; }
    // The report a person reads: the failure with its replay line, or the figures.
    std::string Format() const;
};

class Monkey {
  public:
    Monkey(MonkeyOptions options, Catalogue catalogue);
    MonkeyReport Run();

  private:
    MonkeyOptions options_;
    Catalogue catalogue_;
};

}  // namespace cs::monkey
