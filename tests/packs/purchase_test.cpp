// Buying a pack with coins and opening one for a reward: the at-least price test, the coins taken
// before the draw, the saved pool level that only rises, and the hand-over of the drawn list.
#include <gtest/gtest.h>

#include "frame/save_keys.h"
#include "packs_fixture.h"
#include "platform/ui/button.h"

namespace cs::testing {
namespace {

// Shared set-up for the buying tests. Build has to run first in each test that uses the members
// below, since they stay null until then. Tests then call the pack's button methods directly and
// read the outcome from four places: the shared balance, the save store, the inventory and the
// active state of the opening object.
class Purchase : public PacksTest {
  protected:
    PlayerInventory* inv = nullptr;
    Cardpack* pack = nullptr;
    CardpackAnimation* anim = nullptr;

    // A pack of one illustration (id 5) costing `cost`, and an opening sequence (inactive) for it.
    void Build(int coins, int cost, int level = 1) {
        // Saves the starting coins and steps a frame with the managers in place, so balance and
        // inventory are ready before the pack is used.
        inv = &StartManagers(coins);
        GameObject* seq = Make("Opening");
        // Starts hidden so that an active object later shows that the pack started the opening.
        seq->SetActive(false);
        anim = &seq->AddComponent<CardpackAnimation>();
        pack = &MakePack();
        // The pack holds the same observable as the fixture, so a test can set the balance or read
        // what was paid through coin.
        pack->coin = coin;
        pack->cost = cost;
        pack->poolLevel = level;
        pack->ImgCnt = 1;
        // With one entry and one draw the result does not depend on chance: the part dealt is
        // illustration 5.
        pack->cardImgs = Pool(C::Img, {{5, 1}});
        pack->cardpackAnimation = anim;
        pack->CardpackPrefab = Tpl("ClosedPackStarter");
    }
    int Owned() const { return inv->GetCountPlayerHas(*Part(C::Img, 5)); }
};

struct PriceCase {
    const char* name;
    int coins, cost;
    bool opens;
};
void PrintTo(const PriceCase& c, std::ostream* os) {
    *os << c.name;
}

class PriceTest : public Purchase, public ::testing::WithParamInterface<PriceCase> {};

// The cases sit on both sides of the limit: 500 coins buy a pack at 500 and leave 0, 499 do not
// and stay 499, 501 leave 1. A price of 0 is covered by a balance of 0.
TEST_P(PriceTest, BuysExactlyWhenTheBalanceCoversThePrice) {
    const PriceCase& c = GetParam();
    Build(c.coins, c.cost);
    GameObject* buy = Make("Buy");
    Button& button = buy->AddComponent<Button>();
    EXPECT_EQ(pack->CompareCost(buy), c.opens ? 1 : 0);
    EXPECT_EQ(button.interactable, c.opens);
    // Called directly rather than through the Buy button, so the purchase itself must refuse a
    // short balance even though the button is disabled.
    pack->CardPackButton();
    EXPECT_EQ(coin->Value(), c.opens ? c.coins - c.cost : c.coins);
    // Holds for a refused purchase too, because the store was given the starting coins in Build.
    EXPECT_EQ(store->Load<int>("Coin", -1), coin->Value());
    EXPECT_EQ(Owned(), c.opens ? 1 : 0);
    EXPECT_EQ(anim->gameObject().activeSelf(), c.opens) << "the opening starts only for a bought pack";
    // A refused purchase must not even create the pool level entry.
    EXPECT_EQ(store->KeyExists(save_keys::kPoolLevel), c.opens);
}

INSTANTIATE_TEST_SUITE_P(Cardpack, PriceTest,
                         ::testing::Values(PriceCase{"Balance500Price500", 500, 500, true},
                                           PriceCase{"Balance499Price500", 499, 500, false},
                                           PriceCase{"Balance501Price500", 501, 500, true},
                                           PriceCase{"FreePackWithNoCoins", 0, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Purchase, CompareCostFollowsTheBalanceBothWays) {
    Build(499, 500);
    GameObject* buy = Make("Buy");
    Button& button = buy->AddComponent<Button>();
    EXPECT_EQ(pack->CompareCost(buy), 0);
    EXPECT_FALSE(button.interactable);
    // Nothing is pushed to the button by this change here; the following CompareCost call reads
    // the new balance and enables it.
    coin->SetValue(500);
    EXPECT_EQ(pack->CompareCost(buy), 1);
    EXPECT_TRUE(button.interactable);
    EXPECT_EQ(pack->CompareCost(nullptr), 1) << "no button to set: the test alone";
}

TEST_F(Purchase, TheCoinsAreTakenBeforeTheFirstPartIsDrawn) {
    Build(800, 300);
    std::vector<std::pair<int, int>> seen;  // balance, owned count, as each change is notified
    // Records the owned count at the moment of each notification, which reveals the order of
    // payment and draw. With 800 coins and a price of 300 the one entry must be 500 coins and 0
    // parts.
    coin->OnValueChanged.Subscribe([&](int v) { seen.emplace_back(v, Owned()); });
    pack->CardPackButton();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], std::make_pair(500, 0)) << "the balance's listeners run before the inventory changes";
    EXPECT_EQ(Owned(), 1);
}

// The level expected afterwards is the higher of the saved one and the pack's, with a missing
// entry counting as 1: saved 3 with a pack of 2 stays 3, while nothing saved with a pack of 0
// gives 1.
struct LevelCase {
    const char* name;
    int saved;  // 0: nothing saved yet
    int packLevel;
    int after;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class PoolLevel : public Purchase, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(PoolLevel, OnlyRises) {
    const LevelCase& c = GetParam();
    Build(1000, 10, c.packLevel);
    // Zero skips the write, so the key is truly absent and not stored as 0.
    if (c.saved) store->Save(save_keys::kPoolLevel, c.saved);
    pack->CardPackButton();
    EXPECT_EQ(store->Load<int>(save_keys::kPoolLevel, -1), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cardpack, PoolLevel,
                         ::testing::Values(LevelCase{"NoneSavedPackOf3", 0, 3, 3},
                                           LevelCase{"Saved3PackOf2", 3, 2, 3},
                                           LevelCase{"Saved3PackOf5", 3, 5, 5},
                                           LevelCase{"NoneSavedPackOf0", 0, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Purchase, TheRewardPathTakesNoCoinsAndRaisesThePoolLevel) {
    // The price of 500 is far above the 50 coins held, so the pack can open only if the reward
    // path skips the price test.
    Build(50, 500, 4);
    pack->RewardButton();
    EXPECT_EQ(coin->Value(), 50);
    EXPECT_EQ(Owned(), 1);
    EXPECT_EQ(store->Load<int>(save_keys::kPoolLevel, -1), 4);
    EXPECT_TRUE(anim->gameObject().activeSelf());
}

TEST_F(Purchase, TheOpeningIsHandedTheDrawnListAndThePackTemplate) {
    Build(500, 100);
    pack->CardPackButton();
    // Both checks stop the test early, since the next line dereferences the list and takes its
    // first element.
    ASSERT_TRUE(anim->contents);
    ASSERT_EQ(anim->contents->size(), 1u);
    EXPECT_EQ((*anim->contents)[0], Part(C::Img, 5));
    EXPECT_EQ(anim->cardpackPrefab, pack->CardpackPrefab);
}

TEST_F(Purchase, WithoutASaveStoreThePackStillOpensFromMemory) {
    // A second engine without the fixture's services, managers or opening sequence, so the pack
    // has to cope with their absence.
    Engine bare(9);
    RegisterPacksComponents();
    GameObject* go = bare.CreateObject("Pack");
    Cardpack& p = go->AddComponent<Cardpack>();
    p.coin = std::make_shared<ObservableInt>(100);
    p.cost = 100;
    p.ImgCnt = 1;
    p.cardImgs = Pool(C::Img, {{5, 1}});
    // Has to exist before the button call in order to catch the message logged during it.
    LogCapture logs;
    p.CardPackButton();
    // The price is still taken from the balance in memory, 100 down to 0, although nothing can be
    // saved.
    EXPECT_EQ(p.coin->Value(), 0);
    EXPECT_TRUE(logs.ContainsSubstring("SaveStore")) << "the missing store is named once";
}

}  // namespace
}  // namespace cs::testing
