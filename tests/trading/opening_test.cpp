// The opening reaction, the busy flag and the value slider.
#include "frame/game_manager.h"
#include "platform/ui/pointer_input.h"
#include "platform/ui/rect_transform.h"
#include "trade_fixture.h"
#include "trading/value_slider.h"

namespace cs::testing {
namespace {

// The opening reaction is timed from `opened`, the frame the trade started in: the card is thrown
// near 2 s and the busy flag drops near 3 s. OpenTrade runs no frames after taking that time, so
// the first expectations see the table before anything has been thrown.
TEST_F(TradeTest, OpeningThrowsOneOpponentCardAboutTwoSecondsInThenFreesTheTable) {
    OpenTrade();
    EXPECT_TRUE(tm->isPlayingAnim);
    EXPECT_FLOAT_EQ(tm->valueSlider->slider->value(), 1.f);  // both totals 0
    // 1.92 s is 96 frames of 0.02 s, just short of the throw; the 0.2 s limit below then allows
    // ten more frames for it.
    Seconds(1.92f);
    EXPECT_TRUE(tm->OpponentTradingCard.empty());
    ASSERT_TRUE(Until([&] { return !tm->OpponentTradingCard.empty(); }, 0.2f));
    EXPECT_NEAR(Now() - opened, 2.0, 0.05);
    ASSERT_EQ(tm->EnemyCards.size(), 1u);
    EXPECT_EQ(tm->EnemyCost, tm->OpponentTradingCard[0].price);
    EXPECT_GT(tm->EnemyCost, 0);
    EXPECT_TRUE(tm->isPlayingAnim);
    // The flag outlasts the throw by about a second, so a card on the opponent's list does not yet
    // mean that the player may move.
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 1.2f));
    EXPECT_NEAR(Now() - opened, 3.0, 0.07);
    EXPECT_EQ(tm->OpponentTradingCard.size(), 1u);
    EXPECT_EQ(tm->enemyState, TradeManager::TradeState::Default);
    // The opponent logs both totals when it weighs the table. Zeros here show that it did so
    // before its own card was counted, since EnemyCost is above 0 by now.
    EXPECT_TRUE(logs.Contains(std::to_string(0) + "   " + std::to_string(0), LogLevel::Info));

    // The card has landed on the table and rests there, a child of it.
    Seconds(2.f);
    GameObject* card = tm->EnemyCards[0].Get();
    EXPECT_EQ(card->parent(), tm->Table.Get());
    EXPECT_NEAR(card->transform().position().y, 0.22f, 0.05f);
    EXPECT_LT(std::abs(card->transform().position().x), 6.f);
    EXPECT_LT(std::abs(card->transform().position().z), 6.f);
}

TEST_F(TradeTest, EveryMoveIsIgnoredWhileBusyButTheButtonsStillLog) {
    OpenTrade();
    // Half a second in, the throw at 2 s is still ahead, so each press below meets the busy flag.
    Seconds(0.5f);
    ASSERT_TRUE(tm->isPlayingAnim);
    tm->Deny(PlayerButton("Deny"));
    tm->Nego(PlayerButton("Nego"));
    tm->Deal(PlayerButton("Deal"));
    EXPECT_EQ(LogCount("Deny"), 1u);
    EXPECT_EQ(LogCount("Nego"), 1u);
    EXPECT_EQ(LogCount("Deal"), 1u);
    EXPECT_EQ(tm->playerState, TradeManager::TradeState::Default);
    EXPECT_FALSE(PlayerButton("Deal")->GetBool("Push"));
    GameObject* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    tm->SpawnScamCard(Find("/Canvas/Scam"));
    Find("/Canvas/Lists")->GetComponent<TradeUIManager>()->Rare();
    Frame();
    // The cell is still in the list, so the refused tap took no card out of it.
    EXPECT_NE(Cell(1), nullptr);
    EXPECT_TRUE(tm->PlayerTradingCard.empty());
    EXPECT_EQ(tm->PlayerCost, 0);
    EXPECT_FALSE(tm->isPlayerScam);
    EXPECT_TRUE(Find("/Canvas/Scam")->activeSelf());
    EXPECT_TRUE(Find("/Canvas/Lists/OneStar")->activeSelf());
    // Nothing of it happens later either: one opponent card, no end, no leaving.
    Seconds(4.f);
    EXPECT_EQ(tm->OpponentTradingCard.size(), 1u);
    EXPECT_EQ(tm->playerState, TradeManager::TradeState::Default);
    EXPECT_FALSE(logs.ContainsSubstring("MainMenu"));
}

struct SliderCase {
    const char* name;
    int enemyCost, playerCost;
    float shown;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter of a
// failing case.
void PrintTo(const SliderCase& c, std::ostream* os) {
    *os << c.name << " (" << c.enemyCost << " against " << c.playerCost << " shows " << c.shown << ")";
}
class SliderTest : public TradeTest, public ::testing::WithParamInterface<SliderCase> {};

// The ratio is (EnemyCost + 1) / (PlayerCost + 1). In int, adding 1 to the largest value
// overflows; a wrapped divisor would be negative and fail the second expectation, where the true
// ratio is tiny but above 0.
TEST(ValueRatio, HoldsAtTheTopOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_FLOAT_EQ(ValueSlider::ValueRatio(kMax, kMax), 1.f) << "PlayerCost + 1 must not wrap";
    EXPECT_GT(ValueSlider::ValueRatio(0, kMax), 0.f);
}

TEST_P(SliderTest, ShowsTheClampedValueRatio) {
    engine.Service<PointerInput>().SetScreenSize({540.f, 960.f});
    OpenTrade();
    // Set by hand before the opening throw, so no card has changed either total yet.
    tm->setEnemyCost(GetParam().enemyCost);
    tm->setPlayerCost(GetParam().playerCost);
    EXPECT_FLOAT_EQ(tm->valueSlider->slider->value(), GetParam().shown);
    EXPECT_FLOAT_EQ(ValueSlider::SliderValue(GetParam().enemyCost, GetParam().playerCost), GetParam().shown);
    // Both totals as numbers beside the slider.
    EXPECT_EQ(tm->valueSlider->playerTotal->text, "You " + GameManager::FormatNumber(GetParam().playerCost));
    EXPECT_EQ(tm->valueSlider->enemyTotal->text, "Them " + GameManager::FormatNumber(GetParam().enemyCost));
    // The knob at either end stays off both labels.
    Frame();  // the layout follows the new value
    auto rect = [&](const char* path) { return Find(path)->GetComponent<RectTransform>()->ScreenRect(); };
    const UiRect knob = rect("/Canvas/Top/ValueSlider/Handle");
    for (const char* label : {"/Canvas/Top/ValueSlider/You", "/Canvas/Top/ValueSlider/Them"}) {
        const UiRect l = rect(label);
        // Only the horizontal extents matter: the knob ends before the label begins, or the other
        // way round. Touching edges count as apart.
        const bool apart = knob.max().x <= l.min.x || l.max().x <= knob.min.x;
        EXPECT_TRUE(apart) << label << " under the knob at " << GetParam().shown;
    }
}

// Inside gives (109 + 1) / (99 + 1) = 1.1 and passes unchanged. 100 against 0 gives 101 and is
// held at 1.3; 0 against 100 gives 1/101 and is held at 0.7.
INSTANTIATE_TEST_SUITE_P(Totals, SliderTest,
                         ::testing::Values(SliderCase{"Even", 0, 0, 1.f},
                                           SliderCase{"OpponentGivesMore", 100, 0, 1.3f},
                                           SliderCase{"PlayerGivesMore", 0, 100, 0.7f},
                                           SliderCase{"Inside", 109, 99, 1.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::testing
