/*
 * Describes the card maker to the component registry, so that scene files can fill its fields and
 * name its methods. The base screen and the state machine are registered first, then the class's
 * own members, and last a check that compares the loaded values with each other. The check reports
 * problems to the load context and changes nothing in the component.
 */
#include "maker/maker_components.h"

#include "collection/collection_components.h"
#include "maker/card_maker_ui.h"
#include "platform/data/component_registry.h"
#include "platform/fsm/flow_state_machine.h"
#include "presentation/card.h"
#include "presentation/inventory_prefab.h"

namespace cs {

void RegisterMakerComponents() {
    // Comes first because Inherit below builds on the registration of InventoryScene.
    RegisterCollectionComponents();
    RegisterFlowComponents();  // the screen carries its state machine
    using Pictures = ListCodec<std::string, PictureCodec>;
    RegisterComponent<CardMakerUI>("CardMakerUI")
        .Inherit<InventoryScene>()
        .Field("ScrollButtons", &CardMakerUI::ScrollButtons)
        .Accessor<std::vector<std::string>, Pictures>(
            "ButtonImage", [](CardMakerUI& c) -> std::vector<std::string>& { return c.ButtonImage; })
        .Field("makingCard", &CardMakerUI::makingCard)
        .Field("finishButton", &CardMakerUI::finishButton)
        .Field("card", &CardMakerUI::card)
        .Field("checking", &CardMakerUI::checking)
        .Field("fsm", &CardMakerUI::fsm)
        .Field("resultUICard", &CardMakerUI::resultUICard)
        .Field("priceText", &CardMakerUI::priceText)
        .Method("ResetAllComponent", &CardMakerUI::ResetAllComponent)
        .Method("IllustChoosed", &CardMakerUI::IllustChoosed)
        .Method("CheckAllSelected", &CardMakerUI::CheckAllSelected)
        .Method("SaveThisCard", &CardMakerUI::SaveThisCard)
        .Check([](CardMakerUI& maker, LoadContext& ctx) {
            // Tab buttons and their two looks go with the lists they switch.
            if (maker.ButtonImage.size() != 2)
                ctx.Problem("\"ButtonImage\" needs two pictures (not selected, selected), not " +
                            std::to_string(maker.ButtonImage.size()));
            // Both lists are indexed by the same tab number: with four views and three buttons,
            // the last view would have no button to open it.
            if (maker.ScrollButtons.size() != maker.scrollViews.size())
                ctx.Problem("\"ScrollButtons\" has " + std::to_string(maker.ScrollButtons.size()) +
                            " entries but \"scrollViews\" " + std::to_string(maker.scrollViews.size()));
            // Without it Awake binds no operations and Send drops its events, so choosing parts
            // would never lead to a saved card.
            if (!maker.fsm) ctx.Problem("\"fsm\" is not wired: nothing would drive the card maker");
        });
}

}  // namespace cs
