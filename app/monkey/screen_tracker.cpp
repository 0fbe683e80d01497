#include "monkey/screen_tracker.h"

#include "menu/ui_manager.h"
#include "platform/core/engine.h"
#include "platform/fsm/flow_state_machine.h"

namespace cs::monkey {

std::string ScreenTracker::CurrentScreen(Engine& engine) {
    Scene* scene = engine.scenes().activeScene();
    if (!scene) return "(no scene)";
    std::string name = scene->name();
    // Found, not asked for: the singleton's accessor would make a hidden manager where there is none.
    if (auto* menu = engine.FindObjectOfType<UIManager>(); menu && menu->mainmenuFSM) {
        // Until its first frame the machine is in no state: the menu is not showing yet.
        if (menu->mainmenuFSM->ActiveStateName().empty()) return "";
        name += "/" + menu->mainmenuFSM->ActiveStateName();
    }
    return name;
}

const std::string& ScreenTracker::Observe(Engine& engine) {
    std::string now = CurrentScreen(engine);
    if (!now.empty() && now != current_) {
        ++visits_[now];
        current_ = std::move(now);
    }
    return current_;
}

}  // namespace cs::monkey
