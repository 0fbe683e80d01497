#include "run_mode.h"

#include <fmt/format.h>

#include <iostream>

#include "automation/script_runner.h"
#include "platform/render/display.h"

namespace cs {
namespace {

std::optional<automation::Script> ReadScript(const std::string& path, int* exitCode) {
    std::string error;
    auto script = automation::LoadScript(path, &error);
    if (!script) {
        std::cerr << "cardsmith: " << error << '\n';
        *exitCode = automation::kExitUsage;
    }
    return script;
}

}  // namespace

std::optional<RunMode> ChooseRunMode(const AppOptions& o, int* exitCode) {
    RunMode mode;
    mode.headless = o.headless;
    mode.output = o.output.empty() ? std::filesystem::path(".") : std::filesystem::path(o.output);
    if (!o.script.empty() && !(mode.script = ReadScript(o.script, exitCode))) return std::nullopt;
    if (mode.headless) return mode;

    DisplayInfo display = ProbeDisplay();
    if (display.available) return mode;
    mode.headless = true;
    mode.output = o.output.empty() ? std::filesystem::temp_directory_path() / "cardsmith-demo"
                                   : std::filesystem::path(o.output);
    const std::string demo = (std::filesystem::path(o.content) / "scripts" / "demo.txt").string();
    std::cout << fmt::format("cardsmith: no display available ({}); running {} headless, screenshots in {}",
                             display.reason, mode.script ? o.script : demo, mode.output.string())
              << std::endl;
    if (!mode.script && !(mode.script = ReadScript(demo, exitCode))) return std::nullopt;
    return mode;
}

}  // namespace cs
