#include "render_backend.h"

#include <iostream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui/pointer_input.h"

namespace cs {
namespace {

bool TakesScreenshots(const AppOptions& o, const RunMode& mode) {
    if (!o.screenshot.empty()) return true;
    if (mode.script)
        for (const auto& step : mode.script->steps)
            if (step.kind == automation::Step::Kind::Screenshot) return true;
    return false;
}

}  // namespace

bool ChooseRenderBackend(Engine& engine, const AppOptions& o, const RunMode& mode) {
    auto& sceneRenderer = engine.Service<SceneRenderer>();
    if (!mode.headless) {
        RendererOptions ro;
        ro.width = o.width;
        ro.height = o.height;
        ro.contentDir = o.content;
        std::string error;
        auto gl = CreateGlRenderer(ro, &error);
        if (!gl) {
            std::cerr << "cardsmith: cannot open the game window: " << error << '\n';
            return false;
        }
        sceneRenderer.SetBackend(std::move(gl));
    } else if (TakesScreenshots(o, mode)) {
        // Screenshots without a display: SDL's offscreen driver gives a real GL context, drawn
        // only when a picture is taken.
        std::string error;
        auto gl = CreateOffscreenRenderer({o.width, o.height}, o.content, &error);
        if (gl)
            sceneRenderer.SetBackend(std::move(gl));
        else
            Log::Warning("No offscreen rendering (" + error + "); screenshots cannot be taken");
        sceneRenderer.SetDrawEveryFrame(false);
    }
    if (mode.headless && !sceneRenderer.backend().Draws())
        sceneRenderer.SetBackend(CreateHeadlessRenderer({o.width, o.height}));
    // Canvases lay out for the screen the game is drawn on (also when nothing is drawn).
    engine.Service<PointerInput>().SetScreenSize(sceneRenderer.ScreenSize());
    return true;
}

}  // namespace cs
