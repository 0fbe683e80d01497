// cardsmith: plays in a portrait window; headless runs, scripts and content checks on request.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "ads/ad_configuration.h"
#include "app_options.h"
#include "automation/script_runner.h"
#include "build_info.h"
#include "catalogue/content_loader.h"
#include "catalogue/content_validator.h"
#include "content_check.h"
#include "content_fields.h"
#include "crash_report.h"
#include "game_run.h"
#include "monkey/monkey_command.h"
#include "packs/cardpack_definition.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "run_log.h"
#include "save_transfer.h"
#include "simulate/simulate_command.h"
#include "trading/trade_card_pools.h"

using namespace cs;

namespace {

int ValidateContentCommand(const std::string& content, bool requirePictures) {
    // The screens are built with the game's managers, which say what they do at start-up: only
    // errors are worth a line beside the report.
    Log::SetConsoleLevel(LogLevel::Error);
    ValidationOptions opts;
    opts.requirePictureFiles = requirePictures;
    LoadReport report = ValidateContent(content, opts);
    report.Merge(LoadAdsContent(content).report);  // the advertising file is checked with the rest
    const Catalogue catalogue = LoadCatalogue(content).catalogue;
    const CardpackLoad packs = LoadCardpacks(content, catalogue);  // and the packs
    report.Merge(packs.report);
    report.Merge(CheckPackSet(content, packs));  // the screens' packs are there
    // The trading pools name catalogue records too: checked once the catalogue is sound.
    if (report.ok()) report.Merge(ValidateTradePools(content, catalogue));
    report.Merge(CheckScreens(content));  // every scene and template built, every graph's names resolved
    for (const std::string& line : report.Lines()) std::cout << line << '\n';
    if (report.ok()) {
        std::cout << "content in " << content << " is valid\n";
        return automation::kExitOk;
    }
    std::cerr << "cardsmith: content in " << content << " has " << report.size() << " problem"
              << (report.size() == 1 ? "" : "s") << '\n';
    return automation::kExitBrokenContent;
}

LogLevel LogLevelNamed(const std::string& name) {
    if (name == "debug") return LogLevel::Debug;
    if (name == "warning") return LogLevel::Warning;
    if (name == "error") return LogLevel::Error;
    return LogLevel::Info;
}

// This run's log file in the state folder, and the crash report that also writes there. Without
// the folder the game plays on, its log on the console only.
void StartRunLog(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The page's console keeps the lines; a file in the page's memory would only grow.
    (void)argc;
    (void)argv;
#else
    std::string header = fmt::format("Cardsmith {}:", BuildVersion());
    for (int i = 0; i < argc; ++i) header += fmt::format(" {}", argv[i]);
    std::string why;
    std::string file;
    if (auto log = RunLog::Start(RunLog::DefaultFolder(), RunLog::kKeptRuns, header, &why))
        if (Log::AlsoWriteTo(log->File().string(), &why)) file = log->File().string();
    if (file.empty())
        std::cerr << "cardsmith: no log file (" << why << "); the log goes to the console only\n";
    crash::InstallReport(file);
#endif
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGXFSZ
    // Past the file-size limit (ulimit -f) a write would kill the process without a word; ignored,
    // the write fails with EFBIG and the save code reports it like any other failed write.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    CLI::App app{
        "Cardsmith, a card game. Plays in a portrait window; the mouse acts as a finger.\n"
        "Exit codes: 0 done, 1 a script expectation or screenshot failed, 2 wrong usage or missing "
        "files, 3 broken content, 4 another run holds the save (\"Cardsmith is already running on this "
        "save\")."};
    app.set_version_flag("--version", fmt::format("cardsmith {}", BuildVersion()));
    AppOptions o;
    AddAppOptions(app, o);
    // Hidden (no group): for the tests of what a crash leaves behind.
    std::string crashKind;
    app.add_option("--crash-on-purpose", crashKind, "Crash: segv, abort or throw")
        ->check(CLI::IsMember({"segv", "abort", "throw"}))
        ->group("");

    app.fallthrough();  // --content and friends also after a subcommand (inherited by subcommands)
    bool requirePictures = false;
    auto* validate = app.add_subcommand("validate-content", "Check the content folder and exit");
    validate->add_flag("--require-pictures", requirePictures, "Also require every picture file to exist");
    auto* fields =
        app.add_subcommand("content-fields", "Print the reference of every content field and exit");
    std::string dumpName;
    auto* dump = app.add_subcommand("dump-scene", "Print a scene's objects and components and exit");
    dump->add_option("name", dumpName, "Scene name")->required();
    std::string exportFile, importFile;
    auto* save = app.add_subcommand(
        "save", "Export the save (--save FILE, as for play) to JSON, or replace it from JSON");
    auto* exportSave =
        save->add_subcommand("export", "Write every key of the save to FILE.json (docs/SAVE_EXPORT.md)");
    exportSave->add_option("file", exportFile, "The JSON file to write")->required();
    auto* importSave = save->add_subcommand(
        "import", "Check FILE.json against the catalogue, then replace the save by it, keeping the old file");
    importSave->add_option("file", importFile, "The JSON file to read")->required();
    save->require_subcommand(1, 1);
    simulate::CommandOptions simulateOptions;
    auto* simulateCmd = simulate::AddSimulateCommand(app, simulateOptions);
    monkey::MonkeyOptions monkeyOptions;
    auto* monkeyCmd = monkey::AddMonkeyCommand(app, monkeyOptions);
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "cardsmith: " << e.what() << " (see cardsmith --help)\n";
        return automation::kExitUsage;
    }

    if (!o.logLevel.empty()) Log::SetConsoleLevel(LogLevelNamed(o.logLevel));
    StartRunLog(argc, argv);
    if (!crashKind.empty()) crash::CrashOnPurpose(crashKind);

    if (o.content.empty()) o.content = DefaultContentDir().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(o.content, ec)) {
        std::cerr << "cardsmith: no content folder at " << o.content << " (choose one with --content DIR)\n";
        return automation::kExitUsage;
    }
    if (*validate) return ValidateContentCommand(o.content, requirePictures);
    if (*fields) {
        std::cout << ContentFieldReference();
        return 0;
    }
    if (*dump) return DumpScene(o, dumpName);
    const std::string savePath = o.save.empty() ? SaveStore::DefaultPath() : o.save;
    if (*exportSave) return ExportSaveCommand(savePath, o.content, exportFile);
    if (*importSave) return ImportSaveCommand(savePath, o.content, importFile);
    if (*simulateCmd) return simulate::RunSimulateCommand(std::move(simulateOptions), o.content);
    if (*monkeyCmd) return monkey::RunMonkeyCommand(std::move(monkeyOptions), o);
    return RunGame(std::move(o));
}
