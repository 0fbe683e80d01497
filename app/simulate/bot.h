#pragma once
// One bot player: its own engine with an in-memory save store and the simulated ad SDK, at home
// in the card maker's scene (the persistent managers, the card maker screen) with the sell and
// exchange screens on its canvas and one Cardpack per shipped pack beside it, and off to the
// trading scene for trades: all the game's own components run headless. A bot acts once per Act() and keeps
// its own game clock (see time_model.h); everything random comes from its engine's generator, seeded by the
// bot's seed.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ad_configuration.h"
#include "catalogue/card_data.h"
#include "catalogue/catalogue.h"
#include "packs/cardpack_definition.h"
#include "simulate/strategy.h"

namespace cs {
class Cardpack;
class CardMakerUI;
class CraftUI;
class Button;
class Engine;
class GameObject;
class ObservableInt;
class PlayerInventory;
class SaveStore;
class SellUI;
}  // namespace cs

namespace cs::simulate {

// What every bot plays with: the content folder's scenes and templates, its catalogue and packs.
struct World {
    std::string content;
    std::shared_ptr<const Catalogue> catalogue;
    std::vector<CardpackDefinition> packs;  // cheapest first
    AdsContent ads;
};

// Readies an engine for a player the program plays itself: every component type, the save store
// on `save`, the replay seed, the catalogue and scene files, and advertising stand-ins that
// replay exactly for `seed` and close by themselves. `who` begins any error line.
SaveStore& SetUpPlayedEngine(Engine& engine, const World& world, const std::string& save, std::uint64_t seed,
                             const std::string& who);

// How trades ended, and what they cost the opponent's patience.
struct TradeRecord {
    int completed = 0;
    int deniedByOpponent = 0;
    int deniedByPlayer = 0;
    int unfinished = 0;                           // still open after the time limit; left by loading home
    int patienceSpent = 0;                        // angry reactions the opponent bore without denying
    long long valueGiven = 0, valueReceived = 0;  // card prices of completed trades
    double seconds = 0;
};

struct BalancePoint {
    double seconds = 0;  // game time since the bot started
    int coins = 0;
};

// What a bot did, counted as it played.
struct BotRecord {
    std::vector<BalancePoint> balance;  // after every action, from the start
    std::vector<int> madePrices;        // every card made, in order
    int packsBought = 0, packsFree = 0;
    int cardsSold = 0;
    long long coinsFromSales = 0;
    long long coinsOnPacks = 0;
    int exchanges = 0;
    int makerRefusals = 0;   // the maker screen did not reach its finish state with a full choice
    int screenRefusals = 0;  // the sell or exchange screen did not carry out the chosen sale or exchange
    TradeRecord trades;
};

class Bot {
  public:
    Bot(const World& world, std::uint64_t seed, Strategy strategy);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    // One action as the strategy chooses it; returns the game seconds it took.
    double Act();
    double clock() const { return clock_; }
    const BotRecord& record() const { return record_; }
    int coins() const;

    // The steps Act() is made of, also used to appraise a pack on its own.
    // Opens pack `index` of the world's packs, bought (when the balance covers it) or after a
    // rewarded video; false when it was not opened.
    bool OpenPack(std::size_t index, bool free);
    // Makes the dearest card the owned parts allow on the card maker screen; nothing when the
    // four kinds are not all owned. *seconds gets the screen time it took.
    std::optional<CardData> MakeBestCard(double* seconds = nullptr);
    // Empties the part lists, or the cards (through the inventory's operations).
    void DiscardParts();
    void DiscardCards();
    void SetCoins(int coins);
    // One trade at the trading table with the bot's cards; returns the game seconds it took.
    double Trade();
    PlayerInventory& inventory() { return *inventory_; }

  private:
    struct PartChoice;
    std::optional<PartChoice> BestChoice() const;
    bool Worthwhile(const SpriteData& result) const;
    bool Exchange();
    std::optional<std::size_t> SellableCard() const;
    bool Sell(std::size_t index);
    std::optional<std::size_t> PackToBuy() const;
    std::size_t DearestPack() const;
    void Step(int frames = 1);
    void EnterHome();
    bool TradeDue() const;
    GameObject* MakerObject(const std::string& relativePath) const;
    bool TapMaker(const std::string& relativePath);
    bool TapCell(int list, int id);
    bool Tap(Button* button);
    double Spend(const char* kind, double seconds);

    const World& world_;
    Strategy strategy_;
    std::unique_ptr<Engine> engine_;
    SaveStore* store_ = nullptr;
    std::shared_ptr<ObservableInt> coin_;
    PlayerInventory* inventory_ = nullptr;
    std::vector<Cardpack*> packs_;
    CardMakerUI* maker_ = nullptr;
    SellUI* sell_ = nullptr;
    CraftUI* craft_ = nullptr;
    double clock_ = 0;
    double lastTrade_ = 0;
    const char* lastKind_ = "";
    BotRecord record_;
};

}  // namespace cs::simulate
