/*
 * Remembers the count label's text and colour on the first call, which must therefore come before
 * the label is changed, and restores them on later calls.
 */
#include "collection/ingredient_cell.h"

#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

void IngredientCell::ShowTemplateLook() {
    if (ingredientItem) ingredientItem->ShowTemplateLook();
    Text* count = itemCount.Get();
    if (!remembered_) {
        remembered_ = true;
        if (count) {
            countText_ = count->text;
            countColor_ = count->color;
        }
        return;
    }
    if (count) {
        count->text = countText_;
        count->color = countColor_;
    }
}

}  // namespace cs
