#pragma once
// The list at the end of an opening: one cell per part the pack dealt, in the order dealt, built
// each time the result screen is shown (from the sequence's list, before the sequence empties it)
// and destroyed each time it is hidden. Its Collect button takes presses only a moment after the
// list shows: the player was tapping the cards just there, and a tap meant for the last card must
// not collect the parts unseen.
#include <memory>

#include "catalogue/sprite_data.h"
#include "packs/rarity.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/data/template.h"

namespace cs {

class Button;
class CardpackAnimation;
class ScrollView;

// One cell of the list (ResultPrefab) showing a dealt part (none: the template's look) in its
// rarity band's look.
void ShowResultPart(GameObject& cell, const SpriteData* part, RarityBand band);

class CardpackResultUI : public Component {
  public:
    Ref<CardpackAnimation> cardpackAnim;
    std::shared_ptr<Template> ResultPrefab;  // one cell (InventoryPrefab)
    Ref<GameObject> Content;
    Ref<ScrollView> Scroll;
    Ref<Button> collect;
    float collectDelay = 0.5f;  // real seconds

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Scrolls to the start once more after the enable: while the screen is being shown, the
    // list's holder does not know its new size yet, so the first scroll can land off the start.
    void LateUpdate() override;

  private:
    Routine EnableCollect();
    bool rescroll_ = false;
};

}  // namespace cs
