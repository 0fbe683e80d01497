/*
 * Late in each frame, shows either a card's background and picture or its outline, depending on
 * whether the card names an illustration.
 */
#include "presentation/empty_card_outline.h"

#include "platform/core/game_object.h"
#include "presentation/card.h"

namespace cs {

bool EmptyCardOutline::IsEmpty() const {
    const Card* card = gameObject().GetComponent<Card>();
    return card && card->CardIllustration().empty();
}

void EmptyCardOutline::LateUpdate() {
    Card* card = gameObject().GetComponent<Card>();
    if (!card) return;
    const bool empty = card->CardIllustration().empty();
    if (card->cardBackgroundMat) card->cardBackgroundMat->SetEnabled(!empty);
    if (card->cardImageMat) card->cardImageMat->SetEnabled(!empty);
    // Comparing first means SetActive runs only when the state has to change.
    if (outline && outline->activeSelf() != empty) outline->SetActive(empty);
}

}  // namespace cs
