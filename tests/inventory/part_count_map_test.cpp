/*
 * Tests the two containers that do the bookkeeping for the inventory. PartCountMap pairs ids with
 * counts in an order that depends on insertion and on reused places, so its tests compare whole
 * listings. CardIdPool finds the smallest id from 0 up that is not in use; it is checked against a
 * plain multiset over many random steps, then with an extreme id.
 */
#include "inventory/part_count_map.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "inventory/card_id_pool.h"

namespace cs {
namespace {

using Entries = std::vector<std::pair<int, int>>;

Entries Listed(const PartCountMap& m) {
    return Entries(m.begin(), m.end());
}

TEST(PartCountMap, EnumeratesInInsertionOrderAndUpdatesInPlace) {
    PartCountMap m;
    m.Set(9, 1);
    m.Set(2, 1);
    m.Set(5, 1);
    // Changes the count and keeps the place, so 2 stays between 9 and 5.
    m.Set(2, 4);
    EXPECT_EQ(Listed(m), (Entries{{9, 1}, {2, 4}, {5, 1}}));
    EXPECT_EQ(m.Count(), 3u);
    EXPECT_EQ(m.Get(2), 4);
    EXPECT_EQ(m.Get(7), 0);
    EXPECT_EQ(m.TryGet(7), std::nullopt);
}

TEST(PartCountMap, NewEntriesTakeFreedPlacesMostRecentlyFreedFirst) {
    PartCountMap m;
    for (int id : {1, 2, 3, 4}) m.Set(id, id * 10);
    EXPECT_TRUE(m.Remove(2));
    EXPECT_TRUE(m.Remove(4));
    // A failed removal must not free the place again, or 5 and 6 below would both be sent to it.
    EXPECT_FALSE(m.Remove(4));
    EXPECT_EQ(Listed(m), (Entries{{1, 10}, {3, 30}}));
    m.Set(5, 50);  // 4's place, freed last
    EXPECT_EQ(Listed(m), (Entries{{1, 10}, {3, 30}, {5, 50}}));
    m.Set(6, 60);  // 2's place
    EXPECT_EQ(Listed(m), (Entries{{1, 10}, {6, 60}, {3, 30}, {5, 50}}));
    m.Set(7, 70);  // no freed place left: at the end
    EXPECT_EQ(Listed(m), (Entries{{1, 10}, {6, 60}, {3, 30}, {5, 50}, {7, 70}}));
    EXPECT_FALSE(m.Contains(2));
}

TEST(PartCountMap, FromEntriesKeepsTheGivenOrder) {
    const Entries saved{{8, 1}, {-1, 2}, {3, 3}};
    PartCountMap m = PartCountMap::FromEntries(saved);
    EXPECT_EQ(Listed(m), saved);
    EXPECT_EQ(m, PartCountMap::FromEntries(saved));
    // Equality takes the order into account: the same pairs listed differently make a different
    // map.
    EXPECT_FALSE(m == PartCountMap::FromEntries(Entries{{-1, 2}, {8, 1}, {3, 3}}));
}

TEST(PartCountMap, EmptiedMapStartsOverAtTheFront) {
    PartCountMap m;
    m.Set(1, 1);
    m.Remove(1);
    EXPECT_TRUE(m.Empty());
    EXPECT_EQ(m.begin(), m.end());
    m.Set(2, 1);
    EXPECT_EQ(Listed(m), (Entries{{2, 1}}));
}

// ---- card ids ----------------------------------------------------------------------------------

TEST(CardIdPool, SmallestFreeMatchesABruteForceSearchUnderRandomUse) {
    CardIdPool pool;
    std::multiset<int> used;
    // The fixed seed gives the same sequence on each run, so a failing step can be reproduced.
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        // Of the ten values, 0 to 4 take the smallest free id, 5 takes an arbitrary one, and 6 to
        // 9 release one.
        const int r = static_cast<int>(rng() % 10);
        if (r < 5) {
            const int id = pool.SmallestFree();
            pool.Use(id);
            used.insert(id);
        } else if (r < 6) {
            // Ranges from -5 to 294 and may hit an id already in use, which is why the model is a
            // multiset.
            const int id = static_cast<int>(rng() % 300) - 5;  // arbitrary ids from a save, negatives too
            pool.Use(id);
            used.insert(id);
        } else if (!used.empty()) {
            auto it = used.begin();
            std::advance(it, rng() % used.size());
            // The pool is told first, as erase makes the iterator invalid.
            pool.Release(*it);
            used.erase(it);
        }
        // The search starts at 0, so negative ids count towards the total but never affect the
        // answer.
        int expected = 0;
        while (used.contains(expected)) ++expected;
        ASSERT_EQ(pool.SmallestFree(), expected) << "step " << step;
        ASSERT_EQ(pool.Total(), used.size());
    }
}

TEST(CardIdPool, AHugeIdFromASaveCostsNothing) {
    CardIdPool pool;
    pool.Use(2147483647);
    pool.Use(0);
    EXPECT_EQ(pool.SmallestFree(), 1);
    pool.Release(2147483647);
    pool.Release(0);
    EXPECT_EQ(pool.SmallestFree(), 0);
    pool.Release(12345);  // never used: ignored
    EXPECT_EQ(pool.Total(), 0u);
}

}  // namespace
}  // namespace cs
