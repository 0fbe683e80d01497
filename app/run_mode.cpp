/*
 * Decides from the options and the display whether a run is headless, which script it plays, where
 * its output goes and which save it uses. ChooseRunMode reads a requested script first, returns
 * early when headless was asked for or a display exists, and otherwise falls back to the run's own
 * script or scene, or to the tour. The helpers print their own errors and set the exit code, which
 * is left untouched on success.
 */
#include "run_mode.h"

#include <fmt/format.h>

#include <iostream>

#include "automation/script_runner.h"
#include "platform/render/display.h"
#include "platform/save/save_store.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

std::optional<automation::Script> ReadScript(const std::string& path, int* exitCode) {
    std::string error;
    auto script = automation::LoadScript(path, &error);
    if (!script) {
        std::cerr << "cardsmith: " << error << '\n';
        *exitCode = automation::kExitUsage;
    }
    return script;
}

// A new save for the tour in its output folder: the player's own save is never played by it.
std::optional<std::string> FreshTourSave(const fs::path& output, int* exitCode) {
    std::error_code ec;
    fs::create_directories(output, ec);
    const fs::path save = output / kTourSaveFile;
    ec = SaveStore::RemoveFiles(save.string());  // journals of a tour cut off go too
    // A removal that reports no error but leaves the file also counts as a failure, since the tour
    // would then play on old progress.
    if (ec || fs::exists(save)) {
        std::cerr << fmt::format("cardsmith: cannot start a new save at {}: {}\n", save.string(),
                                 ec ? ec.message() : "the file stays");
        *exitCode = automation::kExitUsage;
        return std::nullopt;
    }
    return save.string();
}

}  // namespace

std::optional<RunMode> ChooseRunMode(const AppOptions& o, int* exitCode) {
    RunMode mode;
    mode.headless = o.headless;
    mode.output = o.output.empty() ? fs::path(".") : fs::path(o.output);
    if (!o.script.empty() && !(mode.script = ReadScript(o.script, exitCode))) return std::nullopt;
    if (mode.headless) return mode;

    DisplayInfo display = ProbeDisplay();
    if (display.available) return mode;
    mode.headless = true;
    if (mode.script || !o.scene.empty()) {
        // The run asked for its own script or scene: it plays that, headless.
        std::cout << fmt::format("cardsmith: no display available ({}); running {} headless", display.reason,
                                 mode.script ? o.script : "scene " + o.scene)
                  << std::endl;
        return mode;
    }
    // The tour's default folder is in the temporary directory and replaces the current directory
    // chosen above, so its files do not land where the game was started.
    mode.output = o.output.empty() ? fs::temp_directory_path() / "cardsmith-tour" : fs::path(o.output);
    const std::string tour = (fs::path(o.content) / "scripts" / "tour.txt").string();
    if (!(mode.script = ReadScript(tour, exitCode))) return std::nullopt;
    // With a save named by the options, mode.save stays empty and the tour plays on that save.
    if (o.save.empty() && !(mode.save = FreshTourSave(mode.output, exitCode))) return std::nullopt;
    std::cout << fmt::format(
                     "cardsmith: no display available ({}); playing the tour {} headless on the save {}, "
                     "screenshots in {}",
                     display.reason, tour, mode.save ? *mode.save : o.save, mode.output.string())
              << std::endl;
    return mode;
}

}  // namespace cs
