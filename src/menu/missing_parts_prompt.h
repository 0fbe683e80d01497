#pragma once
// What the main menu needs of the missing-parts prompt: the prompt itself lives with the card
// packs (it opens one), which sit above the menu, so the menu reaches it through this base.
#include "platform/core/component.h"

namespace cs {

class MissingPartsPrompt : public Component {
  public:
    // The first missing kind, as SpriteData::Category numbers: 0 illustration, 1 effect,
    // 2 background, 3 frame. Set by the main menu before the prompt is shown.
    int noParts = 0;

    // Writes the sentence naming the missing kind.
    virtual void ChangeDescription() = 0;
    // Shows the picture of the pack that deals the missing kind.
    virtual void ChangeCardpackObj() = 0;
};

}  // namespace cs
