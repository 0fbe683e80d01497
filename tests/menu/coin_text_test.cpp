// The coin counter: "Diff" and "CoinChanged" on every change, the 0.3 s count on game time with
// truncated values in between and the exact balance at the end, overlapping counts, a long first
// frame, and nothing more once the counter is gone.
#include "menu/coin_text.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "platform/fsm/flow_graph.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"
#include "support/case_name.h"
#include "support/harness.h"

namespace cs::testing {
namespace {

// Checks the coin counter on a small staged object: a flow machine, a label and a CoinText that
// share one ObservableInt, which the tests change before reading what follows. SetValue acts at
// once: the machine takes "CoinChanged", a count starts as a routine, and its first value reaches
// the label before the next Step. Further Steps advance the count, and RoutineCount tells when it
// has ended. SetUp plays the opening count to its end, so a test begins with a still label at 200
// and an empty `diffs`. CountValue, the arithmetic behind a single value, is tested apart, without
// a scene.
class CoinCounter : public EngineTest {
  protected:
    std::shared_ptr<ObservableInt> coin = std::make_shared<ObservableInt>(200);
    CoinText* counter = nullptr;
    Text* label = nullptr;
    std::vector<int> diffs;  // "Diff" each time the machine took "CoinChanged"
    std::vector<int> startDiffs;
    std::string startLabel;

    void SetUp() override {
        // Staged, so that coin, label and machine are wired before Place; Start runs in the Step
        // below and already needs them.
        GameObject* go = engine.CreateStaged("Coins");
        auto parsed = ParseFlowGraphText(
            R"({"start": "Idle", "variables": {"Diff": 0}, "global": {"CoinChanged": "Changed"},
                "states": {"Idle": {}, "Changed": {}}})",
            "coin");
        auto* fsm = &go->AddComponent<FlowStateMachine>();
        fsm->SetGraph(parsed.graph);
        fsm->stateEntered.Subscribe([this](FlowStateMachine& m, const std::string& s) {
            if (s == "Changed") diffs.push_back(m.GetInt("Diff"));
        });
        label = &go->AddComponent<Text>();
        counter = &go->AddComponent<CoinText>();
        counter->_coin = coin;
        counter->coinText = label;
        counter->fsm = fsm;
        engine.Place(go, Make("Canvas"));
        Step();  // Start: the balance is shown, with a change of 0
        // Copied before `diffs` is cleared below, since the opening signal belongs to Start and
        // not to the change a test makes.
        startDiffs = diffs;
        startLabel = label->text;
        // Plays out the count that Start began. Left running, it would raise RoutineCount by one
        // and keep writing the label during the test.
        CountFrames();
        diffs.clear();
    }
    // Plays frames until the counts have ended (at most `limit`); the label after each frame.
    std::vector<std::string> CountFrames(int limit = 40) {
        std::vector<std::string> out;
        // The limit ends the loop even if a count never does, so the test reaches its expectations
        // instead of hanging.
        while (counter->RoutineCount() > 0 && limit-- > 0) {
            Step();
            out.push_back(label->text);
        }
        return out;
    }
};

TEST_F(CoinCounter, StartShowsTheBalanceWithAChangeOfZero) {
    EXPECT_EQ(startLabel, "200");
    EXPECT_EQ(startDiffs, std::vector<int>{0});
    EXPECT_EQ(label->text, "200");
}

TEST_F(CoinCounter, AGainCountsUpInThreeTenthsOfASecondWithTruncatedValues) {
    coin->SetValue(1200);
    EXPECT_EQ(diffs, std::vector<int>{1000}) << "one CoinChanged with the difference";
    // The change's own frame: 200 + 1000 * (1/60) / 0.3 = 255.6, truncated.
    EXPECT_EQ(label->text, "255");
    // SetValue already wrote the value at 1/18 of the way, so frames[i] is the one at (i + 2)/18.
    const auto frames = CountFrames();
    ASSERT_GE(frames.size(), 17u);
    EXPECT_LE(frames.size(), 19u) << "0.3 s of 1/60 s frames, and the final write";
    EXPECT_EQ(frames[3], "477") << "200 + 1000 * 5/18 = 477.8, truncated";
    EXPECT_EQ(frames.back(), "1.2K");
    // stoi stops at the dot and would read "1.2K" as 1, so pairs with a shortened label are left
    // out of the comparison.
    for (size_t i = 0; i + 1 < frames.size(); ++i)
        if (frames[i].find('K') == std::string::npos && frames[i + 1].find('K') == std::string::npos) {
            EXPECT_LT(std::stoi(frames[i]), std::stoi(frames[i + 1])) << "frame " << i;
        }
    EXPECT_EQ(diffs.size(), 1u);
}

TEST_F(CoinCounter, ALossCountsDown) {
    // The balance stays below 1000 throughout, which keeps the labels plain numbers; this first
    // change is played out and its signal dropped.
    coin->SetValue(700);
    CountFrames();
    diffs.clear();
    coin->SetValue(100);
    EXPECT_EQ(diffs, std::vector<int>{-600});
    EXPECT_EQ(label->text, "666") << "700 - 600 * (1/60) / 0.3 = 666.7, truncated toward zero";
    const auto frames = CountFrames();
    EXPECT_EQ(frames[0], "633");
    EXPECT_EQ(frames.back(), "100");
}

TEST_F(CoinCounter, TwoChangesRunTwoCountsAndTheLabelEndsOnTheLater) {
    coin->SetValue(1200);
    Step();
    Step();
    // The first count is two frames ahead here, at 3/18 against 1/18. Both write the label until
    // it ends, and then the later one has the last word.
    coin->SetValue(300);
    EXPECT_EQ(counter->RoutineCount(), 2u) << "the earlier count is not stopped";
    int framesWithTwo = 0;
    while (counter->RoutineCount() == 2) {
        Step();
        ++framesWithTwo;
    }
    EXPECT_EQ(counter->RoutineCount(), 1u) << "the earlier count ends first";
    EXPECT_GE(framesWithTwo, 14);
    const auto rest = CountFrames();
    EXPECT_LE(rest.size(), 3u);
    EXPECT_EQ(label->text, "300");
}

TEST_F(CoinCounter, AFirstFrameLongerThanTheCountWritesTheEndAtOnce) {
    // The count takes its first step from the length of the latest frame, so a 0.5 s frame has to
    // come before the change to overrun the 0.3 s.
    Step(0.5f);
    coin->SetValue(1200);
    EXPECT_EQ(label->text, "1.2K");
    EXPECT_EQ(counter->RoutineCount(), 1u);
    Step(0.5f);
    EXPECT_EQ(counter->RoutineCount(), 0u) << "ends after one more frame";
    EXPECT_EQ(label->text, "1.2K");
}

TEST_F(CoinCounter, AHiddenCounterShowsTheBalanceWhenItReturns) {
    counter->gameObject().SetActive(false);
    coin->SetValue(450);
    // The label is read without a Step: becoming active is enough to bring it up to date.
    counter->gameObject().SetActive(true);
    EXPECT_EQ(label->text, "450");
}

TEST_F(CoinCounter, OnceDestroyedItNeitherCountsNorSignals) {
    engine.Destroy(counter->gameObject());
    Step();
    diffs.clear();
    // The fixture still holds the coin, so a subscription left behind would be called here.
    // `counter` and `label` belonged to the destroyed object and must not be read any more.
    coin->SetValue(900);
    Step();
    EXPECT_TRUE(diffs.empty());
    EXPECT_EQ(coin->OnValueChanged.Count(), 0u);
}

struct ValueCase {
    std::string name;
    int start, result;
    // The part of the way from start to result, 0 at the beginning and 1 at the end.
    float t;
    int want;
};
void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.name << ": " << c.start << " -> " << c.result << " at " << c.t << " = " << c.want;
}
class CountValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CountValue, TruncatesTowardZeroAndStaysInsideTheIntegers) {
    const auto& c = GetParam();
    EXPECT_EQ(CoinText::CountValue(c.start, c.result, c.t), c.want);
}

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
// A loss of 9.9 must give -9, where rounding down would give -10. The last three cases need an
// exact end: kMax - kMin does not fit in an int, and a float cannot hold kMax exactly.
INSTANTIATE_TEST_SUITE_P(Values, CountValue,
                         ::testing::Values(ValueCase{"gain truncates down", 0, 10, 0.99f, 9},
                                           ValueCase{"loss truncates toward zero", 0, -10, 0.99f, -9},
                                           ValueCase{"start", 200, 1200, 0.f, 200},
                                           ValueCase{"end", 200, 1200, 1.f, 1200},
                                           ValueCase{"whole range", kMin, kMax, 1.f, kMax},
                                           ValueCase{"largest balance", 0, kMax, 1.f, kMax},
                                           ValueCase{"lowest balance", kMax, kMin, 1.f, kMin}),
                         ByName());

}  // namespace
}  // namespace cs::testing
