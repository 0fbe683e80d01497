/*
 * Plays button presses on both sides of the table through one shared path, Push, then AnimInit.
 */
#include "trading/animation_manager.h"

#include "trading/trade_manager.h"

namespace cs {

std::string AnimationManager::ArmParameterFor(const std::string& buttonName) {
    if (buttonName == "Deny") return "isDeny";
    if (buttonName == "Nego") return "isNego";
    if (buttonName == "Deal") return "isDeal";
    return {};
}

void AnimationManager::PlayerButtonPush(Ref<Animator> anim) {
    Push(PlayerArm, anim);
}

void AnimationManager::EnemyButtonPush(Ref<Animator> anim) {
    Push(EnemyArm, anim);
}

void AnimationManager::Push(const Ref<Animator>& arm, const Ref<Animator>& anim) {
    // Both a null animator and an unrecognised name give an empty parameter, so nothing is
    // animated.
    const std::string parameter = anim ? ArmParameterFor(anim->gameObject().name()) : std::string();
    if (!parameter.empty()) {
        if (arm) arm->SetBool(parameter, true);
        anim->SetBool("Push", true);
    }
    // Started even when nothing was animated, so the reset and the Deal check still follow.
    StartRoutine(AnimInit(arm, anim));
}

Routine AnimationManager::AnimInit(Ref<Animator> arm, Ref<Animator> btn) {
    co_await WaitRealtime(1.f);
    if (arm) arm->ResetToInitialState();
    if (btn) btn->ResetToInitialState();
    // The states are read after the wait, so one set just after the push still counts.
    TradeManager* tm = TradeManager::Instance();
    if (tm && tm->playerState == TradeManager::TradeState::Deal &&
        tm->enemyState == TradeManager::TradeState::Deal)
        tm->StartRoutine(tm->EndOfTrade());
}

}  // namespace cs
