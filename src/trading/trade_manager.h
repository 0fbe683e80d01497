#pragma once
// One trade at the trading table: the negotiation state of both sides, the two value totals, the
// cards on the table, the busy flag that lets one move be in progress at a time, the scam card
// and the end sequence that turns the table and exchanges the cards. Lives in its scene only.
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/sprite_repository.h"
#include "frame/singleton.h"
#include "platform/anim/animator.h"
#include "platform/data/template.h"
#include "trading/trade_card_pools.h"

namespace cs {

class AnimationManager;
class EnemyAI;
class ValueSlider;

class TradeManager : public Singleton<TradeManager> {
  public:
    enum class TradeState : int { Default = 0, Deny = 1, Negotiate = 2, Deal = 3 };

    Ref<SpriteRepository> repository;
    Ref<ValueSlider> valueSlider;
    Ref<AnimationManager> animationManager;
    std::shared_ptr<TradeCardPools> scamCardPoolDatas;

    // The state of the table. The other components of the trade read it; they change it only
    // through the operations below, which keep the totals, the lists and the slider in step.
    int PlayerCost = 0;  // the player's cards on the table plus the scam card
    int EnemyCost = 0;   // the opponent's cards on the table
    std::vector<CardData> PlayerTradingCard;
    std::vector<CardData> OpponentTradingCard;
    TradeState playerState = TradeState::Default;
    TradeState enemyState = TradeState::Default;
    bool isPlayingAnim = false;  // a move is running: the player's moves are ignored
    // The opponent's thrown cards: after the exchange they fly to the player.
    std::vector<Ref<GameObject>> EnemyCards;
    bool isPlayerScam = false;
    bool isEnding = false;
    bool isLeaving = false;  // Back was pressed: the way to the main menu has begun

    Ref<GameObject> Table;
    Ref<EnemyAI> enemy;
    std::shared_ptr<Template> ScamCard;  // the scam card's template (scene data)
    Ref<GameObject> thrownScamCard;      // the object made from it, once the scam is thrown
    Ref<GameObject> ThrowPoint;
    Ref<GameObject> GroundPoint;
    Ref<GameObject> EndingUI;
    // Where the scam card is shown to the player at the end, in world space (fits the camera).
    glm::vec3 scamRevealPosition{0.f, -23.55f, 4.f};
    std::string mainMenuScene = "MainMenu";

    // The player's total; its setter refreshes the slider.
    int playerCost() const { return PlayerCost; }
    // Sets the player's total and moves the value slider to it.
    void setPlayerCost(int value);
    // The opponent's total; its setter refreshes the slider.
    int enemyCost() const { return EnemyCost; }
    // Sets the opponent's total and moves the value slider to it.
    void setEnemyCost(int value);

    // One move at a time. A player's move begins one; the opponent's reaction ends it. Returns
    // false and changes nothing while a move is running. The opening, the opponent's reaction and
    // the scam's throw mark the table busy the same way, whether or not a move was running.
    bool BeginMove();
    // The opponent's reaction is over: the player may move again.
    void EndMove();
    // The player's card lands on the table: its record joins the offer, its price the player's total.
    void AddPlayerCard(const CardData& card);
    // The opponent's card lands on the table: its record, its object (for the exchange's throw to
    // the player) and its price.
    void AddOpponentCard(const CardData& card, Ref<GameObject> thrown);
    // A side's answer, or Default when it puts a card down.
    void SetPlayerState(TradeState state);
    // The opponent's answer, or Default when it puts a card down.
    void SetEnemyState(TradeState state);

    // The player's Deny button: its animation, then the main menu after 1.5 s and 0.1 s.
    void Deny(Ref<Animator> deny);
    // The player's Nego button: its animation and the opponent's reaction.
    void Nego(Ref<Animator> nego);
    // The player's Deal button: its animation, and the opponent's reaction unless it stands at Deal.
    void Deal(Ref<Animator> deal);
    // The scam button, once per trade and not while busy: hides `btn` and plays the rewarded
    // advertisement, whose reward throws the scam card.
    void SpawnScamCard(Ref<GameObject> btn);
    // The ending screen's way back: the main menu after an interstitial.
    void GoRun();
    // The table's way out before any deal: leaves for the main menu as Deny does, nothing
    // changes hands; once the end sequence has begun it does nothing (the ending screen's own
    // control leads back then).
    void Back();

    // Waits 1.5 s of real time, then leaves for the main menu.
    Routine StartDeny();
    // An interstitial if one is ready, 0.1 s of game time, then the main menu.
    Routine GotoMain();
    // The scam advertisement's reward: throws the scam card.
    void RewardScam();
    // Makes and throws the scam card: its price joins the player's total, never the offer.
    Routine ThrowScam();
    // A card of the scam pools at the saved pool level (no skills yet).
    CardData MakeScamCard();
    // Takes `card` off the table, eases it to `targetPosition`, then spins it about world z
    // until its pitch comes down through 270.
    Routine MoveAndRotateCard(Ref<GameObject> card, glm::vec3 targetPosition, float moveSpeed,
                              float rotateSpeed);
    // Sets the card's kinematic flag and gives it `force` as an impulse.
    void ApplyPhysicsToCard(GameObject& card, glm::vec3 force, bool isKinematic);
    // The end sequence, once: the table turns, the scam is revealed, the cards change hands and
    // the ending screen shows.
    Routine EndOfTrade();

    // Starts the opponent's reaction (owned by the opponent).
    void StartEnemyIdle();
    // Throws `card` from `from` towards `to` with the engine's spread of ±spreadX (then ±1 in
    // depth) and lays it on the table, which it turns with from then on.
    void ThrowOntoTable(GameObject& card, glm::vec3 from, glm::vec3 to, float spreadX);
    // The main menu at once, or a plain error while that scene does not exist.
    void LoadMainMenu();

  protected:
    void Start() override;
};

// The state's name: Default, Deny, Negotiate or Deal.
const char* TradeStateName(TradeManager::TradeState state);

}  // namespace cs
