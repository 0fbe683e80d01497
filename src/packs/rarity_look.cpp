/*
 * Applies a rarity band to a cell's glow, tag and badge, skipping references that are empty.
 */
#include "packs/rarity_look.h"

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cs {

void RarityLook::Show(RarityBand band) {
    shown_ = band;
    const bool rare = band != RarityBand::Common;
    // Common takes the rare colour and text too; they stay unseen because the glow and badge are
    // switched off.
    const glm::vec4 colour = band == RarityBand::VeryRare ? veryRareColor : rareColor;
    if (Image* g = glow.Get()) {
        g->color = colour;
        g->gameObject().SetActive(rare);
    }
    if (Text* t = tag.Get()) {
        t->SetText(band == RarityBand::VeryRare ? veryRareText : rareText);
        t->color = colour;
    }
    if (GameObject* b = badge.Get()) b->SetActive(rare);
}

}  // namespace cs
