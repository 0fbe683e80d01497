#include "frame/loading_scene.h"

#include "frame/loading_scene_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace cs {

void LoadingScene::Start() {
    if (LoadingSceneController* overlay = LoadingSceneController::Instance()) {
        overlay->LoadScene(kFirstScene);
        return;
    }
    // Without an overlay (its template is broken, and that is logged) the game still goes on.
    Log::Warning(std::string("Loading \"") + kFirstScene + "\" without the loading overlay");
    engine().scenes().LoadScene(kFirstScene);
}

}  // namespace cs
