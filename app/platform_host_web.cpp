// The browser page around the game (web/index.html): it calls back through Module.cs* hooks and
// asks questions through cs_web_query.
#include <emscripten.h>
#include <emscripten/heap.h>
#include <fmt/format.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "engine_host.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/render/scene_renderer.h"
#include "platform/save/save_store.h"
#include "platform/ui/ui_automation.h"
#include "platform_host.h"

namespace cs::host {
namespace {

struct Page {
    FrameFn frame;
    Engine* engine = nullptr;
    EngineHost* automation = nullptr;
    std::string answer;  // cs_web_query's last answer, alive until the next query
    long long frames = 0;
};

Page& ThePage() {
    static Page* page = new Page();  // outlives main, which the browser leaves early
    return *page;
}

void OneFrame(void*) {
    Page& page = ThePage();
    const double start = emscripten_get_now();
    std::optional<int> code = page.frame();
    // The time the game's own work took, apart from what the browser and the GPU do after it.
    EM_ASM(
        {
            if (Module.csOnFrame) Module.csOnFrame($0, $1);
        },
        static_cast<double>(++page.frames), emscripten_get_now() - start);
    if (code) {
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                if (Module.csOnExit) Module.csOnExit($0);
            },
            *code);
    }
}

std::string Rect(const std::string& path) {
    Page& page = ThePage();
    std::optional<glm::vec4> r = ScreenBounds(*page.engine, page.automation->Resolve(path));
    if (!r) return "";
    // Drawable pixels to the page's CSS pixels of the canvas.
    const glm::vec2 screen = page.engine->Service<SceneRenderer>().ScreenSize();
    const double cssWidth = EM_ASM_DOUBLE({ return Module.canvas.getBoundingClientRect().width; });
    const double k = screen.x > 0 && cssWidth > 0 ? cssWidth / screen.x : 1.0;
    return fmt::format("{} {} {} {}", r->x * k, r->y * k, r->z * k, r->w * k);
}

std::string Answer(const std::string& request) {
    Page& page = ThePage();
    if (!page.engine || !page.automation) return "";
    const size_t space = request.find(' ');
    const std::string verb = request.substr(0, space);
    const std::string path = space == std::string::npos ? "" : request.substr(space + 1);
    if (verb == "state") return page.automation->DumpState();
    if (verb == "memory") {
        // Bytes the game has allocated, and the size of the WebAssembly memory it lives in.
        const struct mallinfo m = mallinfo();
        return fmt::format("{} {}", static_cast<unsigned long>(m.uordblks), emscripten_get_heap_size());
    }
    if (verb == "rect") return Rect(path);
    if (verb == "active") {
        std::optional<bool> active = page.automation->IsActive(path);
        return active ? (*active ? "1" : "0") : "";
    }
    if (verb == "text") {
        std::string why;
        return page.automation->LabelText(path, &why).value_or("");
    }
    return "";
}

}  // namespace

int RunFrames(FrameFn frame) {
    ThePage().frame = std::move(frame);
    emscripten_set_main_loop_arg(OneFrame, nullptr, 0, 1);  // 0: the browser's animation frames
    return 0;                                               // not reached
}

bool PacesFrames() {
    return true;
}

void AttachPage(Engine& engine, EngineHost& automation) {
    Page& page = ThePage();
    page.engine = &engine;
    page.automation = &automation;
    if (auto* store = engine.FindService<SaveStore>())
        store->SetCommitListener([] {
            EM_ASM({
                if (Module.csFlushSave) Module.csFlushSave();
            });
        });
    engine.scenes().sceneLoaded.Subscribe([](const Scene& scene, LoadSceneMode) {
        EM_ASM(
            {
                if (Module.csOnScene) Module.csOnScene(UTF8ToString($0));
            },
            scene.name().c_str());
    });
}

void ShowStartFailure(const char*) {}  // the page tells of a second tab itself

}  // namespace cs::host

// "rect PATH" (x y w h in the canvas's CSS pixels), "active PATH", "text PATH", "state" or
// "memory" (bytes allocated, bytes of WebAssembly memory).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cs_web_query(const char* request) {
    cs::host::Page& page = cs::host::ThePage();
    page.answer = cs::host::Answer(request ? request : "");
    return page.answer.c_str();
}
