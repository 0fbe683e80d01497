#pragma once
// The main menu: the player's three most valuable cards on the main screen, the taps of the
// navigation buttons forwarded to the menu's state machine (whose graph shows and hides the
// screens), the moving highlight of the bottom bar, the card maker's check for the four kinds of
// parts, and the way into the trading scene. Lives in the main menu scene only.
#include <vector>

#include "frame/singleton.h"
#include "platform/core/object.h"
#include "platform/tween/tween_system.h"

namespace cs {

class FlowStateMachine;
class MissingPartsPrompt;
class RectTransform;

class UIManager : public Singleton<UIManager> {
  public:
    // The scene the trade button loads.
    static constexpr const char* kTradeScene = "TradeScene";
    static constexpr float kHighlightSeconds = 0.1f;

    Ref<FlowStateMachine> mainmenuFSM;
    Ref<GameObject> canvas;              // the exchange's flying part is made under it
    std::vector<Ref<GameObject>> Cards;  // the main card slots, each with a Card view
    Ref<GameObject> NoOwnCardObject;     // shown instead of the slots without cards
    Ref<MissingPartsPrompt> noPartsUI;
    std::vector<Ref<GameObject>> BottomButtons;  // left to right; child 0 is the selected look
    Ref<RectTransform> BottomHighlighting;
    int BottomIdx = 2;

    // Shows the three most expensive cards in the main slots (equal prices in inventory order), or the
    // note for a player without cards.
    void SettingMainCards();
    // Loads the trading table's scene.
    void TradeButton();
    // Sends "Touch_Cardpack" to the menu's graph (the pack screen's button).
    void TouchCardpackButton();
    // Sends "Touch_Inventory" to the menu's graph.
    void TouchInventoryButton();
    // Opens the card maker ("Touch_CardMaker"), or the missing-parts prompt for the first kind the player has
    // none of.
    void TouchCardMakerButton();
    // Sends "Touch_main" to the menu's graph (Home).
    void TouchMainButton();
    // Sends "Touch_Sell" to the menu's graph.
    void TouchSellButton();
    // Sends "Touch_Exchange" to the menu's graph.
    void TouchExchangeButton();
    // Slides the bottom bar's highlight under button `idx`, whose selected look shows when it arrives.
    void SetBottomUI(int idx);

    // The highlight's horizontal place under button idx.
    static float HighlightX(int idx) { return static_cast<float>(idx * 101 - 202); }

  protected:
    // Offers the menu's graph "SetBottomUI" (args: [idx]) and "SettingMainCards", so that a
    // screen the graph opens can move the highlight and the main screen can show the cards anew.
    void Awake() override;
    void Start() override;

  private:
    void Send(const char* event);
    Tween highlight_;
};

}  // namespace cs
