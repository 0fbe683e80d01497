#pragma once
// Every component type the scene "MainMenu" names, for tests and benchmarks that load it.
#include "collection/collection_components.h"
#include "maker/maker_components.h"
#include "menu/menu_components.h"
#include "packs/packs_components.h"
#include "platform/anim/animator.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/render/render_components.h"
#include "platform/ui/ui_components.h"
#include "presentation/presentation_components.h"
#include "tutorial/tutorial_components.h"

namespace cs::testing {

inline void RegisterMainMenuComponents() {
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAnimComponents();
    RegisterFlowComponents();
    RegisterPresentationComponents();
    RegisterCollectionComponents();  // with the ad manager
    RegisterMenuComponents();
    RegisterPacksComponents();
    RegisterMakerComponents();
    RegisterTutorialComponents();
}

}  // namespace cs::testing
