/*
 * Runs the soak: starts the game, checks it once, then repeats pick, play, observe and check until
 * a fault appears or the asked number of actions is done. Every ordinary ending goes through one
 * lambda that gathers the report from the objects of the run. An action that does not end is
 * handled apart, by a watchdog that prints a shorter report and ends the process. Draws are made
 * in a fixed order, and a replay depends on that order.
 */
#include "monkey/monkey.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "inventory/player_inventory.h"
#include "monkey/action_history.h"
#include "monkey/action_picker.h"
#include "monkey/action_player.h"
#include "monkey/action_watchdog.h"
#include "monkey/error_log_watch.h"
#include "monkey/invariant_checker.h"
#include "monkey/monkey_game.h"
#include "monkey/monkey_random.h"
#include "monkey/screen_tracker.h"
#include "platform/core/destroyed_call_check.h"
#include "platform/core/engine.h"

namespace cs::monkey {
namespace {

// Frames played after the game starts before the first check: the start scene activates at the
// end of the first frame and its managers load the save as it does.
constexpr int kStartFrames = 2;

// Changes the count in memory behind the inventory's back, so that CheckParts meets a count of 0.
// Does nothing when there is no inventory.
void PlantFault(Engine& engine, const Catalogue& catalogue) {
    auto* inv = engine.FindObjectOfType<PlayerInventory>();
    if (!inv) return;
    auto& counts = const_cast<PartCountMap&>(inv->imageCounts());
    // An empty map has no first entry, so the catalogue's first illustration stands in; the
    // catalogue must then have at least one.
    const int id = counts.Empty() ? catalogue.illustrations.front()->id : counts.begin()->first;
    counts.Set(id, 0);
}

// Turns the check on for the run and off again after it.
struct DestroyedCallsWatched {
    DestroyedCallsWatched() {
        // The checker fails on any count above 0, so reports from before the run must be dropped
        // first.
        DestroyedCallCheck::Reset();
        DestroyedCallCheck::Enable(true);
    }
    ~DestroyedCallsWatched() {
        DestroyedCallCheck::Enable(false);
        DestroyedCallCheck::Reset();
    }
};

}  // namespace

Monkey::Monkey(MonkeyOptions options, Catalogue catalogue)
    : options_(std::move(options)), catalogue_(std::move(catalogue)) {}

MonkeyReport Monkey::Run() {
    MonkeyReport report;
    report.seed = options_.seed;
    report.actionsAsked = options_.actions;
    const auto began = std::chrono::steady_clock::now();

    // Declared before the game, and so destroyed after it: the watch and the log capture cover the
    // game's start and its teardown.
    DestroyedCallsWatched watched;
    ErrorLogWatch errors;
    MonkeyRandom random(options_.seed);
    AppOptions app;
    app.save = options_.save;
    app.content = options_.content;
    app.ads = options_.ads;
    app.analytics = options_.analytics;
    MonkeyGame game(app, catalogue_);
    ActionPicker picker(random);
    ActionPlayer player(game);
    ScreenTracker screens;
    ActionHistory history;

    // Reads the game, player, log and history as they stand, so it has to be called while they
    // live. On success the number is ignored and failedAction stays 0.
    auto finish = [&](long long number, std::optional<std::string> failure) {
        report.failure = std::move(failure);
        report.failedAction = report.failure ? number : 0;
        report.lastActions = history.Lines();
        report.frames = game.framesPlayed();
        report.restarts = player.restarts();
        report.adsClosed = player.adsClosed();
        report.allowedAdErrors = errors.allowedLines();
        report.loadRepairs = errors.loadRepairs();
        report.visits = screens.visits();
        report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        return report;
    };

    std::string why;
    if (!game.Start(random.Next(), &why)) return finish(0, "the game did not start: " + why);
    game.Play(kStartFrames);
    // Observed before the first pick, so that action 1 already has a screen name to carry.
    screens.Observe(game.engine());
    // Made once for the whole run: the same second store keeps reading the file across the game's
    // restarts.
    InvariantChecker checker(game.catalogue(), game.savePath());
    auto check = [&](bool loading = false) -> std::optional<std::string> {
        // The log goes first, so a logged error is told rather than the broken state it may have
        // left. Taking the fault also empties the log, which ties each line to the action just
        // played.
        if (auto line = errors.TakeFault(loading)) return "an error was logged: " + *line;
        return checker.Check(game.engine());
    };
    // A save given damaged is repaired by its first load; a restart that repairs again is a fault.
    if (auto fault = check(/*loading=*/true)) return finish(0, fault);

    // Declared last, so it is destroyed first, before the history its callback reads.
    ActionWatchdog watchdog(options_.hangLimit, [&](long long n) {
        MonkeyReport hung;  // the main thread is stuck in the game: nothing of its report is read here
        hung.seed = options_.seed;
        hung.actionsAsked = options_.actions;
        hung.failure =
            fmt::format("action {} has not ended after {} s: the game hangs", n, options_.hangLimit.count());
        hung.failedAction = n;
        hung.lastActions = history.Lines();
        std::cout << hung.Format() << std::flush;
        // Ends the process without running destructors, which would have to take down a game that
        // is still stuck. Buffered output is not flushed by it, hence the flush above.
        std::_Exit(1);
    });
    for (long long n = 1; n <= options_.actions; ++n) {
        watchdog.Begin(n);
        MonkeyAction action = picker.Pick(game.engine());
        action.screen = screens.current();
        // Recorded before it is played, so that the report of a hang or a failed restart includes
        // the action that caused it.
        history.Add(n, action.Describe());
        if (options_.trace) std::cerr << n << ": " << action.Describe() << '\n';
        // Drawn for every action, not just for a restart, so the number of draws made here is the
        // same whatever the action is.
        const std::uint64_t restartSeed = random.Next();
        if (!player.Play(action, restartSeed, &why)) return finish(n, "the game did not start again: " + why);
        if (action.kind == MonkeyAction::Kind::Restart) screens.Forget();
        screens.Observe(game.engine());
        // Comes between the play and the check, so the check of this same action has to find the
        // fault.
        if (options_.plantFaultAfter && *options_.plantFaultAfter == n) PlantFault(game.engine(), catalogue_);
        // Set before the check: an action that breaks an invariant counts as done, while a restart
        // that fails has already returned.
        report.actionsDone = n;
        if (auto fault = check()) return finish(n, fault);
    }
    return finish(options_.actions, std::nullopt);
}

}  // namespace cs::monkey
