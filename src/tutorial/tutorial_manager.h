#pragma once
// The game side of the tutorial. Its flow lives in the tutorial's state machine, which calls
// everything here: restoring and saving the step reached, opening the fixed tutorial pack,
// giving that pack's parts, waiting for the player to do what a step asks, and pulsing an icon
// to draw the eye. No game code calls it.
#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/sprite_data.h"
#include "frame/save_keys.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/tween/tween_system.h"

namespace cs {

class CardpackAnimation;
class FlowStateMachine;
class GameObject;
class Image;
class Template;

class TutorialManager : public Component {
  public:
    // The step reached, saved under kProgressKey.
    enum class TutorialState : std::int32_t {
        CardPack = 0,
        Exchange = 1,
        Inventory = 2,
        CardMaker = 3,
        CardSell = 4,
        Complete = 5
    };
    static constexpr const char* kProgressKey = save_keys::kTutorialProgress;

    // Set in the scene.
    Ref<FlowStateMachine> fsm;
    std::shared_ptr<Template> CardpackPrefab;
    // Never null: the sequence is handed this very list and empties it.
    std::shared_ptr<SpriteList> tutorialCardpack = std::make_shared<SpriteList>();
    Ref<CardpackAnimation> cardpackAnimation;
    Ref<GameObject> partTab;
    Ref<GameObject> cardMakerButton;  // no operation reads it
    Ref<GameObject> cardPanel;
    // Set by code.
    Ref<Image> iconImage;
    Tween IconScaleTween, IconAlphaTween;
    TutorialState tutorialState = TutorialState::CardPack;

    // The event the state machine receives when `state` is loaded; null outside the six steps.
    static const char* ProgressEvent(TutorialState state);

    void LoadTutorialProgress();
    void SaveCurrentState(TutorialState state);
    void OpenTutorialCardpack();
    void AddIteminInventory();
    Routine CheckExchangeToken();
    Routine CheckSelectPartTab();
    Routine CheckSellCard();
    void IconHighlight(Image* iconimage);
    void KillCurrentTween();

  protected:
    void Awake() override;
    void OnDisable() override;

  private:
    void Send(const char* event);
    // Waits until `holds` and sends `event`; an object that is not set never comes (logged).
    Routine WaitForActive(Ref<GameObject> object, const char* field, const char* event);
};

// The names the graph and scene files use.
const char* TutorialStateName(TutorialManager::TutorialState state);

}  // namespace cs
