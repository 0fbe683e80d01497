#pragma once
// The computer opponent at the trading table. Every reaction (Idle) weighs the two sides by
// (opponent total + 1) / (player total + 1) and throws a card, deals, negotiates or denies,
// with smiling or angry faces on the way; it changes the table only through the trade
// manager's operations. It also builds the cards it throws, and the trade
// manager's scam card, from content templates of the saved pool level.
#include <memory>
#include <optional>
#include <vector>

#include "catalogue/card_data.h"
#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/data/template.h"
#include "trading/trade_card_pools.h"

namespace cs {

class AnimationManager;
class Animator;
class Card;
class TradeManager;

class EnemyAI : public Component {
  public:
    Ref<TradeManager> tradeManager;
    Ref<AnimationManager> animationManager;
    std::shared_ptr<TradeCardPools> enemyCardPoolDatas;
    std::vector<Ref<Animator>> EnemyButtons;  // Deny, Nego, Deal
    float costPercent = 0.f;
    Ref<GameObject> ThrowPoint;
    Ref<GameObject> GroundPoint;
    std::shared_ptr<Template> Card;
    int endureCount = 0;
    std::vector<Ref<GameObject>> AngryEmoji;
    std::vector<Ref<GameObject>> SmileEmoji;
    // Serves GetRandomKey only; seeded from the clock, or from the run's seed when it replays.
    SystemRandom random;

    // Single-precision bounds of the reaction table.
    static constexpr float kGenerousBound = 0.8f;
    static constexpr float kPatienceBound = 1.2f;
    // The opponent refuses a table with this many cards on it.
    static constexpr size_t kFullTable = 13;

    // One reaction: busy for its length, it weighs the table (13 cards or more: Deny) and runs
    // one of the three decisions below, then ends the move.
    Routine Idle();
    // The opponent receives more: smiles below 0.8; a card against Nego, else Deal.
    Routine DecideActionForPlayerAdvantage();
    // An even table: by the player's state, Deal (9 in 10 at Default) or a card against Nego.
    Routine RandomActionChoose();
    // The opponent gives more: angry faces, then Nego (19 in 20) or Deal, or Deny once its
    // patience (endureCount above 3) is spent.
    Routine BePatient();
    // Throws one opponent card onto the table; its price joins the opponent's total.
    Routine SpawnCard();
    // Answers Nego and pushes its Nego button a second later.
    Routine PlayNego();
    // Answers Deny, pushes its Deny button and leaves for the main menu; the trade is over.
    Routine PlayDeny();
    // Pushes its Deal button, then answers Deal and resets its patience.
    Routine PlayDeal();
    // Shows each face in turn for `displayTime` of real time, then hides them all.
    Routine ShowEmojis(std::vector<Ref<GameObject>> emojis, float displayTime);

    // A card of the opponent's pools at the saved pool level (no skills yet).
    CardData MakeEnemyCard();
    // A card from one template of `pools` at the saved pool level: picture and parts drawn, price
    // of the parts; no skills and cardId 0. Also the trade manager's scam card.
    CardData MakeCardFromPools(const TradeCardPools* pools);
    // Draws two different skills of the card's illustration, sorted by power.
    void SettingSkills(cs::Card& enemyCard);
    // The id of one entry of `itemList` drawn by `random`; 0 for an empty list.
    int GetRandomKey(const SpriteList& itemList);

  protected:
    void Awake() override;

  private:
    // The trade ended with this reaction (a deny): nothing after it may move at the table.
    bool denied_ = false;
};

}  // namespace cs
