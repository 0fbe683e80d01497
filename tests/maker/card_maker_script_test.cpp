// The shipped card maker script, run by the game itself on a copy of the prepared save: it makes
// one card and checks the screen on the way; this test then reads the save file it left and has
// the inventory screen show the new card.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "catalogue/card_data.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

int Count(SaveStore& store, const char* key, int id) {
    for (auto [k, v] : store.Load<IntMap>(key, {}))
        if (k == id) return v;
    return 0;
}

TEST(CardMakerScript, MakesACardFromThePreparedSave) {
    test::TempDir dir;
    const std::string save = dir.File("inventory.db");
    fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);
    size_t cardsBefore;
    {
        SaveStore before(save);
        cardsBefore = before.Load<std::vector<CardData>>("ownCard", {}).size();
    }
    const test::Result run = test::RunCardsmith(
        "--headless --seed 7 --scene CardMaker --save '" + save + "' --script '" + CS_CONTENT_DIR +
        "/scripts/card_maker.txt' --output '" + dir.Path().string() + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    for (const char* shot : {"maker-selection.png", "maker-counting.png", "maker-reveal.png"})
        EXPECT_TRUE(fs::exists(dir.Path() / shot)) << shot;

    SaveStore store(save, SaveStore::Access::Watch);  // the game below plays this save too
    const auto cards = store.Load<std::vector<CardData>>("ownCard", {});
    ASSERT_EQ(cards.size(), cardsBefore + 1);
    const CardData& card = cards.back();
    EXPECT_EQ(card.cardName, "Blaze Fox");
    EXPECT_EQ(std::vector<int>({card.image, card.imageMat, card.background, card.frame}),
              std::vector<int>({5, 2, 2, 5}));
    EXPECT_EQ(card.cardId, static_cast<int>(cardsBefore)) << "the prepared cards hold ids 0 to 7";
    ASSERT_TRUE(card.skills);
    EXPECT_LE(card.skills->size(), 2u);
    EXPECT_EQ(Count(store, "ownImage", 5), 3);
    EXPECT_EQ(Count(store, "ownImageMat", 2), 0);
    EXPECT_EQ(Count(store, "ownBackground", 2), 0);
    EXPECT_EQ(Count(store, "ownFrame", 5), 0);

    // The inventory screen lists the new card afterwards.
    const std::string check = dir.File("inventory_check.txt");
    std::ofstream(check) << "wait 0.1\n"
                         << "expect-text \"/Canvas/Lists/List5/Scroll/Viewport/Content/Card " << card.cardId
                         << "/Texts/Name\" \"Blaze Fox\"\n";
    const test::Result shown =
        test::RunCardsmith("--headless --scene Inventory --save '" + save + "' --script '" + check +
                           "' --output '" + dir.Path().string() + "'");
    EXPECT_EQ(shown.code, 0) << shown.out;
}

}  // namespace
}  // namespace cs::testing
