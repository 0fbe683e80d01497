/*
 * Gathers the registration calls of the engine layer and the game's modules in one function, so
 * that the program has a single place to call before it loads any scene. It keeps no state of its
 * own. A module takes part through two lines, the include of its header and its call in the list.
 */
#include "content_components.h"

#include "ads/ads_components.h"
#include "collection/collection_components.h"
#include "frame/frame_components.h"
#include "maker/maker_components.h"
#include "menu/menu_components.h"
#include "packs/packs_components.h"
#include "platform/anim/animator.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"
#include "showcase/showcase_components.h"
#include "trading/trading_components.h"
#include "tutorial/tutorial_components.h"

namespace cs {

void RegisterContentComponents() {
    // The engine layer's own types come first, then those of the game's modules.
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterFlowComponents();
    RegisterPresentationComponents();
    RegisterCollectionComponents();  // with the persistent managers (game manager, inventory, repository)
    RegisterFrameComponents();       // the loading overlay and the start scene's component
    RegisterMenuComponents();
    RegisterMakerComponents();
    RegisterShowcaseComponents();
    RegisterAdsComponents();
    RegisterPacksComponents();
    RegisterTradingComponents();  // with Rigidbody and BoxCollider
    RegisterTutorialComponents();
}

}  // namespace cs
