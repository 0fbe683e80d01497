/*
 * Runs the inventory against a save file in a temporary folder and checks what it loads at start,
 * how adding, removing and sorting change it, and when a change reaches the file. The fixture
 * installs the store first; a test that needs saved data writes it to the store and only then
 * starts the inventory. Results are read from two sides: the inventory's own maps and card list,
 * and the values stored under its six keys. Where a change leaves the contents as they were, the
 * test deletes the key beforehand, so that its return, or its absence, tells whether a save took
 * place.
 */
#include "inventory/player_inventory.h"

#include <gtest/gtest.h>

#include "card_ids.h"
#include "platform/core/log.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

using Category = SpriteData::Category;
using Entries = std::vector<std::pair<int, int>>;

// Five maps of part counts, then the list of cards, which is stored as another type and so is left
// out of the loops that load an IntMap.
constexpr const char* kAllKeys[] = {"ownImage", "ownImageMat",  "ownBackground",
                                    "ownFrame", "ownExtraItem", "ownCard"};

// Leaves bundle unset, so an extra item made here is an ordinary one.
SpriteData Part(Category category, int id) {
    SpriteData s;
    s.category = category;
    s.id = id;
    return s;
}

// The id is the record's own; item and count say which extra item it grants and how many.
SpriteData Bundle(int id, int item, int count) {
    SpriteData s = Part(Category::ExtraItem, id);
    s.bundle = SpriteData::Bundle{item, count};
    return s;
}

// The cardId stays at its default of 0, so a test that saves several cards itself must number
// them.
CardData Card(int image, int price = 10) {
    CardData c;
    c.image = image;
    c.price = price;
    c.cardName = "Monster " + std::to_string(image);
    c.skills = std::vector<int>{1};
    return c;
}

// A plain list of pairs makes a comparison check the order of entries too.
Entries Listed(const PartCountMap& m) {
    return Entries(m.begin(), m.end());
}

class InventoryTest : public EngineTest {
  protected:
    test::TempDir dir;
    std::string path = dir.File("save.db");
    // Owned by the engine. The store is installed while the fixture is being built, before any
    // test body can start an inventory, and dir and path must be declared above it.
    SaveStore* store = &engine.SetService(std::make_unique<SaveStore>(path));

    // The inventory has loaded by the time the step returns, so saved data must be in the store
    // before this is called.
    PlayerInventory& Started() {
        PlayerInventory& inv = Make("PlayerInventory")->AddComponent<PlayerInventory>();
        Step();
        return inv;
    }
    // A missing key comes back as an entry no test expects, so it cannot be mistaken for a map
    // that was saved empty.
    IntMap Saved(const char* key) { return store->Load<IntMap>(key).value_or(IntMap{{-999, -999}}); }
};

TEST_F(InventoryTest, FirstRunStoresAllSixKeysEmpty) {
    PlayerInventory& inv = Started();
    for (const char* key : kAllKeys) EXPECT_TRUE(store->KeyExists(key)) << key;
    // Load gives an optional, so a key that was never stored would not equal an empty map.
    for (const char* key : {"ownImage", "ownImageMat", "ownBackground", "ownFrame", "ownExtraItem"})
        EXPECT_EQ(store->Load<IntMap>(key), IntMap{}) << key;
    EXPECT_EQ(store->Load<std::vector<CardData>>("ownCard"), std::vector<CardData>{});
    EXPECT_TRUE(inv.imageCounts().Empty());
    EXPECT_TRUE(inv.ownedCards().empty());
}

TEST_F(InventoryTest, LoadsWhatWasSavedInOrder) {
    std::vector<CardData> cards{Card(1), Card(2)};
    cards[0].cardId = 4;
    cards[1].cardId = 0;
    store->Save("ownImage", IntMap{{7, 2}, {3, 1}});
    store->Save("ownFrame", IntMap{{1, 5}});
    store->Save("ownCard", cards);
    PlayerInventory& inv = Started();
    EXPECT_EQ(Listed(inv.imageCounts()), (Entries{{7, 2}, {3, 1}}));
    EXPECT_EQ(Listed(inv.frameCounts()), (Entries{{1, 5}}));
    EXPECT_EQ(inv.ownedCards(), cards);
    // Keys that were missing are stored; the others are left as they were.
    EXPECT_TRUE(store->KeyExists("ownBackground"));
    // Ids 4 and 0 are taken, so the next card gets 1: the smallest free id, not one past the
    // largest.
    CardData next = Card(3);
    inv.AddCardtoInventory(next);
    EXPECT_EQ(next.cardId, 1);
}

TEST_F(InventoryTest, AddingTwiceCountsTwoInOneEntryAndSaves) {
    PlayerInventory& inv = Started();
    const SpriteData img5 = Part(Category::Img, 5);
    inv.AddItemToInventory(img5, 1, true);
    inv.AddItemToInventory(img5, 1, true);
    EXPECT_EQ(Listed(inv.imageCounts()), (Entries{{5, 2}}));
    EXPECT_EQ(Saved("ownImage"), (IntMap{{5, 2}}));
    EXPECT_EQ(inv.GetCountPlayerHas(img5), 2);
}

TEST_F(InventoryTest, EachCategoryGoesToItsOwnMapAndKey) {
    PlayerInventory& inv = Started();
    const std::pair<Category, const char*> cases[] = {{Category::Img, "ownImage"},
                                                      {Category::ImgMaterial, "ownImageMat"},
                                                      {Category::Background, "ownBackground"},
                                                      {Category::CardFrame, "ownFrame"},
                                                      {Category::ExtraItem, "ownExtraItem"}};
    // The same id 3 is used throughout with a count from 1 to 5, so a part that lands in another
    // category's map shows up as a wrong number.
    int n = 1;
    for (auto [category, key] : cases) {
        inv.AddItemToInventory(Part(category, 3), n, true);
        EXPECT_EQ(Saved(key), (IntMap{{3, n}})) << key;
        EXPECT_EQ(inv.GetCountPlayerHas(Part(category, 3)), n) << key;
        ++n;
    }
}

TEST_F(InventoryTest, RemovingMoreThanOwnedDeletesTheEntry) {
    PlayerInventory& inv = Started();
    const SpriteData img5 = Part(Category::Img, 5);
    // A second part in the same map shows that only the emptied entry goes.
    inv.AddItemToInventory(Part(Category::Img, 1), 1, true);
    inv.AddItemToInventory(img5, 2, true);
    // 2 - 3 would be -1; the entry is removed instead of being kept at zero or below.
    inv.AddItemToInventory(img5, 3, false);
    EXPECT_FALSE(inv.imageCounts().Contains(5));
    EXPECT_EQ(inv.GetCountPlayerHas(img5), 0);
    EXPECT_EQ(Saved("ownImage"), (IntMap{{1, 1}}));
}

TEST_F(InventoryTest, RemovingPartOfACountKeepsTheRest) {
    PlayerInventory& inv = Started();
    const SpriteData frame = Part(Category::CardFrame, 2);
    inv.AddItemToInventory(frame, 5, true);
    inv.AddItemToInventory(frame, 2, false);
    EXPECT_EQ(Saved("ownFrame"), (IntMap{{2, 3}}));
}

TEST_F(InventoryTest, RemovingWhatIsNotOwnedChangesNothingButStillSaves) {
    PlayerInventory& inv = Started();
    // Removing a part that is not owned leaves the map empty, so only the key's return can prove
    // the save.
    store->DeleteKey("ownBackground");
    inv.AddItemToInventory(Part(Category::Background, 4), 1, false);
    EXPECT_TRUE(inv.backgroundCounts().Empty());
    EXPECT_EQ(store->Load<IntMap>("ownBackground"), IntMap{});
}

TEST_F(InventoryTest, CategoryOutsideTheFiveChangesAndSavesNothing) {
    PlayerInventory& inv = Started();
    // With all keys gone, any save by the call below would bring one back.
    for (const char* key : kAllKeys) store->DeleteKey(key);
    inv.AddItemToInventory(Part(static_cast<Category>(5), 1), 1, true);
    for (const char* key : kAllKeys) EXPECT_FALSE(store->KeyExists(key)) << key;
    EXPECT_EQ(inv.GetCountPlayerHas(Part(static_cast<Category>(-1), 1)), 0);
}

TEST_F(InventoryTest, BundleGrantsTheItemItNamesIgnoringTheCount) {
    PlayerInventory& inv = Started();
    inv.AddItemToInventory(Bundle(40, 7, 3), 1, true);
    EXPECT_EQ(Listed(inv.extraItems()), (Entries{{7, 3}}));
    // The caller's count of 50 is ignored: the bundle adds its own 3 again, making 6, not 150.
    inv.AddItemToInventory(Bundle(40, 7, 3), 50, true);
    EXPECT_EQ(Saved("ownExtraItem"), (IntMap{{7, 6}}));
    // Removal is translated in the same way: bundle 41 names 2 of item 7, so 6 becomes 4 even
    // though the caller said 1.
    inv.AddItemToInventory(Bundle(41, 7, 2), 1, false);
    EXPECT_EQ(Saved("ownExtraItem"), (IntMap{{7, 4}}));
    // Counting owned items reads the record's own id: no translation there.
    EXPECT_EQ(inv.GetCountPlayerHas(Bundle(40, 7, 3)), 0);
    EXPECT_EQ(inv.GetCountPlayerHas(Part(Category::ExtraItem, 7)), 4);
}

TEST_F(InventoryTest, OnlyTheBundleValueMakesABundle) {
    // The price multipliers and the full-image flag mean nothing for an extra item.
    PlayerInventory& inv = Started();
    // The same id as the bundle in the test above, but without a bundle value, so the caller's
    // count of 2 goes to item 40 itself.
    SpriteData plain = Part(Category::ExtraItem, 40);
    plain.isFullImage = true;
    plain.mag = 7.f;
    plain.bonusMag = 3.f;
    inv.AddItemToInventory(plain, 2, true);
    EXPECT_EQ(Listed(inv.extraItems()), (Entries{{40, 2}}));
    // A bundle of another category is an ordinary part.
    SpriteData img = Part(Category::Img, 3);
    // If the bundle were followed here, the result would be 5 of item 7; instead, one of image 3
    // is added.
    img.bundle = SpriteData::Bundle{7, 5};
    inv.AddItemToInventory(img, 1, true);
    EXPECT_EQ(Listed(inv.imageCounts()), (Entries{{3, 1}}));
}

TEST_F(InventoryTest, CountsSaturateInsteadOfWrapping) {
    PlayerInventory& inv = Started();
    // This is the largest 32-bit int. Adding 5 more would overflow, so the count has to stop
    // there.
    inv.AddItemToInventory(Part(Category::Img, 1), 2147483647, true);
    inv.AddItemToInventory(Part(Category::Img, 1), 5, true);
    EXPECT_EQ(inv.imageCounts().Get(1), 2147483647);
}

TEST_F(InventoryTest, CardIdsFillTheSmallestGapAndChangeTheCallersRecord) {
    std::vector<CardData> cards{Card(1), Card(2), Card(3)};
    cards[1].cardId = 1;
    cards[2].cardId = 3;
    store->Save("ownCard", cards);
    PlayerInventory& inv = Started();
    // Named variables are needed, because AddCardtoInventory writes the new id into the record it
    // is given.
    CardData a = Card(10), b = Card(11);
    inv.AddCardtoInventory(a);
    inv.AddCardtoInventory(b);
    EXPECT_EQ(a.cardId, 2);
    EXPECT_EQ(b.cardId, 4);
    // Ids 0, 1 and 3 are taken, so the new cards get 2 and then 4. They are appended, so the list
    // keeps the order of arrival and not of ids.
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{0, 1, 3, 2, 4}));
    EXPECT_EQ(store->Load<std::vector<CardData>>("ownCard"), inv.ownedCards());
}

TEST_F(InventoryTest, ASoldCardsIdIsGivenAgain) {
    PlayerInventory& inv = Started();
    CardData a = Card(1), b = Card(2), c = Card(3);
    inv.AddCardtoInventory(a);
    inv.AddCardtoInventory(b);
    inv.DeleteCardById(0);
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{1}));
    inv.AddCardtoInventory(c);
    // An id names a card only while that card is owned; anything that holds on to 0 after the sale
    // would now find another card.
    EXPECT_EQ(c.cardId, 0);
    EXPECT_EQ(Ids(store->Load<std::vector<CardData>>("ownCard").value()), (std::vector<int>{1, 0}));
}

TEST_F(InventoryTest, DeletingAnUnknownIdChangesNothingButStillSaves) {
    PlayerInventory& inv = Started();
    CardData a = Card(1);
    inv.AddCardtoInventory(a);
    // The list will not change, so the key is removed to make the save visible.
    store->DeleteKey("ownCard");
    inv.DeleteCardById(42);
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{0}));
    EXPECT_EQ(store->Load<std::vector<CardData>>("ownCard"), inv.ownedCards());
}

TEST_F(InventoryTest, ACardIdSavedTwiceDeletesOneCardAndIsFreedOnce) {
    std::vector<CardData> cards{Card(1), Card(2), Card(3)};
    cards[0].cardId = 0;
    cards[1].cardId = 1;
    cards[2].cardId = 0;  // a duplicate from an old save: the later card gets a fresh id on load
    store->Save("ownCard", cards);
    PlayerInventory& inv = Started();
    // The third card cannot keep 0, and 1 is taken, so it becomes 2.
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{0, 1, 2}));
    inv.DeleteCardById(0);
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{1, 2}));
    CardData c = Card(4);
    inv.AddCardtoInventory(c);
    // Deleting the one remaining holder of 0 makes that id free again, ahead of 3.
    EXPECT_EQ(c.cardId, 0);
}

TEST_F(InventoryTest, TheSellScreensOrderIsSeenAtOnceAndStoredAtTheNextChange) {
    PlayerInventory& inv = Started();
    for (int price : {30, 10, 50, 20}) {
        CardData c = Card(price, price);
        inv.AddCardtoInventory(c);
    }
    inv.SortCardsByPriceDescending();
    // Cards 0 to 3 cost 30, 10, 50 and 20, so by falling price they are 2, 0, 3, 1.
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{2, 0, 3, 1}));
    // A second store in Watch access reads the file while the fixture's own store still has it
    // open.
    EXPECT_EQ(Ids(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<CardData>>("ownCard").value()),
              (std::vector<int>{0, 1, 2, 3}))
        << "reordering alone saves nothing";
    // Deleting saves the whole list as it stands, so the sorted order reaches the file along with
    // the removal.
    inv.DeleteCardById(1);  // the 10-coin card
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{2, 0, 3}));
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<CardData>>("ownCard"),
              inv.ownedCards());
    CardData c = Card(7, 40);
    inv.AddCardtoInventory(c);
    inv.SortCardsByPriceDescending();
    // The 40-coin card took the freed id 1 and now sits between 50 and 30.
    EXPECT_EQ(Ids(inv.ownedCards()), (std::vector<int>{2, 1, 0, 3}));
    // Adding saves as well, so this card also carries the second sort into the file.
    CardData d = Card(8, 5);
    inv.AddCardtoInventory(d);
    EXPECT_EQ(SaveStore(path, SaveStore::Access::Watch).Load<std::vector<CardData>>("ownCard"),
              inv.ownedCards());
}

TEST_F(InventoryTest, EverythingSurvivesTheNextRun) {
    {
        PlayerInventory& inv = Started();
        inv.AddItemToInventory(Part(Category::Img, 3), 1, true);
        inv.AddItemToInventory(Part(Category::Img, 1), 1, true);
        inv.AddItemToInventory(Part(Category::ImgMaterial, 2), 4, true);
        CardData c = Card(3, 150);
        inv.AddCardtoInventory(c);
        // The first run lets go of its file, as a game that closes does.
        store = &engine.SetService(std::make_unique<SaveStore>(std::string(SaveStore::kInMemory)));
    }
    // The fixture's engine still holds the first inventory, so the next run needs an engine of its
    // own; within one engine the second inventory would be destroyed without loading.
    Engine next(1);
    next.SetService(std::make_unique<SaveStore>(path));
    PlayerInventory& inv = next.CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
    next.Step(kFrame);
    // Image 3 was added before image 1 and stays first: entries are not sorted by id on the way
    // through the file.
    EXPECT_EQ(Listed(inv.imageCounts()), (Entries{{3, 1}, {1, 1}}));
    EXPECT_EQ(Listed(inv.imageMatCounts()), (Entries{{2, 4}}));
    ASSERT_EQ(inv.ownedCards().size(), 1u);
    EXPECT_EQ(inv.ownedCards()[0].price, 150);
    EXPECT_EQ(inv.ownedCards()[0].skills, std::vector<int>{1});
}

TEST_F(InventoryTest, AnUnreadableSavedMapLoadsEmptyWithoutOverwritingIt) {
    store->Save("ownImage", 12);  // not a map
    LogCapture log;
    PlayerInventory& inv = Started();
    EXPECT_TRUE(inv.imageCounts().Empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    // A missing key is filled with an empty map at start, but a value that cannot be read is left
    // alone, since saving over it would destroy what the player had.
    EXPECT_EQ(store->Load<int>("ownImage"), 12);
}

TEST_F(InventoryTest, ASecondInventoryNeverLoads) {
    PlayerInventory& first = Started();
    first.AddItemToInventory(Part(Category::Img, 1), 1, true);
    // An inventory that loads stores the keys it finds missing, so keys that stay absent prove the
    // copy never got that far.
    for (const char* key : kAllKeys) store->DeleteKey(key);
    // A Ref turns empty once its object is destroyed, so it can still be tested after the step; a
    // plain reference would dangle.
    Ref<GameObject> copy(&Make("PlayerInventory")->AddComponent<PlayerInventory>().gameObject());
    Step();
    EXPECT_FALSE(copy);
    for (const char* key : kAllKeys) EXPECT_FALSE(store->KeyExists(key)) << key;
    EXPECT_EQ(PlayerInventory::Instance(), &first);
}

}  // namespace
}  // namespace cs::testing
