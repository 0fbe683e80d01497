#pragma once
// The computer opponent at the trading table. Every reaction (Idle) weighs the two sides by
// (opponent total + 1) / (player total + 1) and throws a card, deals, negotiates or denies,
// with smiling or angry faces on the way. It also builds the cards it throws, and the trade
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

    // One reaction, a second after the player's move: denies a full table, throws a first card, else answers
    // by the ratio of the totals.
    Routine Idle();
    // The opponent is ahead (ratio below 1): smiles below kGenerousBound; against Nego throws a card, else
    // deals.
    Routine DecideActionForPlayerAdvantage();
    // A near-even table (up to kPatienceBound): deals 9 times in 10 when the player stands, throws a card
    // against Nego, else deals.
    Routine RandomActionChoose();
    // The player is far ahead: looks angry; past three times denies, else negotiates 19 times in 20 or deals.
    Routine BePatient();
    // Throws a new card of the opponent's onto the table and adds its value to the opponent's total.
    Routine SpawnCard();
    // The opponent's Nego: its state, then its button pressed a second later.
    Routine PlayNego();
    // The opponent's Deny: ends the trade, its button pressed, then the main menu.
    Routine PlayDeny();
    // The opponent's Deal: its button pressed, then its state, and its patience restored.
    Routine PlayDeal();
    // Shows the faces one after another, `displayTime` real seconds apart, then hides them all.
    Routine ShowEmojis(std::vector<Ref<GameObject>> emojis, float displayTime);

    // A card of the opponent's, from its pools at the saved pool level.
    CardData MakeEnemyCard();
    // A card from one template of `pools` at the saved pool level: picture and parts drawn, price
    // of the parts; no skills and cardId 0. Also the trade manager's scam card.
    CardData MakeCardFromPools(const TradeCardPools* pools);
    // Gives the card two distinct skills drawn from its monster's, by ascending power.
    void SettingSkills(cs::Card& enemyCard);
    // The id of one entry of the list drawn uniformly (the seeded generator); 0 for an empty list.
    int GetRandomKey(const SpriteList& itemList);

  protected:
    void Awake() override;

  private:
    // The trade ended with this reaction (a deny): nothing after it may move at the table.
    bool denied_ = false;
};

}  // namespace cs
