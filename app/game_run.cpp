// A run from start to finish: the mode (window, or headless when asked or when there is no
// display), the content read once, the engine set up, the backend, the loop, the finish.
#include "game_run.h"

#include <chrono>
#include <iostream>
#include <memory>

#include "automation/script_runner.h"
#include "catalogue/content_loader.h"
#include "game_loop.h"
#include "game_setup.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "platform_host.h"
#include "render_backend.h"
#include "run_mode.h"

namespace cs {
namespace {

std::uint64_t Seed(const AppOptions& o) {
    return o.seed ? *o.seed
                  : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// After the loop: the final screenshot the options ask for.
int Finish(Engine& engine, const AppOptions& o, int exitCode) {
    if (o.screenshot.empty()) return exitCode;
    std::string error;
    if (!engine.Service<SceneRenderer>().SaveScreenshot(o.screenshot, &error)) {
        std::cerr << "cardsmith: no screenshot: " << error << '\n';
        return exitCode == automation::kExitOk ? automation::kExitScriptFailed : exitCode;
    }
    std::cout << "cardsmith: screenshot written to " << o.screenshot << std::endl;
    return exitCode;
}

// Everything a run holds, on the heap: in the browser the frames go on after RunGame's caller
// has been left.
struct GameSession {
    GameSession(AppOptions o, RunMode m, std::uint64_t seed)
        : options(std::move(o)), mode(std::move(m)), engine(seed) {}
    AppOptions options;
    RunMode mode;
    Engine engine;
    std::unique_ptr<GameLoop> loop;
};

}  // namespace

int RunGame(AppOptions o) {
    std::optional<Catalogue> catalogue = LoadGameContent(o.content);
    if (!catalogue) return automation::kExitBrokenContent;
    int exitCode = automation::kExitOk;
    std::optional<RunMode> mode = ChooseRunMode(o, &exitCode);
    if (!mode) return exitCode;
    if (mode->save) o.save = *mode->save;
    // A headless run's log is read afterwards, beside its script and screenshots: by frame.
    Log::SetFrameStamp(o.logFrames.value_or(mode->headless));

    const std::uint64_t seed = Seed(o);
    auto session = std::make_shared<GameSession>(std::move(o), std::move(*mode), seed);
    Engine& engine = session->engine;
    const AppOptions& options = session->options;
    if (!SetUpEngine(engine, options, std::move(*catalogue))) {
        if (!session->mode.headless)
            host::ShowStartFailure(
                "Cardsmith is already running on this save.\n"
                "Switch to the open game, or close it and start again.");
        return automation::kExitSaveInUse;
    }
    if (int code = SetUpAds(engine, options, seed, session->mode.headless)) return code;
    const std::string scene = StartScene(options);
    if (!engine.scenes().Exists(scene)) {
        std::cerr << "cardsmith: there is no scene \"" << scene << "\"\n";
        return automation::kExitUsage;
    }
    if (!ChooseRenderBackend(engine, options, session->mode)) return automation::kExitUsage;

    engine.scenes().LoadScene(scene);
    session->loop = std::make_unique<GameLoop>(engine, options, session->mode, scene);
    host::AttachPage(engine, session->loop->host());
    return host::RunFrames([session]() -> std::optional<int> {
        std::optional<int> code = session->loop->Frame();
        if (code) code = Finish(session->engine, session->options, *code);
        return code;
    });
}

int DumpScene(const AppOptions& o, const std::string& name) {
    Engine engine(1);
    AppOptions dumpOptions = o;
    dumpOptions.save = std::string(SaveStore::kInMemory);  // a dump never touches the player's save
    (void)SetUpEngine(engine, dumpOptions, LoadCatalogue(o.content).catalogue);  // in memory: never held
    std::string why;
    std::optional<std::string> dump = DumpSceneByName(engine, name, &why);
    if (!dump) {
        std::cerr << "cardsmith: " << why << '\n';
        return engine.scenes().Exists(name) ? automation::kExitBrokenContent : automation::kExitUsage;
    }
    std::cout << *dump << '\n';
    return automation::kExitOk;
}

}  // namespace cs
