// The pack screen's scripted tour in the real executable: a new player buys the starter pack and
// opens every card, then opens one more after a rewarded video; the inventory dumps and the save
// file hold both packs, and the screenshots show the spinning pack, a turned card and the result.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "frame/save_keys.h"
#include "packs/cardpack.h"
#include "platform/render/image_io.h"
#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

// The executable draws with OpenGL: under the address sanitizer, Mesa's software driver leaks a few
// blocks at exit from a module it has already unloaded, so leak checking is off for it alone.
std::pair<int, std::string> RunCardsmith(const std::string& args) {
    const test::Result r = test::RunCardsmith(
        args, "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\"",
        600);
    return {r.code, r.out};
}

// Share of the sampled pixels of a region that pass `test`.
template <class F>
double Share(const Bitmap& img, int x0, int y0, int x1, int y1, F test) {
    int hit = 0, all = 0;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3, ++all) hit += test(img.At(x, y)) ? 1 : 0;
    return all ? static_cast<double>(hit) / all : 0.0;
}

Bitmap Load(const fs::path& file) {
    Bitmap img;
    std::string why;
    EXPECT_TRUE(LoadImageFile(file.string(), img, &why)) << file << ": " << why;
    return img;
}

TEST(PackTour, ANewPlayerBuysTheStarterPackAndOpensEveryCard) {
    test::TempDir dir;
    const fs::path save = dir.Path() / "new.db";
    auto [code, out] = RunCardsmith("--headless --seed 7 --scene Packs --save '" + save.string() +
                                    "' --script '" + std::string(CS_CONTENT_DIR) +
                                    "/scripts/packs_tour.txt' --output '" + dir.Path().string() + "'");
    ASSERT_EQ(code, 0) << out;

    std::ifstream in(dir.Path() / "packs-state.json");
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["coins"], 0);
    EXPECT_EQ(state["values"]["PoolLevel"], 1);
    int parts = 0;
    for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"})
        for (auto& [id, count] : state["parts"][key].items()) parts += count.get<int>();
    EXPECT_EQ(parts, 5) << state.dump();
    for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame"})
        EXPECT_FALSE(state["parts"][key].empty()) << key << ": one of each kind at least";

    // Then a free pack after the video: ten parts, still no coins.
    std::ifstream freeIn(dir.Path() / "packs-free-state.json");
    const auto afterFree = nlohmann::json::parse(freeIn);
    EXPECT_EQ(afterFree["coins"], 0);
    int freeParts = 0;
    for (auto& [key, counts] : afterFree["parts"].items())
        for (auto& [id, count] : counts.items()) freeParts += count.get<int>();
    EXPECT_EQ(freeParts, 2 * 5);

    SaveStore file(save.string());
    EXPECT_EQ(file.Load<int>("Coin", -1), 0);
    EXPECT_EQ(file.Load<int>(save_keys::kPoolLevel, -1), 1);
    int saved = 0;
    for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"})
        for (auto [id, count] : file.Load<IntMap>(key, {})) saved += count;
    EXPECT_EQ(saved, 2 * 5) << "the save file holds both packs";

    // The closed pack spins above the stack: the starter wrapper's green fills part of the top.
    const Bitmap spinning = Load(dir.Path() / "packs-spinning.png");
    auto green = [](glm::u8vec4 p) { return p.g > p.r + 30 && p.g + 12 > p.b; };
    EXPECT_GT(Share(spinning, 150, 80, 390, 420, green), 0.05);
    EXPECT_LT(Share(Load(dir.Path() / "packs-result.png"), 150, 80, 390, 420, green), 0.01)
        << "the pack is gone";
    // Face down the top card shows the gold gem of its back; turned, its face.
    auto gold = [](glm::u8vec4 p) { return p.r > 150 && p.g > 100 && p.b < 100; };
    const double backBefore = Share(Load(dir.Path() / "packs-stack.png"), 230, 610, 310, 730, gold);
    const double backAfter = Share(Load(dir.Path() / "packs-turned.png"), 230, 610, 310, 730, gold);
    EXPECT_GT(backBefore, 0.2);
    EXPECT_LT(backAfter, backBefore / 3) << "the turned card no longer shows its back: " << backAfter;
}

}  // namespace
}  // namespace cs::testing
