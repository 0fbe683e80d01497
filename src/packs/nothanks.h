#pragma once
// Holds the prompt's no-thanks button back for two seconds of real time each time the prompt is
// shown, so the offer is seen first (also while the game is paused).
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace cs {

class Nothanks : public Component {
  public:
    static constexpr float kDelaySeconds = 2.f;

    Ref<GameObject> NothanksBtn;

    // Hides the "No thanks" button and shows it again after kDelaySeconds of real time.
    Routine AppearNoThx();

  protected:
    void OnEnable() override;
};

}  // namespace cs
