/*
 * Binds the collection screens and their cells to the names scene data uses for them, so that a
 * screen can be put together from data. The managers a screen needs are registered first, then
 * InventoryScene, then the two screens that build on its entries, each next to its cells. A string
 * given here is the link between a data entry and a C++ member, so renaming one side alone breaks
 * that link.
 */
#include "collection/collection_components.h"

#include "ads/ads_components.h"
#include "catalogue/sprite_repository.h"
#include "collection/craft_ui.h"
#include "collection/craft_ui_cell.h"
#include "collection/ingredient_cell.h"
#include "collection/inventory_scene.h"
#include "collection/part_detail_ui.h"
#include "collection/sell_ui.h"
#include "collection/sell_ui_cell.h"
#include "frame/game_manager.h"
#include "inventory/inventory_components.h"
#include "platform/data/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

void RegisterCollectionComponents() {
    // The persistent managers (content/templates/Managers.json) a screen scene started on its own places.
    RegisterGameManager();
    RegisterInventoryComponents();
    // Registered only when the name is still free, so a registration made elsewhere stays in
    // place.
    if (!ComponentRegistry::Global().Find("SpriteRepository"))
        RegisterComponent<SpriteRepository>("SpriteRepository");
    RegisterAdsComponents();  // the ad manager, with its scene companions

    // The shared base of the selling and exchange screens: tabs, prefabs and detail views are
    // bound once here, and the screens below take them over. Check looks at a loaded screen and
    // reports problems in its data.
    RegisterComponent<InventoryScene>("InventoryScene")
        .Field("scrollViews", &InventoryScene::scrollViews)
        .Field("scrollViewContents", &InventoryScene::scrollViewContents)
        .Field("contentsPrefab", &InventoryScene::contentsPrefab)
        .Field("cardsPrefab", &InventoryScene::cardsPrefab)
        .Picture("baseCardImage", &InventoryScene::baseCardImage)
        .Field("cardView", &InventoryScene::cardView)
        .Field("partView", &InventoryScene::partView)
        .Method("InventoryButtons", &InventoryScene::InventoryButtons)
        .Method("LoadPlayerInventory", &InventoryScene::LoadPlayerInventory)
        .Method("ClearContents", &InventoryScene::ClearContents)
        .Check([](InventoryScene& screen, LoadContext& ctx) {
            // The tab index picks both a scroll view and its content holder.
            if (screen.scrollViews.size() != screen.scrollViewContents.size())
                ctx.Problem("\"scrollViews\" has " + std::to_string(screen.scrollViews.size()) +
                            " entries but \"scrollViewContents\" " +
                            std::to_string(screen.scrollViewContents.size()));
            // A length mismatch above is only reported, so this loop still runs and must guard its
            // own index. With 3 holders and 2 scroll views, tab 2 is named here only if its holder
            // is missing; its absent view is covered by the length message.
            for (size_t i = 0; i < screen.scrollViewContents.size(); ++i)
                if (!screen.scrollViewContents[i] ||
                    (i < screen.scrollViews.size() && !screen.scrollViews[i]))
                    ctx.Problem("tab " + std::to_string(i) + " has no scroll view or no content holder");
        });

    RegisterComponent<PartDetailUI>("PartDetailUI")
        .Field("cell", &PartDetailUI::cell)
        .Field("partName", &PartDetailUI::partName)
        .Field("kind", &PartDetailUI::kind)
        .Field("count", &PartDetailUI::count)
        .Field("value", &PartDetailUI::value)
        .Field("recipes", &PartDetailUI::recipes);

    // Inherit brings in the InventoryScene entries, such as scrollViews and cardsPrefab, so just
    // the additions are listed.
    RegisterComponent<SellUI>("SellUI")
        .Inherit<InventoryScene>()
        .Field("menuButtons", &SellUI::menuButtons)
        .Field("_coin", &SellUI::_coin)
        .Field("sellCardUI", &SellUI::sellCardUI)
        .Field("sellCardObj", &SellUI::sellCardObj)
        .Field("sellBtn", &SellUI::sellBtn)
        .Field("priceText", &SellUI::priceText)
        .Field("imageID", &SellUI::imageID)
        .Field("itemID", &SellUI::itemID)
        .Method("ResetAllSetting", &SellUI::ResetAllSetting);
    RegisterComponent<SellUICell>("SellUICell")
        .Field("priceText", &SellUICell::priceText)
        .Field("cellCard", &SellUICell::cellCard)
        .Field("sellButton", &SellUICell::sellButton);

    // Bound like SellUI, on top of InventoryScene. The recipe list and the remembered rewarded
    // recipe are left out, since the screen fills them while it runs.
    RegisterComponent<CraftUI>("CraftUI")
        .Inherit<InventoryScene>()
        .Field("flightTarget", &CraftUI::flightTarget)
        .Field("flightLayer", &CraftUI::flightLayer)
        .Field("menuButtons", &CraftUI::menuButtons)
        .Field("exchangeUI", &CraftUI::exchangeUI)
        .Field("craftCellPrefab", &CraftUI::craftCellPrefab)
        .Field("ingredient", &CraftUI::ingredient)
        .Method("ProcessCraftWrapper", &CraftUI::ProcessCraftWrapper);
    // craftButton and rewardButton are told apart by these names alone: both are plain buttons,
    // and CraftUI gives each its listener when it binds a recipe.
    RegisterComponent<CraftUICell>("CraftUICell")
        .Field("resultItem", &CraftUICell::resultItem)
        .Field("ingredientPrefab", &CraftUICell::ingredientPrefab)
        .Field("ingredientParent", &CraftUICell::ingredientParent)
        .Field("craftButton", &CraftUICell::craftButton)
        .Field("rewardButton", &CraftUICell::rewardButton);
    RegisterComponent<IngredientCell>("IngredientCell")
        .Field("ingredientItem", &IngredientCell::ingredientItem)
        .Field("itemCount", &IngredientCell::itemCount);
}

}  // namespace cs
