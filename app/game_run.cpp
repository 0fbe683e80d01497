// The run itself: content check, engine and save store, window or headless loop, script, screenshot.
#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <iostream>
#include <thread>

#include "app_options.h"
#include "automation/script_runner.h"
#include "catalogue/content_loader.h"
#include "catalogue/content_validator.h"
#include "catalogue/sprite_repository.h"
#include "content_components.h"
#include "demo/demo_scene.h"
#include "engine_host.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/scene_files.h"
#include "platform/render/display.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window_input.h"
#include "platform/save/save_store.h"
#include "platform/ui/pointer_input.h"

namespace cs {
namespace {

using automation::ScriptRunner;
using Clock = std::chrono::steady_clock;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr long long kHeadlessDefaultFrames = 300;  // 5 s when nothing else bounds a headless run

bool CheckContent(const std::string& content) {
    ValidationReport report = ValidateContent(content);
    if (report.ok()) return true;
    std::vector<std::string> lines = report.Lines();
    for (size_t i = 0; i < lines.size() && i < 10; ++i) std::cerr << lines[i] << '\n';
    std::cerr << fmt::format("cardsmith: the content in {} is broken ({} problem{}); the game does not start. "
                             "See cardsmith validate-content.\n",
                             content, lines.size(), lines.size() == 1 ? "" : "s");
    return false;
}

void SetUpEngine(Engine& engine, const AppOptions& o) {
    // The game's managers find the store through engine.Require<SaveStore>(): it must be in
    // place before the first scene makes them.
    engine.SetService(std::make_unique<SaveStore>(o.save.empty() ? SaveStore::DefaultPath() : o.save));
    engine.time().SetTimeScale(o.timeScale);
    RegisterContentComponents();
    // The catalogue every view and rule reads, in place before a scene's repository is made.
    InstallCatalogue(engine, LoadCatalogue(o.content).catalogue);
    // Scenes not registered in code are content/scenes/<name>.json.
    InstallSceneFiles(engine, o.content);
    RegisterDemoScene(engine);
}

std::string StartScene(const AppOptions& o) {
    // The renderer showcase stands in for the game's start scene until that exists.
    return o.scene.empty() ? std::string(kDemoSceneName) : o.scene;
}

bool ScriptTakesScreenshots(const automation::Script& s) {
    for (const auto& step : s.steps)
        if (step.kind == automation::Step::Kind::Screenshot) return true;
    return false;
}

}  // namespace

int RunGame(AppOptions o) {
    if (!CheckContent(o.content)) return automation::kExitBrokenContent;

    std::optional<automation::Script> script;
    if (!o.script.empty()) {
        std::string error;
        script = automation::LoadScript(o.script, &error);
        if (!script) {
            std::cerr << "cardsmith: " << error << '\n';
            return automation::kExitUsage;
        }
    }

    if (!o.headless) {
        DisplayInfo display = ProbeDisplay();
        if (!display.available) {
            std::filesystem::path shots =
                o.output.empty() ? std::filesystem::temp_directory_path() / "cardsmith-demo" : std::filesystem::path(o.output);
            std::string demo = (std::filesystem::path(o.content) / "scripts" / "demo.txt").string();
            bool ownScript = script.has_value();
            std::cout << fmt::format("cardsmith: no display available ({}); running {} headless, screenshots in {}",
                                     display.reason, ownScript ? o.script : demo, shots.string())
                      << std::endl;
            o.headless = true;
            o.output = shots.string();
            if (!ownScript) {
                std::string error;
                script = automation::LoadScript(demo, &error);
                if (!script) {
                    std::cerr << "cardsmith: " << error << '\n';
                    return automation::kExitUsage;
                }
            }
        }
    }

    Engine engine(o.seed ? *o.seed : static_cast<std::uint64_t>(Clock::now().time_since_epoch().count()));
    SetUpEngine(engine, o);
    std::string scene = StartScene(o);
    if (!engine.scenes().Exists(scene)) {
        std::cerr << "cardsmith: there is no scene \"" << scene << "\"\n";
        return automation::kExitUsage;
    }

    auto& sceneRenderer = engine.Service<SceneRenderer>();
    bool wantPictures = !o.screenshot.empty() || (script && ScriptTakesScreenshots(*script));
    RendererOptions ro;
    ro.width = o.width;
    ro.height = o.height;
    ro.contentDir = o.content;
    if (!o.headless) {
        std::string error;
        auto gl = CreateGlRenderer(ro, &error);
        if (!gl) {
            std::cerr << "cardsmith: cannot open the game window: " << error << '\n';
            return automation::kExitUsage;
        }
        sceneRenderer.SetBackend(std::move(gl));
    } else if (wantPictures) {
        // Screenshots without a display: SDL's offscreen driver gives a real GL context.
        std::string error;
        auto gl = CreateOffscreenRenderer({ro.width, ro.height}, ro.contentDir, &error);
        if (gl) sceneRenderer.SetBackend(std::move(gl));
        else Log::Warning("No offscreen rendering (" + error + "); screenshots cannot be taken");
        sceneRenderer.SetDrawEveryFrame(false);
    }
    if (o.headless && !sceneRenderer.backend().Draws())
        sceneRenderer.SetBackend(CreateHeadlessRenderer({o.width, o.height}));
    // Canvases lay out for the screen the game is drawn on (also when nothing is drawn).
    engine.Service<PointerInput>().SetScreenSize(sceneRenderer.ScreenSize());

    engine.scenes().LoadScene(scene);

    EngineHost host(engine);
    std::unique_ptr<ScriptRunner> runner;
    if (script) {
        std::filesystem::path out = o.output.empty() ? std::filesystem::path(".") : std::filesystem::path(o.output);
        runner = std::make_unique<ScriptRunner>(std::move(*script), host, out);
    }

    std::optional<long long> frameLimit = o.frames;
    if (o.headless && !frameLimit && !o.seconds && !runner) frameLimit = kHeadlessDefaultFrames;
    double elapsed = 0.0;
    long long frame = 0;
    Clock::time_point last = Clock::now();
    std::vector<InputEvent> events;
    bool quit = false;
    int exitCode = automation::kExitOk;
    while (!quit) {
        float dt = kHeadlessFrame;
        if (!o.headless) {
            events.clear();
            sceneRenderer.backend().PollEvents(events);
            quit = DeliverWindowEvents(engine, events);
            Clock::time_point now = Clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        if (quit) break;
        engine.Step(dt);
        ++frame;
        elapsed += dt;
        if (frame == 1 && !engine.scenes().GetSceneByName(scene)) {
            std::cerr << "cardsmith: scene \"" << scene << "\" did not load (see the errors above)\n";
            return automation::kExitBrokenContent;
        }
        if (runner) {
            ScriptRunner::Status status = runner->Tick(dt);
            if (status == ScriptRunner::Status::Failed) {
                std::cerr << "cardsmith: script failed: " << runner->failure() << '\n';
                exitCode = automation::kExitScriptFailed;
                break;
            }
            if (status == ScriptRunner::Status::Passed) {
                Log::Info(fmt::format("Script {} passed ({} steps)", runner->script().name,
                                      runner->script().steps.size()));
                break;
            }
        }
        if (frameLimit && frame >= *frameLimit) break;
        if (o.seconds && elapsed + 1e-9 >= *o.seconds) break;
        if (!o.headless) {
            int fps = engine.time().targetFrameRate();
            if (fps > 0) {
                auto target = last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(target);
            }
        }
    }

    if (!o.screenshot.empty()) {
        std::string error;
        if (!sceneRenderer.SaveScreenshot(o.screenshot, &error)) {
            std::cerr << "cardsmith: no screenshot: " << error << '\n';
            return exitCode == automation::kExitOk ? automation::kExitScriptFailed : exitCode;
        }
        std::cout << "cardsmith: screenshot written to " << o.screenshot << std::endl;
    }
    return exitCode;
}

int DumpScene(const AppOptions& o, const std::string& name) {
    Engine engine(1);
    AppOptions dumpOptions = o;
    dumpOptions.save = std::string(SaveStore::kInMemory);  // a dump never touches the player's save
    SetUpEngine(engine, dumpOptions);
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
