#include "platform/render/display.h"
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

void ShowStartFailure(const char* message) {
    ShowMessageBox("Cardsmith", message);  // stderr has the line too
}

}  // namespace cs::host
