#pragma once
// The game side of the tutorial. Its flow lives in the tutorial's state machine, which calls
// everything here: restoring and saving the step reached, opening the fixed tutorial pack,
// giving that pack's parts, waiting for the player to do what a step asks, and pulsing an icon
// to draw the eye. No game code calls it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "catalogue/sprite_data.h"
#include "frame/save_keys.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/tween/tween_system.h"

namespace cs {

class Button;
class CardpackAnimation;
class CraftUI;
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

    // Reads the saved step (the first one when none is saved) and sends the graph its progress event.
    void LoadTutorialProgress();
    // Saves `state` as the step reached, so a restart resumes there.
    void SaveCurrentState(TutorialState state);
    // Opens the tutorial's fixed pack (no coins, nothing drawn) in the opening sequence.
    void OpenTutorialCardpack();
    // Adds the tutorial pack's parts to the inventory.
    void AddIteminInventory();
    // Sends "Token_Exchanged" once the player holds no extra item (the exchange token is spent).
    Routine CheckExchangeToken();
    // Sends "Tab_Selected" once partTab (a part list of the inventory) is shown.
    Routine CheckSelectPartTab();
    // Sends "Card_Selected" once cardPanel (the sell screen's confirmation) is shown.
    Routine CheckSellCard();
    // Pulses the hint icon (fade and grow, back and forth) until KillCurrentTween.
    void IconHighlight(Image* iconimage);
    // Stops the pulse and puts the icon back at full opacity and size.
    void KillCurrentTween();

    // What the tutorial's graph uses besides the operations above.
    // AddIteminInventory and SaveCurrentState(reached) as one save: a restart finds the pack's
    // parts given and the step past the pack, or neither, so the parts are never given twice.
    void GiveTutorialCardpack(TutorialState reached);
    // The number of cards the player owns, into the machine's integer variable `variable`: a
    // player who already made cards is not led through the first pack again.
    void CountOwnedCards(const std::string& variable);
    // Send `event` once `button` is pressed, or once `object` is shown (or hidden) in the
    // hierarchy; both end quietly when the machine enters another state first, so a step
    // listens only while it is current.
    Routine WaitForPress(Ref<Button> button, std::string event);
    // The same, once `object` is shown in the hierarchy (or hidden, with `shown` false).
    Routine WaitForShown(Ref<GameObject> object, std::string event, bool shown = true);
    // Send `event` once the exchange screen has made any exchange, or once it is shown with
    // nothing left to press: whichever recipe the player chose, the exchange step can end.
    Routine WaitForExchange(Ref<CraftUI> screen, std::string event);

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
// The step of a name as TutorialStateName gives it; none for any other name.
std::optional<TutorialManager::TutorialState> TutorialStateNamed(const std::string& name);

}  // namespace cs
