// The shipped card maker script, run by the game itself on a copy of the prepared save: it makes
// one card and checks the screen on the way; this test then reads the save file it left and has
// the inventory screen show the new card.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "catalogue/card_data.h"
#include "platform/save/save_store.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

int RunCommand(const std::string& command, std::string* out) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out->append(buf.data(), n);
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    std::string out;
    const int code = RunCommand("'" + std::string(CS_BINARY_DIR) +
                                    "/app/cardsmith' --headless --seed 7 --scene CardMaker --save '" + save +
                                    "' --script '" + CS_CONTENT_DIR + "/scripts/card_maker.txt' --output '" +
                                    dir.Path().string() + "'",
                                &out);
    ASSERT_EQ(code, 0) << out;
    for (const char* shot : {"maker-selection.png", "maker-counting.png", "maker-reveal.png"})
        EXPECT_TRUE(fs::exists(dir.Path() / shot)) << shot;

    SaveStore store(save);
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
    out.clear();
    EXPECT_EQ(RunCommand("'" + std::string(CS_BINARY_DIR) +
                             "/app/cardsmith' --headless --scene Inventory --save '" + save + "' --script '" +
                             check + "' --output '" + dir.Path().string() + "'",
                         &out),
              0)
        << out;
}

}  // namespace
}  // namespace cs::testing
