// cardsmith: plays in a portrait window; headless runs, scripts and content checks on request.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app_options.h"
#include "automation/script_runner.h"
#include "catalogue/content_validator.h"

using namespace cs;

namespace {

int ValidateContentCommand(const std::string& content, bool requirePictures) {
    ValidationOptions opts;
    opts.requirePictureFiles = requirePictures;
    ValidationReport report = ValidateContent(content, opts);
    for (const std::string& line : report.Lines()) std::cout << line << '\n';
    if (report.ok()) {
        std::cout << "content in " << content << " is valid\n";
        return automation::kExitOk;
    }
    std::cerr << "cardsmith: content in " << content << " has " << report.issues.size() << " problem"
              << (report.issues.size() == 1 ? "" : "s") << '\n';
    return automation::kExitBrokenContent;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Cardsmith, a card game. Plays in a portrait window; the mouse acts as a finger.\n"
                 "Exit codes: 0 done, 1 a script expectation or screenshot failed, 2 wrong usage or missing "
                 "files, 3 broken content."};
    app.set_version_flag("--version", "cardsmith 0.1");
    AppOptions o;
    app.add_option("--save", o.save, "Save file (default: $XDG_DATA_HOME/cardsmith/save.db)");
    app.add_option("--content", o.content, "Content folder (default: the one the game was built with)");
    app.add_option("--scene", o.scene, "Start in this scene instead of the start scene");
    app.add_option("--seed", o.seed, "Seed of the engine's random generator (default: from the clock)");
    app.add_flag("--headless", o.headless, "No window: fixed 1/60 s frames as fast as possible");
    auto* frames = app.add_option("--frames", o.frames, "Stop after N frames")->check(CLI::PositiveNumber);
    auto* seconds = app.add_option("--seconds", o.seconds, "Stop after S seconds")->check(CLI::PositiveNumber);
    frames->excludes(seconds);
    app.add_option("--screenshot", o.screenshot, "Save a PNG of the last frame after the run");
    app.add_option("--script", o.script, "Run an automation script (see content/scripts/demo.txt)");
    app.add_option("--output", o.output, "Folder for a script's screenshots and dumps (default: current folder)");
    app.add_option("--time-scale", o.timeScale, "Game time scale (1 = normal)")->check(CLI::NonNegativeNumber);
    app.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(64, 8192));

    app.fallthrough();  // --content and friends also after a subcommand (inherited by subcommands)
    bool requirePictures = false;
    auto* validate = app.add_subcommand("validate-content", "Check the content folder and exit");
    validate->add_flag("--require-pictures", requirePictures, "Also require every picture file to exist");
    std::string dumpName;
    auto* dump = app.add_subcommand("dump-scene", "Print a scene's objects and components and exit");
    dump->add_option("name", dumpName, "Scene name")->required();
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

    if (o.content.empty()) o.content = CS_CONTENT_DIR;
    std::error_code ec;
    if (!std::filesystem::is_directory(o.content, ec)) {
        std::cerr << "cardsmith: no content folder at " << o.content << " (choose one with --content DIR)\n";
        return automation::kExitUsage;
    }
    if (*validate) return ValidateContentCommand(o.content, requirePictures);
    if (*dump) return DumpScene(o, dumpName);
    return RunGame(std::move(o));
}
