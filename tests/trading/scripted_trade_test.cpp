// The shipped trade script played by the cardsmith executable on a copy of the prepared save:
// two cards thrown, the scam card, a deal, the ending screen; then the save file itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "catalogue/card_data.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"

namespace cs {
namespace {

namespace fs = std::filesystem;

TEST(ScriptedTrade, PlaysToTheEndingAndSavesTheExchange) {
    ASSERT_TRUE(fs::exists(test::kBinary)) << "build the cardsmith target first";
    const fs::path dir = fs::temp_directory_path() / ("cs_trade_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path save = dir / "trade.db";
    fs::copy_file(fs::path(CS_CONTENT_DIR) / "saves/inventory.db", save);

    // Leak checks stay off in the child: the offscreen GL driver leaks at exit.
    const test::Result run = test::RunCardsmith(
        "--headless --scene TradeScene --seed 7 --save '" + save.string() + "' --script '" +
            std::string(CS_CONTENT_DIR) + "/scripts/trade.txt' --output '" + dir.string() + "'",
        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0", 300);
    ASSERT_EQ(run.code, 0) << run.out;
    const std::string& out = run.out;
    EXPECT_NE(out.find("Script"), std::string::npos);
    for (const char* shot : {"opponent_smiles.png", "opponent_deal.png", "table.png", "scam_on_table.png",
                             "scam_reveal.png", "scam_caught.png", "ending.png"})
        EXPECT_TRUE(fs::exists(dir / shot)) << shot;

    std::ifstream in(dir / "trade_state.json");
    const nlohmann::json state = nlohmann::json::parse(in);
    SaveStore store(save.string());
    const auto saved = store.Load<std::vector<CardData>>("ownCard");
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), state["cards"].size()) << "the save holds what the game held";
    // Thrown: Pebble Pup (130) and Spark Mouse (425); the six others stay, and the opponent's
    // cards (at least the opening one) came in.
    auto has = [&](const std::string& name, int price) {
        return std::any_of(saved->begin(), saved->end(),
                           [&](const CardData& c) { return c.cardName == name && c.price == price; });
    };
    EXPECT_FALSE(has("Pebble Pup", 130));
    EXPECT_FALSE(has("Spark Mouse", 425));
    for (auto [name, price] : {std::pair<const char*, int>{"Blaze Fox", 634},
                               {"Reef Siren", 576},
                               {"Glacier Bear", 521},
                               {"Thorn Treant", 595},
                               {"Void Jester", 1254},
                               {"Ember Drake", 1219}})
        EXPECT_TRUE(has(name, price)) << name;
    EXPECT_GE(saved->size(), 7u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace cs
