/*
 * Registers the frame's component types under the names scene files use for them, with the fields
 * and methods those files can refer to.
 */
#include "frame/frame_components.h"

#include "frame/game_manager.h"
#include "frame/loading_scene.h"
#include "frame/loading_scene_controller.h"
#include "platform/data/component_registry.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cs {

void RegisterFrameComponents() {
    RegisterGameManager();

    RegisterComponent<LoadingSceneController>("LoadingSceneController")
        .Field("canvasGroup", &LoadingSceneController::canvasGroup)
        .Field("progressBar", &LoadingSceneController::progressBar)
        .Field("messageText", &LoadingSceneController::messageText)
        .Field("loadSceneName", &LoadingSceneController::loadSceneName)
        .Method("LoadScene", &LoadingSceneController::LoadScene)
        .Check([](LoadingSceneController& c, LoadContext& ctx) {
            // Both are reported at load time, although the controller also runs without them; an
            // empty messageText is not reported, as it just leaves the texts out.
            if (!c.canvasGroup) ctx.Problem("\"canvasGroup\" names no fading group");
            if (!c.progressBar) ctx.Problem("\"progressBar\" names no image");
        });

    RegisterComponent<LoadingScene>("LoadingScene");
}

}  // namespace cs
