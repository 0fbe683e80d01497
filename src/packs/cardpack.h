#pragma once
// One pack offered on the pack screen: its price, the pool level it unlocks, five weighted pools
// and how many parts it deals from each. Bought with coins or opened after a rewarded ad; both
// raise the saved "PoolLevel", draw the parts, add them to the inventory and hand the drawn list
// to the opening sequence.
//
// A draw takes r uniformly from [0, total] (both ends) and deals the first entry whose running
// sum of weights reaches r, summing in list order in 32-bit floats as the total was summed: so
// r = 0 deals the first entry, a list of zero weights always deals its first entry, and a
// non-empty list always deals something.
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_pack_content.h"
#include "catalogue/sprite_data.h"
#include "packs/rarity.h"
#include "platform/core/component.h"
#include "platform/core/observable_int.h"
#include "platform/data/template.h"

namespace cs {

class CardpackAnimation;
struct CardpackDefinition;

class Cardpack : public Component {
  public:
    using CardPackContent = cs::CardPackContent;
    using Pool = std::vector<CardPackContent>;

    static constexpr int kRewardedAdIndex = 1;  // the card packs' rewarded slot

    std::shared_ptr<ObservableInt> coin;
    std::shared_ptr<Template> CardpackPrefab;
    int ImgCnt = 0;
    int EffectCnt = 0;
    int BackgroundCnt = 0;
    int FrameCnt = 0;
    int FromAllCnt = 0;
    int cost = 0;
    int poolLevel = 0;
    Pool cardImgs, cardImgMats, cardBackgrounds, cardFrames, extraItems;
    RarityBands rarity;
    Ref<CardpackAnimation> cardpackAnimation;

    // Content the fields above are filled from when the pack wakes (null: set field by field).
    std::shared_ptr<CardpackDefinition> definition;
    // The pack's name as its definition gives it (the odds panel's heading); empty without one.
    const std::string& title() const { return title_; }
    // Copies the price, pool level, counts, pools and rarity bands of `d` into the fields.
    void ApplyDefinition(const CardpackDefinition& d);

    // The buy button: with enough coins, takes the price and opens the pack as one saved action; else
    // nothing.
    void CardPackButton();
    // The Free button: plays the rewarded video; the pack opens when the reward comes.
    void RewardADCardpack();
    // Opens the pack for a watched video, without taking coins.
    void RewardButton();
    // Raises "PoolLevel" to this pack's level, deals the parts pool by pool and adds them to the inventory.
    SpriteList OpenCardPack();
    // One part from `pool` by its weights; null for an empty pool.
    SpriteDataPtr DrawCard(const Pool& pool);
    // One part from `pool` by its weights (the draw the class comment describes); null when empty.
    SpriteDataPtr DrawCardFromSpecificPool(const Pool& pool);
    // One part from the five pools joined.
    SpriteDataPtr DrawCardFromAllPools();
    // The sum of the pool's weights, in list order in single precision.
    static float CalculateTotalProbability(const Pool& pool);
    // The price as the pack shows it (GameManager::FormatNumber).
    std::string SetCostText() const;
    // 1 when the balance covers the price, else 0; also makes the given button pressable or not.
    int CompareCost(GameObject* ButtonObj);

    // The entry a draw of r deals (-1 for an empty list): the draw's own walk, which the odds use too.
    static int PickIndex(const Pool& pool, float r);
    // The five pools joined, in the order the all-pools draw joins them.
    Pool AllPools() const;
    // The look of each dealt part, by its weight in the whole pack.
    std::vector<RarityBand> BandsOf(const SpriteList& dealt) const;

  protected:
    void Awake() override;

  private:
    // The three steps every opener of a pack takes.
    void HandOver(std::shared_ptr<SpriteList> contents);
    std::string title_;
};

}  // namespace cs
