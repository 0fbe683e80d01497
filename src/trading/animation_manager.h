#pragma once
// The traders' arms and the button presses: a press plays the arm's reach for that button and the
// button going down, and one second later puts both back to rest and checks whether both sides
// stand at Deal, which starts the end of the trade.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/component.h"

namespace cs {

class AnimationManager : public Component {
  public:
    Ref<Animator> PlayerArm;
    Ref<Animator> EnemyArm;

    // Plays the press of the player's button `anim`, and the player's arm reaching for it.
    void PlayerButtonPush(Ref<Animator> anim);
    // Plays the press of the opponent's button `anim`, and the opponent's arm reaching for it.
    void EnemyButtonPush(Ref<Animator> anim);
    // A second of real time after a press: resets the arm and the button, and ends the trade when both sides
    // are at Deal.
    Routine AnimInit(Ref<Animator> arm, Ref<Animator> btn);

    // The arm parameter of a button recognised by its object's name; empty for any other name.
    static std::string ArmParameterFor(const std::string& buttonName);

  private:
    void Push(const Ref<Animator>& arm, const Ref<Animator>& anim);
};

}  // namespace cs
