// The persistent managers come from one template: the screen scene places it with one reference,
// its screen is shown with the save already loaded on the scene's first frame, and loading the
// scene again keeps one set of managers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "collection/inventory_scene.h"
#include "frame/game_manager.h"
#include "platform/core/observable_int.h"
#include "platform/data/json.h"
#include "platform/save/save_codec.h"
#include "platform/ui/ui_automation.h"
#include "prepared_save.h"
#include "screen_fixture.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

// Loads the Inventory scene over the prepared save and checks that the managers arrive once,
// already hold the save's data, and stay in the persistent scene across a reload. List sizes are
// read from the live object tree through Cells and compared with PreparedInventory, the same data
// in code form. A separate test needs no engine: it parses the scene files and searches their
// object trees for managers placed directly.
class ManagersTemplate : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        UsePreparedSave();
    }
    // Gives 0 both for an empty list and for a missing one, so compare it with a size above zero.
    size_t Cells(int tab) {
        GameObject* c =
            engine.FindObject("/Canvas/Lists/List" + std::to_string(tab) + "/Scroll/Viewport/Content");
        return c ? c->childCount() : 0;
    }
};

TEST_F(ManagersTemplate, TheInventorySceneShowsThePreparedSaveOnItsFirstFrame) {
    // Cells count distinct entries, not copies owned: image 1 is held 1500 times but takes one
    // cell. That makes 8 cards, 7 images and 4 extra items.
    const PreparedInventory want(ShippedCatalogue());
    engine.scenes().LoadScene("Inventory");
    Step();  // the scene activates at the end of this frame, before it is drawn
    EXPECT_TRUE(ObjectActive(engine, "/Canvas/Screen").value_or(false));
    EXPECT_EQ(Cells(5), want.cards.size());
    EXPECT_EQ(Cells(0), want.images.size());
    EXPECT_EQ(Cells(4), want.extraItems.size());
    EXPECT_EQ(SharedInt(engine.assets(), GameManager::kCoinAsset)->Value(), 1250);
}

TEST_F(ManagersTemplate, LoadingTheSceneAgainKeepsOneSetOfManagers) {
    engine.scenes().LoadScene("Inventory");
    Step();
    // Taken after the first load has finished, to be compared with what exists after the second.
    PlayerInventory* inventory = PlayerInventory::Instance();
    GameManager* game = GameManager::Instance();
    SpriteRepository* repository = SpriteRepository::Instance();
    engine.scenes().LoadScene("Inventory");
    Step(kFrame, 2);
    // Comparing with a one-element list checks two things: there is a single instance, and it is
    // the first one rather than a replacement.
    EXPECT_EQ(engine.FindObjectsOfType<PlayerInventory>(), std::vector<PlayerInventory*>{inventory});
    EXPECT_EQ(engine.FindObjectsOfType<GameManager>(), std::vector<GameManager*>{game});
    EXPECT_EQ(engine.FindObjectsOfType<SpriteRepository>(), std::vector<SpriteRepository*>{repository});
    // Objects in the persistent scene are not unloaded with the screen scene.
    EXPECT_EQ(inventory->gameObject().scene(), &engine.scenes().persistentScene());
    EXPECT_EQ(Cells(5), PreparedInventory(ShippedCatalogue()).cards.size());
}

// Every scene gets the managers through the template, never by listing them itself.
TEST(SceneFiles, NoSceneListsThePersistentManagersOneByOne) {
    const char* const managers[] = {"GameManager", "PlayerInventory", "SpriteRepository", "ADMob"};
    // A std::function rather than auto, because the lambda calls itself for child objects. The
    // where argument grows into the object's path for the failure message.
    std::function<void(const Json&, const std::string&)> walk = [&](const Json& node,
                                                                    const std::string& where) {
        if (node.contains("components")) {
            for (const Json& c : node["components"])
                for (const char* m : managers) {
                    EXPECT_NE(c.value("type", ""), m)
                        << where << " places " << m << " itself; use the Managers template";
                }
        }
        if (node.contains("children"))
            for (const Json& ch : node["children"]) walk(ch, where + "/" + ch.value("name", "?"));
    };
    // Counts the files parsed, so a folder without scene files fails instead of passing unchecked.
    int scenes = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(CS_CONTENT_DIR) / "scenes")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        LoadReport report;
        const std::optional<Json> doc =
            ParseContentJson(text.str(), entry.path().filename().string(), report);
        // A file that does not parse ends the test with the parser's report, as it has no tree to
        // walk.
        ASSERT_TRUE(doc) << report.ToString();
        for (const Json& root : (*doc)["objects"])
            walk(root,
                 entry.path().filename().string() + ": /" + root.value("name", root.value("template", "?")));
        ++scenes;
    }
    EXPECT_GT(scenes, 0);
}

}  // namespace
}  // namespace cs::testing
