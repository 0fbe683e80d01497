// The trade manager's operations on the table: one move at a time, and totals that follow the cards.
#include <climits>
#include <cstdint>

#include "frame/game_manager.h"
#include "trade_fixture.h"
#include "trading/value_slider.h"

namespace cs::testing {
namespace {

using State = TradeManager::TradeState;

// BeginMove both asks and claims: it returns true and sets isPlayingAnim when the table is free,
// and returns false while a move runs. EndMove gives the table back.
TEST_F(TradeTest, AMoveCannotBeginWhileOneIsRunning) {
    OpenTradeAndSettle();
    ASSERT_TRUE(tm->BeginMove());
    EXPECT_FALSE(tm->BeginMove()) << "a second move while the first runs";
    EXPECT_TRUE(tm->isPlayingAnim);
    // The player's buttons go through the same rule.
    tm->Deal(PlayerButton("Deal"));
    // A refused press must leave no trace, neither in the state the end of the trade depends on
    // nor in the button's animation.
    EXPECT_EQ(tm->playerState, State::Default);
    EXPECT_FALSE(PlayerButton("Deal")->GetBool("Push"));

    tm->EndMove();
    EXPECT_FALSE(tm->isPlayingAnim);
    tm->Deal(PlayerButton("Deal"));
    EXPECT_EQ(tm->playerState, State::Deal);
    EXPECT_TRUE(PlayerButton("Deal")->GetBool("Push"));
    EXPECT_TRUE(tm->isPlayingAnim) << "the accepted press is the running move now";
    // Deal claimed the move itself, so no separate BeginMove was needed before it, and the next
    // claim is refused.
    EXPECT_FALSE(tm->BeginMove());
}

enum class Side { Player, Opponent };
struct Put {
    Side side;
    int price;
};
struct TotalsCase {
    const char* name;
    std::vector<Put> cards;
};
void PrintTo(const TotalsCase& c, std::ostream* os) {
    *os << c.name;
}

class TotalsTest : public TradeTest, public ::testing::WithParamInterface<TotalsCase> {};

// Puts cards down one by one and keeps its own totals and price lists beside the manager's. Both
// sides are compared after each card, so a card that also moved the other side's total would be
// caught at that step.
TEST_P(TotalsTest, FollowTheCardsAdded) {
    OpenTradeAndSettle();
    ASSERT_EQ(tm->OpponentTradingCard.size(), 1u) << "the opening card";
    const int opening = tm->OpponentTradingCard[0].price;
    // The totals a saturating sum gives, worked out in 64 bits.
    int64_t player = 0, opponent = opening;
    // The opponent's list starts with the opening card because the manager's list already holds
    // it.
    std::vector<int> playerPrices, opponentPrices{opening};
    for (const Put& put : GetParam().cards) {
        CardData card = OwnedCard(1, put.price);
        if (put.side == Side::Player) {
            tm->AddPlayerCard(card);
            // Widening to 64 bits lets the sum pass INT_MAX before it is cut back: INT_MAX + 5
            // becomes INT_MAX.
            player = std::min<int64_t>(INT_MAX, player + put.price);
            playerPrices.push_back(put.price);
        } else {
            // An opponent card comes with the object that shows it; EnemyCards must gain that
            // object at its end, in step with the card list.
            GameObject* thrown = engine.CreateObject("Thrown");
            tm->AddOpponentCard(card, thrown);
            EXPECT_EQ(tm->EnemyCards.back().Get(), thrown);
            opponent = std::min<int64_t>(INT_MAX, opponent + put.price);
            opponentPrices.push_back(put.price);
        }
        EXPECT_EQ(tm->PlayerCost, player);
        EXPECT_EQ(tm->EnemyCost, opponent);
        // The slider and the two labels follow each change at once.
        EXPECT_FLOAT_EQ(tm->valueSlider->slider->value(),
                        ValueSlider::SliderValue(tm->EnemyCost, tm->PlayerCost));
        EXPECT_EQ(tm->valueSlider->playerTotal->text, "You " + GameManager::FormatNumber(tm->PlayerCost));
        EXPECT_EQ(tm->valueSlider->enemyTotal->text, "Them " + GameManager::FormatNumber(tm->EnemyCost));
    }
    auto prices = [](const std::vector<CardData>& cards) {
        std::vector<int> out;
        for (const CardData& c : cards) out.push_back(c.price);
        return out;
    };
    EXPECT_EQ(prices(tm->PlayerTradingCard), playerPrices) << "in the order put down";
    EXPECT_EQ(prices(tm->OpponentTradingCard), opponentPrices);
    EXPECT_EQ(tm->EnemyCards.size(), opponentPrices.size());
}

// One card is enough for the opponent's limit case, since the opening card is already counted:
// with an opening price of 2 or more, INT_MAX - 1 plus that price passes the largest int and must
// stay at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Cards, TotalsTest,
    ::testing::Values(
        TotalsCase{"PlayerOnly", {{Side::Player, 120}, {Side::Player, 150}}},
        TotalsCase{"OpponentOnly", {{Side::Opponent, 40}, {Side::Opponent, 60}}},
        TotalsCase{"Interleaved", {{Side::Player, 10}, {Side::Opponent, 20}, {Side::Player, 30}}},
        TotalsCase{"FreeCard", {{Side::Player, 0}, {Side::Opponent, 0}}},
        TotalsCase{"PlayerStopsAtTheLargestTotal", {{Side::Player, INT_MAX}, {Side::Player, 5}}},
        TotalsCase{"OpponentStopsAtTheLargestTotal", {{Side::Opponent, INT_MAX - 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cs::testing
