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
    int PlayerCost = 0;  // the player's cards on the table plus the scam card
    int EnemyCost = 0;   // the opponent's cards on the table
    std::vector<CardData> PlayerTradingCard;
    std::vector<CardData> OpponentTradingCard;
    Ref<GameObject> Table;
    TradeState playerState = TradeState::Default;
    TradeState enemyState = TradeState::Default;
    bool isPlayingAnim = false;
    Ref<EnemyAI> enemy;
    std::shared_ptr<Template> ScamCard;  // the template
    Ref<GameObject> scamCard;            // the thrown scam card, once there is one
    Ref<GameObject> ThrowPoint;
    Ref<GameObject> GroundPoint;
    bool isPlayerScam = false;
    Ref<GameObject> EndingUI;
    bool isEnding = false;
    // The opponent's thrown cards: after the exchange they fly to the player.
    std::vector<Ref<GameObject>> EnemyCards;
    // Where the scam card is shown to the player at the end, in world space (fits the camera).
    glm::vec3 scamRevealPosition{0.f, -23.55f, 4.f};
    std::string mainMenuScene = "MainMenu";
    bool isLeaving = false;  // Back was pressed: the way to the main menu has begun

    // The value of the player's side of the table (their cards and the scam card).
    int playerCost() const { return PlayerCost; }
    // Sets the player's total and moves the value slider to it.
    void setPlayerCost(int value);
    // The value of the opponent's cards on the table.
    int enemyCost() const { return EnemyCost; }
    // Sets the opponent's total and moves the value slider to it.
    void setEnemyCost(int value);

    // The player's buttons; each passes its own animator.
    void Deny(Ref<Animator> deny);
    // Nego: the player asks for more; the opponent answers. Ignored while a move is in progress.
    void Nego(Ref<Animator> nego);
    // Deal: against an opponent at Deal the trade ends, else the opponent answers. Ignored while a move is in
    // progress.
    void Deal(Ref<Animator> deal);
    // Scam (once a trade): hides the button and plays the rewarded video that throws the scam card.
    void SpawnScamCard(Ref<GameObject> btn);
    // Leaves for the main menu, after an interstitial.
    void GoRun();
    // The table's way out before any deal: leaves for the main menu as Deny does, nothing
    // changes hands; once the end sequence has begun it does nothing (the ending screen's own
    // control leads back then).
    void Back();

    // Deny's way out: 1.5 s of real time, then the main menu.
    Routine StartDeny();
    // Shows an interstitial and loads the main menu 0.1 s later.
    Routine GotoMain();
    // The Scam video's reward: throws the scam card.
    void RewardScam();
    // Throws a scam card drawn from the scam pools onto the player's side, its value added to the player's
    // total; the opponent answers.
    Routine ThrowScam();
    // A card drawn from the scam pools, as the opponent makes its own.
    CardData MakeScamCard();
    // Carries the card to `targetPosition` (a `moveSpeed` share of the way each fixed step), then spins it
    // until it points straight down.
    Routine MoveAndRotateCard(Ref<GameObject> card, glm::vec3 targetPosition, float moveSpeed,
                              float rotateSpeed);
    // Sets the card's body kinematic or not and gives it `force` as an impulse.
    void ApplyPhysicsToCard(GameObject& card, glm::vec3 force, bool isKinematic);
    // The end of a deal: the table turns, a scam card is revealed and thrown back, the cards change hands in
    // one save, the ending screen shows.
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

// "Default", "Deny", "Negotiate" or "Deal".
const char* TradeStateName(TradeManager::TradeState state);

}  // namespace cs
