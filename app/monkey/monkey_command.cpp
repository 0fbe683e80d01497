/*
 * Declares the command's options and carries the command out. A run picks its save, refuses one
 * that is in use, loads the content, copies an existing save aside, plays, and prints the report.
 * Files are removed only after a run without failure, since a failure needs them for the replay.
 * The steps that can refuse the run all come before the monkey starts.
 */
#include "monkey/monkey_command.h"

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>

#include "automation/script_runner.h"
#include "cli_checks.h"
#include "game_setup.h"
#include "platform/core/log.h"
#include "platform/save/save_lock.h"
#include "platform/save/save_store.h"

namespace cs::monkey {
namespace {

// The process id keeps parallel runs with the same seed on separate files: process 4120 with seed
// 7 gets cardsmith-monkey-4120-7.db.
std::filesystem::path FreshSavePath(std::uint64_t seed) {
    return std::filesystem::temp_directory_path() /
           fmt::format("cardsmith-monkey-{}-{}.db", static_cast<long>(getpid()), seed);
}

}  // namespace

// The options are bound by reference and filled in while the command line is parsed, so `o` must
// outlive the parsing.
CLI::App* AddMonkeyCommand(CLI::App& app, MonkeyOptions& o) {
    CLI::App* cmd = app.add_subcommand(
        "monkey",
        "Play the game headless by random actions, checking the inventory, the save and the log after each");
    cmd->add_option("--actions", o.actions, "Actions to play")
        ->check(CLI::Range(1LL, 100'000'000LL))
        ->capture_default_str();
    cmd->add_option("--seed", o.seed, "Seed of every draw: the same seed replays the same actions")
        ->check(SeedNumber())
        ->capture_default_str();
    cmd->add_option("--hang-seconds", o.hangLimit,
                    "An action taking longer than this (wall-clock) fails the run as a hang")
        ->check(CLI::Range(1, 86400))
        ->capture_default_str();
    cmd->add_flag("--trace", o.trace, "Print every action on standard error as it is done");
    return cmd;
}

int RunMonkeyCommand(MonkeyOptions o, const AppOptions& app) {
    o.content = app.content;
    o.ads = app.ads;
    o.analytics = app.analytics;
    const bool freshSave = app.save.empty();
    const std::filesystem::path save = freshSave ? FreshSavePath(o.seed) : std::filesystem::path(app.save);
    // Process ids come round again, so a file of the same name may be left from an earlier run;
    // playing on it would not be a fresh start.
    if (freshSave) SaveStore::RemoveFiles(save.string());
    o.save = save.string();
    // The lock object is a temporary that is gone once the condition has been evaluated; it is not
    // held for the run.
    if (!freshSave && SaveLock::Take(o.save).state() == SaveLock::State::HeldElsewhere) {
        SayTheSaveIsInUse(o.save);  // the game would start on it and fight the other run
        return automation::kExitSaveInUse;
    }
    std::optional<Catalogue> catalogue = LoadGameContent(o.content);
    if (!catalogue) return automation::kExitBrokenContent;
    // The game's information lines would bury the report; errors still show as they happen.
    Log::SetConsoleLevel(LogLevel::Error);
    Log::SetFrameStamp(app.logFrames.value_or(true));  // headless: its errors read by frame
    // A failure replays only from the save as it was before the run changed it: a copy is kept.
    std::error_code ec;
    const std::string atStart = save.string() + ".monkey-start";
    // A save that is named but does not exist yet has nothing to copy. The report's `save` then
    // stays empty and its replay line speaks of a fresh save.
    const bool existing = !freshSave && std::filesystem::is_regular_file(save, ec);
    if (existing) {
        // copy_file fails when its target exists, so the copy from an earlier run has to go first.
        SaveStore::RemoveFiles(atStart);
        std::filesystem::copy_file(save, atStart, ec);
        // SQLite may hold committed changes in the -wal file that are not in the main file yet, so
        // the main file alone could be an older state.
        if (!ec && std::filesystem::exists(save.string() + "-wal"))
            std::filesystem::copy_file(save.string() + "-wal", atStart + "-wal", ec);
        if (ec) {
            std::cerr << "cardsmith: cannot keep a copy of " << save.string() << " as " << atStart << ": "
                      << ec.message() << '\n';
            return automation::kExitUsage;
        }
    }
    MonkeyReport report = Monkey(o, std::move(*catalogue)).Run();
    if (existing) {
        report.save = save.string();
        report.saveAtStart = atStart;
        if (!report.failure) SaveStore::RemoveFiles(atStart);
    }
    std::cout << report.Format() << std::flush;
    // Only the file made here is deleted; a save named by the user stays, whatever the result.
    if (freshSave && !report.failure) SaveStore::RemoveFiles(save.string());
    if (report.failure) std::cout << "the save played on is kept: " << save.string() << '\n';
    return report.failure ? automation::kExitScriptFailed : automation::kExitOk;
}

}  // namespace cs::monkey
