// The operations the tutorial's graph calls by name, and the few helpers it needs to follow the
// player from screen to screen.
#include <nlohmann/json.hpp>

#include "collection/craft_ui.h"
#include "inventory/player_inventory.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_scope.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "tutorial/tutorial_manager.h"

namespace cs {

namespace {
using State = TutorialManager::TutorialState;

// A step given by name ("Exchange") or by value (1); null with the reason logged otherwise.
std::optional<State> StepArgument(const FlowCall& c, const char* operation) {
    // A step written as text is looked up by name, and an unknown name gives null so the caller
    // skips its work rather than acting on a wrong step.
    if (!c.args.empty() && c.args[0].is_string()) {
        const std::string name = c.String(0);
        if (auto s = TutorialStateNamed(name)) return s;
        Log::Error(std::string("TutorialManager: ") + operation + " has no step \"" + name + "\"");
        return std::nullopt;
    }
    // A number is taken by value, so 1 becomes State::Exchange.
    return static_cast<State>(c.Int(0));
}

// Set once the machine enters any state after the one it is in now; unsubscribes when it goes.
class StateLeft {
  public:
    // Subscribing here means the state current at construction does not count as entered, only
    // what follows. The handler holds its own copy of the shared flag and not this object, so it
    // writes to valid memory even if this object goes first.
    StateLeft(FlowStateMachine* machine, const Component& owner) : machine_(machine) {
        if (machine)
            id_ = machine->stateEntered.Subscribe(
                owner, [left = left_](FlowStateMachine&, const std::string&) { *left = true; });
    }
    // The machine is fetched through the Ref again, because a wait can outlast it; with no machine
    // there is nothing to unsubscribe from.
    ~StateLeft() {
        if (FlowStateMachine* m = machine_.Get()) m->stateEntered.Unsubscribe(id_);
    }
    // A copy would share the id, and the first of the two to be destroyed would end the
    // subscription for both.
    StateLeft(const StateLeft&) = delete;
    StateLeft& operator=(const StateLeft&) = delete;
    // A machine that is gone counts as left, so a wait built on this ends instead of hanging.
    bool operator()() const { return *left_ || !machine_; }

  private:
    Ref<FlowStateMachine> machine_;
    std::shared_ptr<bool> left_ = std::make_shared<bool>(false);
    ListenerId id_ = 0;
};
}  // namespace

void TutorialManager::GiveTutorialCardpack(State reached) {
    // The scope has to open before both calls and last until the function returns, so that the
    // parts and the step land in the same save.
    SaveScope scope(engine().FindService<SaveStore>());
    AddIteminInventory();
    SaveCurrentState(reached);
}

void TutorialManager::CountOwnedCards(const std::string& variable) {
    PlayerInventory* inventory = PlayerInventory::Instance();
    FlowStateMachine* machine = fsm.Get();
    // With no inventory or no machine the variable keeps the value it had; it is not set to zero.
    if (inventory && machine) machine->SetInt(variable, static_cast<int>(inventory->ownedCards().size()));
}

// The parameters are values because the coroutine goes on after the call that started it has
// returned; a reference to the event name could dangle by then.
Routine TutorialManager::WaitForPress(Ref<Button> button, std::string event) {
    if (!button) co_return;
    StateLeft left(fsm.Get(), *this);
    auto pressed = std::make_shared<bool>(false);
    // After the button's own calls: the screen it opens is there when the step goes on.
    const ListenerId id = button->onClick.AddListener(*this, [pressed] { *pressed = true; });
    // Three things end the wait: the press, another state, or the loss of the button. The last two
    // keep the routine from waiting for a press that can no longer come.
    WaitUntil done([&] { return *pressed || left() || !button; });
    co_await done;
    if (button) button->onClick.RemoveListener(id);
    // A press whose own handlers already moved the machine on sends nothing, since the event would
    // reach the wrong state. A press that destroyed the button still counts.
    if (*pressed && !left()) Send(event.c_str());
}

Routine TutorialManager::WaitForShown(Ref<GameObject> object, std::string event, bool shown) {
    if (!object) co_return;
    StateLeft left(fsm.Get(), *this);
    // Comparing with the flag serves both waits: with shown false, the condition holds once the
    // object is inactive. An object already as wanted passes at the first check.
    WaitUntil seen([&] { return left() || !object || object->activeInHierarchy() == shown; });
    co_await seen;
    // An object that was destroyed ends the wait without the event, even when waiting for it to be
    // hidden.
    if (!left() && object) Send(event.c_str());
}

Routine TutorialManager::WaitForExchange(Ref<CraftUI> screen, std::string event) {
    if (!screen) co_return;
    StateLeft left(fsm.Get(), *this);
    auto exchanged = std::make_shared<bool>(false);
    const ListenerId id =
        screen->exchanged.Subscribe(*this, [exchanged](const SpriteData&) { *exchanged = true; });
    // The test for remaining offers applies only while the screen is open, so a closed screen with
    // nothing on offer does not end the step early.
    WaitUntil done([&] {
        return *exchanged || left() || !screen || (screen->isActiveAndEnabled() && !screen->OffersExchange());
    });
    co_await done;
    if (screen) screen->exchanged.Unsubscribe(id);
    if (!left() && screen) Send(event.c_str());
}

void TutorialManager::Awake() {
    FlowStateMachine* machine = fsm.Get();
    if (!machine) return;
    // The state machine calls everything by name; these live while this component does.
    FlowOperations& ops = machine->operations();
    ops.Bind("LoadTutorialProgress", *this, [this](const FlowCall&) { LoadTutorialProgress(); });
    ops.Bind("SaveCurrentState", *this, [this](const FlowCall& c) {
        // A null step has been logged already, and nothing is saved for it.
        if (auto step = StepArgument(c, "SaveCurrentState")) SaveCurrentState(*step);
    });
    ops.Bind("OpenTutorialCardpack", *this, [this](const FlowCall&) { OpenTutorialCardpack(); });
    ops.Bind("AddIteminInventory", *this, [this](const FlowCall&) { AddIteminInventory(); });
    ops.Bind("IconHighlight", *this, [this](const FlowCall& c) {
        GameObject* go = c.Object(0);
        Image* image = go ? go->GetComponent<Image>() : nullptr;
        if (!image) Log::Error("TutorialManager: IconHighlight names no image");
        IconHighlight(image);
    });
    // The exchange step's pulse: the recipe its hint names, or, when an earlier choice took that
    // recipe off the list, the first one the player can still press (or none).
    ops.Bind("HighlightExchange", *this, [this](const FlowCall& c) {
        GameObject* go = c.Object(0);
        CraftUI* screen = go ? go->GetComponent<CraftUI>() : nullptr;
        if (!screen) {
            Log::Error("TutorialManager: HighlightExchange names no exchange screen at \"" + c.String(0) +
                       "\"");
            return;
        }
        GameObject* named = c.Object(1);
        Image* image = named ? named->GetComponent<Image>() : nullptr;
        if (!image)
            if (Button* offer = screen->FirstOffer()) image = offer->GetComponent<Image>();
        // Neither a named image nor an offer is a normal outcome here, so no pulse starts and no
        // error is logged.
        if (image) IconHighlight(image);
    });
    ops.Bind("KillCurrentTween", *this, [this](const FlowCall&) { KillCurrentTween(); });
    ops.BindRoutine("CheckExchangeToken", *this, [this](const FlowCall&) { return CheckExchangeToken(); });
    ops.BindRoutine("CheckSelectPartTab", *this, [this](const FlowCall&) { return CheckSelectPartTab(); });
    ops.BindRoutine("CheckSellCard", *this, [this](const FlowCall&) { return CheckSellCard(); });

    ops.Bind("GiveTutorialCardpack", *this, [this](const FlowCall& c) {
        if (auto step = StepArgument(c, "GiveTutorialCardpack")) GiveTutorialCardpack(*step);
    });
    // The variable is OwnedCards unless the graph names another.
    ops.Bind("CountOwnedCards", *this,
             [this](const FlowCall& c) { CountOwnedCards(c.String(0, "OwnedCards")); });
    ops.BindRoutine("WaitForPress", *this, [this](const FlowCall& c) {
        GameObject* go = c.Object(0);
        Button* button = go ? go->GetComponent<Button>() : nullptr;
        // The error is logged here because the path from the graph is known here; WaitForPress
        // itself returns at once on a null button and sends no event.
        if (!button) Log::Error("TutorialManager: WaitForPress names no button at \"" + c.String(0) + "\"");
        return WaitForPress(button, c.String(1));
    });
    ops.BindRoutine("WaitForExchange", *this, [this](const FlowCall& c) {
        GameObject* go = c.Object(0);
        CraftUI* screen = go ? go->GetComponent<CraftUI>() : nullptr;
        if (!screen)
            Log::Error("TutorialManager: WaitForExchange names no exchange screen at \"" + c.String(0) +
                       "\"");
        return WaitForExchange(screen, c.String(1));
    });
    for (const bool shown : {true, false})
        ops.BindRoutine(shown ? "WaitForShown" : "WaitForHidden", *this, [this, shown](const FlowCall& c) {
            // The flag is captured by value, since the loop variable is gone by the time the graph
            // calls either operation.
            GameObject* go = c.Object(0);
            if (!go) Log::Error("TutorialManager: no object at \"" + c.String(0) + "\" to wait for");
            return WaitForShown(go, c.String(1), shown);
        });
}

}  // namespace cs
