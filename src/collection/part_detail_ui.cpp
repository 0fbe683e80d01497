/*
 * Turns one catalogue record and an owned count into the label texts of a detail panel, then
 * activates the panel. Show drives the two text builders, which are static and keep no state; the
 * caller supplies the count.
 */
#include "collection/part_detail_ui.h"

#include "frame/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

std::string PartDetailUI::KindName(SpriteData::Category category) {
    switch (category) {
        case SpriteData::Category::Img:
            return "Monster";
        case SpriteData::Category::ImgMaterial:
            return "Effect";
        case SpriteData::Category::Background:
            return "Background";
        case SpriteData::Category::CardFrame:
            return "Frame";
        // Extra items leave the switch and share the final return with values outside the enum.
        case SpriteData::Category::ExtraItem:
            break;
    }
    return "Item";
}

std::string PartDetailUI::RecipesText(const SpriteData& part) {
    std::string names;
    for (const SpriteDataPtr& use : part.usageList) {
        if (!use) continue;
        // The comma goes in only once a name is present, so a skipped null leaves no stray
        // separator: null, A, B gives "A, B".
        if (!names.empty()) names += ", ";
        names += use->name;
    }
    return names.empty() ? "No recipe uses it" : "Used in: " + names;
}

void PartDetailUI::Show(const SpriteData& part, int owned) {
    if (InventoryPrefab* view = cell.Get()) {
        view->SetupForItem(part);
        if (view->quantity) view->quantity->SetText(std::to_string(owned));
    }
    if (Text* t = partName.Get()) t->SetText(part.name);
    if (Text* t = kind.Get()) t->SetText(KindName(part.category));
    if (Text* t = count.Get()) t->SetText("You own " + std::to_string(owned));
    if (Text* t = value.Get()) t->SetText("Worth " + GameManager::FormatNumber(part.value) + " coins");
    if (Text* t = recipes.Get()) t->SetText(RecipesText(part));
    gameObject().SetActive(true);
}

}  // namespace cs
