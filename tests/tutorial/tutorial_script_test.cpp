// The shipped tutorial script run by the game itself, headless on a new save: it passes, writes a
// picture of every step and leaves the tutorial complete with the card sold.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/save/save_store.h"
#include "support/run_cardsmith.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_manager.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

TEST(TutorialScript, PlaysTheTutorialOnANewSaveWithAPicturePerStep) {
    ASSERT_TRUE(fs::exists(test::kBinary)) << "build the cardsmith target first";
    test::TempDir dir{"cs-tutorial-script"};
    const std::string save = dir.File("new.db");
    const test::Result r = test::RunCardsmith(
        "--headless --seed 7 --save '" + save + "' --scene MainMenu --script '" +
            std::string(CS_CONTENT_DIR) + "/scripts/tutorial.txt' --output '" + dir.Path().string() + "'",
        // Mesa's software driver leaks at exit (see tests/CMakeLists.txt).
        "SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.code, 0) << r.out;
    for (const char* shot : {"tutorial-1-packs.png", "tutorial-1-opening.png", "tutorial-2-recipe.png",
                             "tutorial-3-part-tab.png", "tutorial-4-make.png", "tutorial-5-confirm.png",
                             "tutorial-complete.png"})
        EXPECT_GT(fs::exists(dir.Path() / shot) ? fs::file_size(dir.Path() / shot) : 0u, 1000u) << shot;
    SaveStore store(save);
    EXPECT_EQ(store.Load<TutorialManager::TutorialState>(TutorialManager::kProgressKey),
              TutorialManager::TutorialState::Complete);
    EXPECT_GT(store.Load<int>("Coin").value_or(0), 200) << "the made card was sold";
    EXPECT_TRUE(store.Load<IntMap>("ownExtraItem").value_or(IntMap{{0, 1}}).empty()) << "exchanged";
}

}  // namespace
}  // namespace cs::testing
