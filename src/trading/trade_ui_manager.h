#pragma once
// The four tabs over the player's card list: each shows its own list and hides the others.
#include "platform/core/component.h"

namespace cs {

class TradeManager;

class TradeUIManager : public Component {
  public:
    Ref<GameObject> OneStarScroll;
    Ref<GameObject> TwoStarScroll;
    Ref<GameObject> ThreeStarScroll;
    Ref<GameObject> EpicScroll;
    Ref<TradeManager> tradeManager;

    // Shows the one-star band's list and hides the others; the tabs are ignored while a move runs.
    void Normal() { Show(0); }
    // Shows the two-star band's list.
    void Rare() { Show(1); }
    // Shows the three-star band's list.
    void SuperRare() { Show(2); }
    // Shows the epic band's list.
    void Epic() { Show(3); }

    // The cell of this card in the list shown now, scrolled into view, if it lists the card.
    GameObject* ShownCellOf(int cardId);

    // The tab shown at first: the first band that holds one of the player's cards (the first
    // band when none does).
    int FirstTabWithCards() const;

  protected:
    void Awake() override;
    void Start() override;

  private:
    // Ignored while a move is in progress (unless `always`: the first tab at the start, while the
    // opponent's opening reaction runs); lists set in tab order.
    void Show(int tab, bool always = false);
};

}  // namespace cs
