// An inventory started by a host that installed no save store: nothing is opened (in particular
// not the player's real save file), the collections start empty and live in memory for the run.
#include <gtest/gtest.h>

#include <filesystem>

#include "inventory/player_inventory.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/player_folders.h"

namespace cs::testing {
namespace {

class InventoryWithoutStore : public EngineTest {
  protected:
    test::IsolatedPlayerFolders folders;  // where the real save file would be
};

TEST_F(InventoryWithoutStore, StartsEmptyKeepsChangesInMemoryAndOpensNoFile) {
    LogCapture capture;
    PlayerInventory& inv = Make("PlayerInventory")->AddComponent<PlayerInventory>();
    Step();
    SpriteData part;
    part.category = SpriteData::Category::Img;
    part.id = 5;
    EXPECT_EQ(inv.GetCountPlayerHas(part), 0);
    inv.AddItemToInventory(part, 2, true);
    EXPECT_EQ(inv.GetCountPlayerHas(part), 2);
    CardData first, second;
    inv.AddCardtoInventory(first);
    inv.AddCardtoInventory(second);
    EXPECT_EQ(first.cardId, 0);
    EXPECT_EQ(second.cardId, 1);
    inv.DeleteCardById(0);
    inv.SavePlayerInventory();

    EXPECT_EQ(engine.FindService<SaveStore>(), nullptr);
    EXPECT_TRUE(capture.Contains(
        "No SaveStore is installed: the host must install it before the game uses it", LogLevel::Error));
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
    EXPECT_EQ(folders.Written(), "");
    EXPECT_FALSE(std::filesystem::exists(SaveStore::DefaultPath())) << SaveStore::DefaultPath();
}

}  // namespace
}  // namespace cs::testing
