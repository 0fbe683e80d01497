#pragma once
// A card that waits for its illustration (the card maker's preview before a monster is picked):
// instead of a blank body with an empty picture, only a dashed outline and a prompt show.
#include "platform/core/component.h"

namespace cs {

class Card;

class EmptyCardOutline : public Component {
  public:
    Ref<GameObject> outline;  // the outline and its prompt, shown while the card has no picture

    // Whether the card on this object has no illustration yet.
    bool IsEmpty() const;

  protected:
    void LateUpdate() override;
};

}  // namespace cs
