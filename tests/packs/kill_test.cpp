// A purchase saves the balance, the pool level and the part maps as one action: a player whose
// game is killed at any moment while buying finds whole purchases in the save, never coins gone
// without their parts.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "catalogue/sprite_repository.h"
#include "frame/game_manager.h"
#include "frame/save_keys.h"
#include "inventory/player_inventory.h"
#include "packs/cardpack.h"
#include "platform/save/save_store.h"
#include "support/kill_child.h"
#include "support/shipped_content.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

constexpr int kStartCoins = 1'000'000;
constexpr int kPartsPerPack = 5;
constexpr int kIllustration = 5;

// The child: the managers on the save file and a pack of one coin dealing five of one
// illustration, bought again and again until the parent kills it.
[[noreturn]] void BuyForever(const std::string& path) {
    Engine engine(3);
    engine.SetService(std::make_unique<SaveStore>(path));
    InstallCatalogue(engine, SharedShippedCatalogue());
    engine.CreateObject("GameManager")->AddComponent<GameManager>();
    engine.CreateObject("SpriteRepository")->AddComponent<SpriteRepository>();
    engine.CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
    engine.Step(1.f / 60.f);
    Cardpack& pack = engine.CreateObject("Pack")->AddComponent<Cardpack>();
    pack.coin = SharedInt(engine.assets(), GameManager::kCoinAsset);
    pack.cost = 1;
    pack.poolLevel = 2;
    pack.ImgCnt = kPartsPerPack;
    pack.cardImgs = {{ShippedCatalogue().Find(SpriteData::Category::Img, kIllustration), 1.f}};
    for (;;) pack.CardPackButton();
}

TEST(PackKill, AKilledPurchaseLeavesAllOfItOrNone) {
    (void)ShippedCatalogue();  // read once, before the children are made
    test::TempDir dir;
    const std::string path = dir.File("player.db");
    SaveStore(path).Save(save_keys::kCoin, kStartCoins);
    std::mt19937 rng(11);
    int bought = 0;
    for (int round = 0; round < 25; ++round) {
        const test::ChildEnd end =
            test::KillChild([&](const test::ChildChannel&) -> int { BuyForever(path); }, test::kAtStart,
                            std::chrono::microseconds(20000 + rng() % 60000));
        ASSERT_TRUE(end.killed) << "the buyer stopped on its own in round " << round;

        SaveStore store(path);
        const int spent = kStartCoins - store.Load<int>(save_keys::kCoin, kStartCoins);
        int owned = 0;
        for (auto [id, count] : store.Load<IntMap>(save_keys::kOwnImage, {}))
            if (id == kIllustration) owned = count;
        ASSERT_EQ(owned, spent * kPartsPerPack) << "round " << round << ": coins and parts disagree";
        if (spent > 0) {
            EXPECT_EQ(store.Load<int>(save_keys::kPoolLevel, -1), 2);
        }
        bought = spent;
    }
    EXPECT_GT(bought, 25) << "the children bought packs between the kills";
}

}  // namespace
}  // namespace cs::testing
