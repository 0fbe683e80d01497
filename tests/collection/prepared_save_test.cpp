// content/saves/inventory.db is the prepared inventory written by PreparedInventory; it must stay so.
//   CS_WRITE_PREPARED_SAVE=content/saves/inventory.db test_collection --gtest_filter=PreparedSave.*
// rewrites it.
#include "prepared_save.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "catalogue/content_loader.h"
#include "platform/save/save_codec.h"

namespace cs::testing {
namespace {

namespace fs = std::filesystem;

TEST(PreparedSave, ShippedFileHoldsThePreparedInventory) {
    const CatalogueLoad load = LoadCatalogue(CS_CONTENT_DIR);
    ASSERT_TRUE(load.report.ok());
    const PreparedInventory want(load.catalogue);
    if (const char* out = std::getenv("CS_WRITE_PREPARED_SAVE")) {
        fs::remove(out);
        SaveStore store(out);
        want.WriteTo(store);
    }
    const PreparedSaveCopy copy;
    {
        SaveStore store(copy.Path());
        ASSERT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Load<IntMap>("ownImage"), want.images);
        EXPECT_EQ(store.Load<IntMap>("ownImageMat"), want.effects);
        EXPECT_EQ(store.Load<IntMap>("ownBackground"), want.backgrounds);
        EXPECT_EQ(store.Load<IntMap>("ownFrame"), want.frames);
        EXPECT_EQ(store.Load<IntMap>("ownExtraItem"), want.extraItems);
        EXPECT_EQ(store.Load<std::vector<CardData>>("ownCard"), want.cards);
        // Every card is a card the catalogue can draw.
        for (const CardData& c : want.cards)
            EXPECT_TRUE(load.catalogue.CardProblems(c).empty()) << c.cardName;
    }
}

}  // namespace
}  // namespace cs::testing
