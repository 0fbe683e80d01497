#pragma once
// The inventory's view of one tapped part: the part large, with its name, its kind, how many
// the player owns, what it is worth and the recipes that use it.
#include <string>

#include "catalogue/sprite_data.h"
#include "platform/core/component.h"

namespace cs {

class InventoryPrefab;
class Text;

class PartDetailUI : public Component {
  public:
    Ref<InventoryPrefab> cell;
    Ref<Text> partName;
    Ref<Text> kind;
    Ref<Text> count;
    Ref<Text> value;
    Ref<Text> recipes;

    // Fills the view from the record and shows it.
    void Show(const SpriteData& part, int owned);

    // "Monster", "Effect", "Background", "Frame", "Item".
    static std::string KindName(SpriteData::Category category);
    // "Used in: A, B" in the record's usage order, or that no recipe uses it.
    static std::string RecipesText(const SpriteData& part);
};

}  // namespace cs
