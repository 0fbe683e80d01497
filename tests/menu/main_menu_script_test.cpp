// The shipped menu scripts run by the game itself, headless: the walk through every bottom button
// with a sale and an exchange on a copy of the prepared save, checked against the save file it
// leaves, and the first run's prompt on a new save.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <filesystem>

#include "catalogue/card_data.h"
#include "collection/prepared_save.h"
#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/shipped_content.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

test::Result Script(const std::string& save, const std::string& script, const std::string& output) {
    return test::RunCardsmith("--headless --save '" + save + "' --scene MainMenu --script '" +
                                  std::string(CS_CONTENT_DIR) + "/scripts/" + script + "' --output '" +
                                  output + "'",
                              "SDL_VIDEODRIVER=offscreen");
}

int Count(const IntMap& map, int id) {
    for (auto [k, v] : map)
        if (k == id) return v;
    return 0;
}

class MenuScripts : public ::testing::Test {
  protected:
    test::TempDir dir{"cs-menu"};
    void SetUp() override { ASSERT_TRUE(fs::exists(test::kBinary)) << "build the cardsmith target first"; }
};

TEST_F(MenuScripts, TheWalkSellsACardAndExchangesAPartAndTheSaveHoldsBoth) {
    PreparedSaveCopy save;
    const test::Result r = Script(save.Path(), "main_menu.txt", dir.Path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("passed"), std::string::npos) << r.out;

    const PreparedInventory before(ShippedCatalogue());
    const CardData* sold = nullptr;  // the most expensive card, listed first
    for (const CardData& c : before.cards)
        if (!sold || c.price > sold->price) sold = &c;
    SaveStore store(save.Path());
    EXPECT_EQ(store.Load<int>("Coin"), 1250 + sold->price);
    const auto cards = store.Load<std::vector<CardData>>("ownCard");
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(cards->size(), before.cards.size() - 1);
    for (const CardData& c : *cards) EXPECT_NE(c.cardId, sold->cardId);
    // Brass Golem: 2 of image 1 and 4 of extra item 1 for one image 3.
    const IntMap images = store.Load<IntMap>("ownImage").value_or(IntMap{});
    const IntMap extras = store.Load<IntMap>("ownExtraItem").value_or(IntMap{});
    EXPECT_EQ(Count(images, 1), 1498);
    EXPECT_EQ(Count(images, 3), 1);
    EXPECT_EQ(Count(extras, 1), 8);
    EXPECT_TRUE(fs::exists(dir.Path() / "menu-exchange.png"));
}

// The script's own expectations check each key and turn of the wheel; it fails on the first
// that does not do what it says.
TEST_F(MenuScripts, EscapeBackspaceAndTheWheelWorkOnEveryPanel) {
    PreparedSaveCopy save;
    const test::Result r = Script(save.Path(), "desktop_keys.txt", dir.Path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("passed"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::exists(dir.Path() / "keys-packs-scrolled.png"));
}

TEST_F(MenuScripts, ANewSaveMeetsThePromptAtTheCardMakerAndItsFreePackDealsEveryKind) {
    const test::Result r = Script(dir.File("new.db"), "main_menu_first_run.txt", dir.Path().string());
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.Path() / "menu-prompt.png"));
    SaveStore store(dir.File("new.db"));
    EXPECT_EQ(store.Load<int>("Coin"), 200) << "the pack was the free one";
    for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame"})
        EXPECT_FALSE(store.Load<IntMap>(key).value_or(IntMap{}).empty()) << key;
}

}  // namespace
}  // namespace cs::testing
