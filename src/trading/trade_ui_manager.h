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

    void Normal() { Show(0); }
    void Rare() { Show(1); }
    void SuperRare() { Show(2); }
    void Epic() { Show(3); }

    // The cell of this card in the list shown now, if it lists the card.
    GameObject* ShownCellOf(int cardId) const;

  protected:
    void Awake() override;

  private:
    // Ignored while a move is in progress; lists set in tab order.
    void Show(int tab);
};

}  // namespace cs
