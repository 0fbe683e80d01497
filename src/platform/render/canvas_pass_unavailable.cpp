// Built only while the user-interface module is absent: canvases cannot be walked, and the
// first frame says so once.
#include "platform/core/log.h"
#include "platform/render/canvas_pass.h"

namespace cs {

void AppendCanvasPass(Engine&, Renderer&, glm::vec2, DrawList&) {
    static bool told = false;
    if (!told) {
        told = true;
        Log::Warning("User-interface canvases are not drawn: this build has no platform/ui module");
    }
}

}  // namespace cs
