#include "platform_host.h"

namespace cs::host {

int RunFrames(FrameFn frame) {
    for (;;)
        if (std::optional<int> code = frame()) return *code;
}

bool PacesFrames() {
    return false;
}

void AttachPage(Engine&, EngineHost&) {}  // there is no page

}  // namespace cs::host
