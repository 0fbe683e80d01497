#pragma once
// The cards on the trading table are small under the camera: a tap on one shows it large, as
// the inventory's viewer does. Sits on a see-through rectangle under the table's buttons and
// lists; a tap that nothing else takes picks the table card nearest to it on screen.
#include <glm/glm.hpp>

#include "catalogue/card_data.h"
#include "platform/ui/pointer_target.h"

namespace cs {

class Camera;
class Card;

class TableCardViewer : public PointerTarget {
  public:
    Ref<Camera> tableCamera;
    Ref<GameObject> Table;    // the thrown cards are its children
    Ref<GameObject> viewer;   // the enlarged card (InventoryPrefab), hidden until a tap
    float pickRadius = 90.f;  // screen pixels around a card's centre

    // The card on the table whose centre lies nearest `screen` within pickRadius; null if none.
    Card* CardAt(glm::vec2 screen) const;
    // Opens the enlarged card, its count label showing the card's price.
    void Show(const CardData& card);

    bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEvent& e) override;
};

}  // namespace cs
