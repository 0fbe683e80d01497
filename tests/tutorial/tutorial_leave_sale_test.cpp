// The sale's step left by the bottom bar while its confirmation is open: the confirmation is
// hidden with its screen but stays open there, so the step goes back to asking for the sell screen
// (it used to go round between the confirmation and the card for ever, in one frame).
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "tutorial_game_fixture.h"

namespace cs::testing {
namespace {

TEST_F(TutorialGame, LeavingTheSaleWithItsConfirmationOpenAsksForTheSellScreenAgain) {
    using H = std::vector<std::string>;
    PlayCardPack();
    PlayExchange();
    PlayInventory();
    PlayCardMaker();
    ASSERT_EQ(Stored(), Step::CardSell);
    Wait(0.5f);
    Tap(kBottom + "4");
    Wait(0.5f);
    Tap("/Canvas/SellScreen/List/Scroll/Viewport/Content/Card 0/SellButton");
    Wait(0.5f);
    ASSERT_EQ(Hints(), H{"Confirm"});

    LogCapture logs;
    Tap(kBottom + "1");
    Wait(0.5f);
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
    EXPECT_EQ(State(), "ToSell");
    EXPECT_EQ(Hints(), H{"Sell"});

    Tap(kBottom + "4");
    Wait(0.5f);
    EXPECT_EQ(Hints(), H{"Confirm"}) << "the confirmation is still open on the sell screen";
    Tap("/Canvas/SellScreen/Confirm/Panel/SellButton");
    Wait(1.f);
    EXPECT_EQ(State(), "Complete");
    EXPECT_EQ(logs.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace cs::testing
