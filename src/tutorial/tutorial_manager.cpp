/*
 * Carries out single tutorial steps on request and answers with named events sent to the state
 * machine. Loading reads the step reached from the save and announces it with the event the table
 * pairs with it; saving is a separate call. Opening the pack and giving its parts work on one
 * shared list, so once the opening has emptied it there is nothing left to give. The waits are
 * routines that hold until a condition is true and then send one event.
 */
#include "tutorial/tutorial_manager.h"

#include <array>

#include "inventory/player_inventory.h"
#include "packs/cardpack_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_store.h"
#include "platform/tween/tweens.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/image.h"

namespace cs {

namespace {
using State = TutorialManager::TutorialState;

struct StateInfo {
    const char* name;
    const char* event;
};
// The position in the table is the numeric value of the state, so the rows must keep the order of
// the enum.
constexpr std::array<StateInfo, 6> kStates{{
    {"CardPack", "Progress_CardPack"},
    {"Exchange", "Progress_Exchange"},
    {"Inventory", "Progress_Inventory"},
    {"CardMaker", "Progress_CardMaker"},
    {"CardSell", "Progress_CardSell"},
    {"Complete", "Progress_Complete"},
}};

const StateInfo* Info(State s) {
    // Checked as a signed number before it becomes an index: -1 and 6 both give null, 5 gives the
    // last row.
    const auto i = static_cast<std::int32_t>(s);
    return i >= 0 && i < static_cast<std::int32_t>(kStates.size()) ? &kStates[static_cast<size_t>(i)]
                                                                   : nullptr;
}

constexpr float kPulseSeconds = 1.f;
constexpr float kPulseAlpha = 0.5f;
constexpr float kPulseScale = 1.1f;
}  // namespace

const char* TutorialStateName(State state) {
    const StateInfo* info = Info(state);
    return info ? info->name : "?";
}

std::optional<State> TutorialStateNamed(const std::string& name) {
    for (size_t i = 0; i < kStates.size(); ++i)
        if (name == kStates[i].name) return static_cast<State>(i);
    return std::nullopt;
}

const char* TutorialManager::ProgressEvent(State state) {
    const StateInfo* info = Info(state);
    return info ? info->event : nullptr;
}

void TutorialManager::Send(const char* event) {
    if (FlowStateMachine* m = fsm.Get()) m->SendEvent(event);
}

void TutorialManager::LoadTutorialProgress() {
    // Without a store the tutorial starts at CardPack, and Progress_CardPack is still sent.
    SaveStore* store = engine().Require<SaveStore>();
    tutorialState = store ? store->Load(kProgressKey, State::CardPack) : State::CardPack;
    // A value outside the six steps (a save from elsewhere) announces nothing.
    if (const char* event = ProgressEvent(tutorialState)) Send(event);
}

void TutorialManager::SaveCurrentState(State state) {
    // Writes the argument and leaves tutorialState alone, so the two can differ until the next
    // load.
    if (SaveStore* store = engine().Require<SaveStore>()) store->Save(kProgressKey, state);
}

void TutorialManager::OpenTutorialCardpack() {
    CardpackAnimation* sequence = cardpackAnimation.Get();
    if (!sequence) {
        Log::Error("TutorialManager: \"cardpackAnimation\" names no opening sequence");
        return;
    }
    // No coins, no pool level, nothing drawn: the fixed list itself, which the sequence empties.
    StartOpening(*sequence, tutorialCardpack, CardpackPrefab);
}

void TutorialManager::AddIteminInventory() {
    PlayerInventory* inventory = PlayerInventory::Instance();
    if (!inventory) return;
    // A copy of the handles: the list is shared with the opening sequence.
    const SpriteList parts = *tutorialCardpack;
    // Entries count one by one: a part listed twice is added twice, and an empty handle is
    // skipped.
    for (const SpriteDataPtr& part : parts)
        if (part) inventory->AddItemToInventory(*part, 1, true);
}

Routine TutorialManager::CheckExchangeToken() {
    co_await WaitUntil([] {
        // Looked up again at every check; while there is no inventory the wait simply goes on.
        PlayerInventory* inventory = PlayerInventory::Instance();
        return inventory && inventory->extraItems().Empty();
    });
    Send("Token_Exchanged");
}

Routine TutorialManager::WaitForActive(Ref<GameObject> object, const char* field, const char* event) {
    if (!object) {
        Log::Error(std::string("TutorialManager: \"") + field + "\" is not set, so \"" + event +
                   "\" never comes");
        co_return;
    }
    // Its own flag: the parents are not considered.
    WaitUntil shown([object] { return object && object->activeSelf(); });
    // An object that is already active meets the condition at the first check.
    co_await shown;
    Send(event);
}

Routine TutorialManager::CheckSelectPartTab() {
    return WaitForActive(partTab, "partTab", "Tab_Selected");
}

Routine TutorialManager::CheckSellCard() {
    return WaitForActive(cardPanel, "cardPanel", "Card_Selected");
}

void TutorialManager::IconHighlight(Image* iconimage) {
    // Set before the null test, so a null icon leaves KillCurrentTween nothing to reset.
    iconImage = iconimage;
    if (!iconimage) return;
    // An earlier pulse keeps running: only the latest pair can be stopped.
    IconAlphaTween = tween::Fade(*iconimage, kPulseAlpha, kPulseSeconds)
                         .SetEase(Ease::QuadInOut)
                         .SetLoops(-1, LoopType::Yoyo);
    IconScaleTween = tween::Scale(iconimage->transform(), glm::vec3(kPulseScale), kPulseSeconds)
                         .SetEase(Ease::QuadInOut)
                         .SetLoops(-1, LoopType::Yoyo);
}

void TutorialManager::KillCurrentTween() {
    if (IconAlphaTween.IsActive()) IconAlphaTween.Kill(false);
    if (IconScaleTween.IsActive()) IconScaleTween.Kill(false);
    // Killing a pulse leaves the icon partway, so alpha and scale are put back to 1, whatever they
    // were before the pulse.
    if (Image* icon = iconImage.Get()) {
        icon->color.a = 1.f;
        icon->transform().SetLocalScale(glm::vec3(1.f));
    }
}

void TutorialManager::OnDisable() {
    // Tweens die with their component.
    if (IconAlphaTween.IsActive()) IconAlphaTween.Kill(false);
    if (IconScaleTween.IsActive()) IconScaleTween.Kill(false);
}

}  // namespace cs
