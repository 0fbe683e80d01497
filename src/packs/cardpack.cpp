/*
 * Sells and opens one card pack. Both ways in, the purchase and the rewarded ad, open a save
 * scope, let OpenCardPack draw the parts and store them, and pass the list to HandOver for the
 * show. All draws end in PickIndex, which walks a pool's weights. The parts are in the inventory
 * before the animation starts, so the show decides nothing.
 */
#include "packs/cardpack.h"

#include "ads/admob.h"
#include "frame/game_manager.h"
#include "frame/save_keys.h"
#include "inventory/player_inventory.h"
#include "packs/cardpack_animation.h"
#include "packs/cardpack_definition.h"
#include "platform/core/engine.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace cs {

void Cardpack::Awake() {
    // Overwrites whatever the scene set in the same fields, so with a definition present those
    // values have no effect.
    if (definition) ApplyDefinition(*definition);
    // What the pack's own state machine may call: the price label and the buy button are named by
    // path in the graph, since results of calls cannot travel through it.
    if (auto* machine = GetComponent<FlowStateMachine>()) {
        FlowOperations& ops = machine->operations();
        ops.Bind<Cardpack>("CardPackButton", &Cardpack::CardPackButton);
        ops.Bind<Cardpack>("RewardADCardpack", &Cardpack::RewardADCardpack);
        ops.Bind<Cardpack>("CompareCost", [](Cardpack& p, const FlowCall& c) { p.CompareCost(c.Object(0)); });
        ops.Bind<Cardpack>("SetCostText", [](Cardpack& p, const FlowCall& c) {
            if (GameObject* go = c.Object(0))
                if (Text* t = go->GetComponent<Text>()) t->SetText(p.SetCostText());
        });
    }
}

// The pools are copied, so a later change to the definition does not reach a pack that is already
// awake.
void Cardpack::ApplyDefinition(const CardpackDefinition& d) {
    title_ = d.title;
    cost = d.cost;
    poolLevel = d.poolLevel;
    ImgCnt = d.ImgCnt;
    EffectCnt = d.EffectCnt;
    BackgroundCnt = d.BackgroundCnt;
    FrameCnt = d.FrameCnt;
    FromAllCnt = d.FromAllCnt;
    cardImgs = d.cardImgs;
    cardImgMats = d.cardImgMats;
    cardBackgrounds = d.cardBackgrounds;
    cardFrames = d.cardFrames;
    extraItems = d.extraItems;
    rarity = d.rarity;
}

void Cardpack::CardPackButton() {
    // A balance equal to the price is enough: 500 coins buy a pack costing 500 and leave 0.
    if (!coin || coin->Value() < cost) return;
    // Coins, "PoolLevel" and the part maps reach the file together or not at all.
    SaveScope scope(engine().FindService<SaveStore>());
    // Taken before the draw: the balance's listeners (its save, the counter) see it first.
    coin->SetValue(coin->Value() - cost);
    HandOver(std::make_shared<SpriteList>(OpenCardPack()));
}

void Cardpack::RewardADCardpack() {
    // Registered before the ad is requested, so that the reward finds its handler however soon it
    // comes.
    ADMob::OnRewardAdComplete.Register(*this, [this] { RewardButton(); });
    if (ADMob* ads = ADMob::Instance()) ads->ShowRewardedAd(kRewardedAdIndex);
}

void Cardpack::RewardButton() {
    SaveScope scope(engine().FindService<SaveStore>());
    HandOver(std::make_shared<SpriteList>(OpenCardPack()));
}

SpriteList Cardpack::OpenCardPack() {
    if (SaveStore* store = engine().Require<SaveStore>()) {
        const int level = store->Load(save_keys::kPoolLevel, 1);
        // The larger level wins, so opening a cheaper pack never lowers it: saved 3 with a level 2
        // pack stays 3. With nothing saved, 1 is assumed.
        store->Save(save_keys::kPoolLevel, std::max(level, poolLevel));
    }
    SpriteList result;
    // Draws leave the pools unchanged, so one pack can deal the same part twice. The order of the
    // calls below is the order of the result, which the opening sequence stacks with the first
    // part on top.
    auto draw = [&result](int count, auto&& one) {
        for (int i = 0; i < count; ++i)
            // An empty pool deals nothing; the content check refuses such packs.
            if (SpriteDataPtr part = one()) result.push_back(std::move(part));
    };
    draw(ImgCnt, [&] { return DrawCard(cardImgs); });
    draw(EffectCnt, [&] { return DrawCard(cardImgMats); });
    draw(BackgroundCnt, [&] { return DrawCard(cardBackgrounds); });
    draw(FrameCnt, [&] { return DrawCard(cardFrames); });
    draw(FromAllCnt, [&] { return DrawCardFromAllPools(); });
    if (PlayerInventory* inventory = PlayerInventory::Instance())
        for (const SpriteDataPtr& part : result) inventory->AddItemToInventory(*part, 1, true);
    return result;
}

SpriteDataPtr Cardpack::DrawCard(const Pool& pool) {
    return DrawCardFromSpecificPool(pool);
}

float Cardpack::CalculateTotalProbability(const Pool& pool) {
    float total = 0.f;
    for (const CardPackContent& e : pool) total += e.probability;
    return total;
}

// With weights 5, 3, 2 the running sums are 5, 8, 10: r = 5 gives index 0, r = 5.5 index 1, r = 10
// index 2. A zero weight after the first entry is passed over, since the sum does not grow there.
// An r above the total gives -1.
int Cardpack::PickIndex(const Pool& pool, float r) {
    float running = 0.f;
    for (size_t i = 0; i < pool.size(); ++i) {
        running += pool[i].probability;
        if (r <= running) return static_cast<int>(i);
    }
    return -1;
}

SpriteDataPtr Cardpack::DrawCardFromSpecificPool(const Pool& pool) {
    const float total = CalculateTotalProbability(pool);
    const float r = engine().random().Range(0.f, total);
    const int i = PickIndex(pool, r);
    return i < 0 ? nullptr : pool[static_cast<size_t>(i)].content;
}

// Entries are joined unmerged and their weights are not rescaled, so a pool summing to 30 is drawn
// from three times as often as one summing to 10.
Cardpack::Pool Cardpack::AllPools() const {
    Pool all;
    all.reserve(cardImgs.size() + cardImgMats.size() + cardBackgrounds.size() + cardFrames.size() +
                extraItems.size());
    for (const Pool* p : {&cardImgs, &cardImgMats, &cardBackgrounds, &cardFrames, &extraItems})
        all.insert(all.end(), p->begin(), p->end());
    return all;
}

SpriteDataPtr Cardpack::DrawCardFromAllPools() {
    return DrawCardFromSpecificPool(AllPools());
}

std::string Cardpack::SetCostText() const {
    return GameManager::FormatNumber(cost);
}

int Cardpack::CompareCost(GameObject* ButtonObj) {
    // The same comparison as in CardPackButton, so the button is pressable just when a tap would
    // buy. Without a balance the answer is 0.
    const int result = coin && coin->Value() >= cost ? 1 : 0;
    if (ButtonObj)
        if (Button* b = ButtonObj->GetComponent<Button>()) b->interactable = result == 1;
    return result;
}

std::vector<RarityBand> Cardpack::BandsOf(const SpriteList& dealt) const {
    const Pool all = AllPools();
    std::vector<RarityBand> bands;
    // Bands match the parts by position, so a null part still gets an entry to keep later ones
    // aligned. Weights are looked up in the joined pools, even for a part drawn from a single one.
    for (const SpriteDataPtr& part : dealt)
        bands.push_back(part ? BandOf(WeightIn(all, *part), rarity) : RarityBand::Common);
    return bands;
}

void Cardpack::HandOver(std::shared_ptr<SpriteList> contents) {
    if (CardpackAnimation* anim = cardpackAnimation.Get()) {
        // Worked out before the call below: as an argument beside the move, it could be evaluated
        // after contents had been emptied. Without an animation only the show is skipped.
        std::vector<RarityBand> bands = BandsOf(*contents);
        StartOpening(*anim, std::move(contents), CardpackPrefab, std::move(bands));
    }
}

}  // namespace cs
