/*
 * Ties two component classes to the names scene files use for them, so that a scene can fill their
 * fields and call the menu's taps by name. The menu's entry also carries a check that reports
 * wiring it could not work with.
 */
#include "menu/menu_components.h"

#include "frame/save_notice.h"
#include "menu/coin_text.h"
#include "menu/missing_parts_prompt.h"
#include "menu/ui_manager.h"
#include "platform/data/component_registry.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace cs {

void RegisterMenuComponents() {
    RegisterSaveNotice();  // the main scene places the save notice
    // The quoted names are the scene files' side of the binding: changing one breaks the scenes
    // that use it, while a C++ member can be renamed freely as long as its string stays.
    RegisterComponent<UIManager>("UIManager")
        .Field("mainmenuFSM", &UIManager::mainmenuFSM)
        .Field("canvas", &UIManager::canvas)
        .Field("Cards", &UIManager::Cards)
        .Field("NoOwnCardObject", &UIManager::NoOwnCardObject)
        .Field("noPartsUI", &UIManager::noPartsUI)
        .Field("BottomButtons", &UIManager::BottomButtons)
        .Field("BottomHighlighting", &UIManager::BottomHighlighting)
        .Field("BottomIdx", &UIManager::BottomIdx)
        .Method("SettingMainCards", &UIManager::SettingMainCards)
        .Method("TradeButton", &UIManager::TradeButton)
        .Method("TouchCardpackButton", &UIManager::TouchCardpackButton)
        .Method("TouchInventoryButton", &UIManager::TouchInventoryButton)
        .Method("TouchCardMakerButton", &UIManager::TouchCardMakerButton)
        .Method("TouchMainButton", &UIManager::TouchMainButton)
        .Method("TouchSellButton", &UIManager::TouchSellButton)
        .Method("TouchExchangeButton", &UIManager::TouchExchangeButton)
        .Method("SetBottomUI", &UIManager::SetBottomUI)
        .Check([](UIManager& menu, LoadContext& ctx) {
            // Just the machine and the bottom buttons are tested here; other references, such as
            // canvas or noPartsUI, can stay empty without a report.
            if (!menu.mainmenuFSM)
                ctx.Problem("\"mainmenuFSM\" names no state machine: the navigation would go nowhere");
            // The null test comes first, as childCount() needs an object. The reported number
            // counts from 0, and an empty list passes.
            for (size_t i = 0; i < menu.BottomButtons.size(); ++i)
                if (!menu.BottomButtons[i] || menu.BottomButtons[i]->childCount() == 0)
                    ctx.Problem("bottom button " + std::to_string(i) +
                                " is missing or has no selected look (child 0)");
        });

    // Needs no check: an empty _coin is replaced in Start, and the label and machine are tested
    // before use.
    RegisterComponent<CoinText>("CoinText")
        .Field("_coin", &CoinText::_coin)
        .Field("coinText", &CoinText::coinText)
        .Field("fsm", &CoinText::fsm);
}

}  // namespace cs
