// A saved coin balance that no play can reach is repaired on load.
#include <gtest/gtest.h>

#include "frame/game_manager.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/temp_dir.h"

namespace cs::testing {
namespace {

struct CoinCase {
    const char* name;
    int stored;
    int balance;  // after loading
    bool repaired;
    friend void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }
};

class CoinLoadTest : public ::testing::TestWithParam<CoinCase> {
  protected:
    // Declared before path, which is built from it. The folder also outlasts both runs, so the
    // second finds what the first saved.
    test::TempDir dir;
    std::string path = dir.File("save.db");

    // One run: a fresh engine whose balance asset starts at 0, the manager started.
    int RunOnce() {
        Engine engine{1};
        SaveStore& store = engine.SetService(std::make_unique<SaveStore>(path));
        auto coin = SharedInt(engine.assets(), GameManager::kCoinAsset);
        engine.CreateObject("GameManager")->AddComponent<GameManager>()._coin = coin;
        // One step is enough for the manager to start, load and repair the balance.
        engine.Step(kFrame);
        EXPECT_EQ(store.Load<int>("Coin"), coin->Value()) << "the balance in use is the one saved";
        return coin->Value();
    }
};

TEST_P(CoinLoadTest, NegativeBalanceBecomesZeroSaidOnceAndSaved) {
    const CoinCase& c = GetParam();
    { SaveStore(path).Save("Coin", c.stored); }
    {
        // The inner scope ends this capture before the second run, so each run's errors are
        // counted on their own. For -50 the first run gives 0 and one error; the second finds the
        // saved 0 and logs none.
        LogCapture log;
        EXPECT_EQ(RunOnce(), c.balance);
        EXPECT_EQ(log.Count(LogLevel::Error), c.repaired ? 1u : 0u);
        if (c.repaired) {
            EXPECT_TRUE(log.ContainsSubstring("'Coin'"));
        }
    }
    LogCapture log;
    EXPECT_EQ(RunOnce(), c.balance);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// Zero is the edge: it is a valid saved balance, so it is neither reported nor replaced. The
// lowest int is written as a subtraction because 2147483648 does not fit in an int.
INSTANTIATE_TEST_SUITE_P(Cases, CoinLoadTest,
                         ::testing::Values(CoinCase{"Negative", -50, 0, true},
                                           CoinCase{"Lowest", -2147483647 - 1, 0, true},
                                           CoinCase{"Zero", 0, 0, false},
                                           CoinCase{"Positive", 1234, 1234, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::testing
