// Whole trades: the completed trade's timeline, the end sequence, denials and the scam card.
#include "frame/game_manager.h"
#include "platform/ui/text.h"
#include "trade_fixture.h"

namespace cs::testing {
namespace {

using State = TradeManager::TradeState;

// Times (real seconds) at which things first happened, sampled after every frame.
class Timeline {
  public:
    // The first sighting wins; later notes of the same name are dropped, so a condition that stays
    // true for many frames keeps the time at which it began.
    void Note(const std::string& what, double t) {
        if (!times_.count(what)) times_[what] = t;
    }
    bool Has(const std::string& what) const { return times_.count(what) != 0; }
    // Throws when the name was not noted, so check Has first.
    double At(const std::string& what) const { return times_.at(what); }

  private:
    std::map<std::string, double> times_;
};

// Adds a sampler to the trade fixture: Play steps frame by frame and Sample records what has
// become true, so one run yields the times of the whole trade.
class CompletedTradeTest : public TradeTest {
  protected:
    Timeline timeline;
    // Index of the first log line not yet sampled. It relies on the log only growing: clearing it
    // in the middle of a run would make Sample skip lines.
    size_t logSeen = 0;
    // While this is -1 the exchange is not looked for; otherwise the absence of the card before it
    // is added would be noted as the exchange.
    int dealMaker = -1;  // the card the player throws

    // Call after each frame. A line logged between frames gets the time of the next sample, so a
    // press at U is noted one frame later, well inside the tolerance used below.
    void Sample() {
        auto lines = logs.Lines();
        for (; logSeen < lines.size(); ++logSeen) timeline.Note("log " + lines[logSeen].text, Now());
        if (tm->enemyState == State::Deal) timeline.Note("opponent at Deal", Now());
        if (!tm->isPlayingAnim) timeline.Note("free", Now());
        if (tm->Table->transform().eulerAngles().y > 0.f) timeline.Note("table turning", Now());
        // Compared exactly: the turn has to finish on 180 degrees, not merely close to it.
        if (tm->Table->transform().eulerAngles().y == 180.f) timeline.Note("table at 180", Now());
        const auto& owned = PlayerInventory::Instance()->ownedCards();
        // The card is looked up by name because its id can pass to a received card, which would
        // hide the exchange.
        if (dealMaker >= 0 && std::none_of(owned.begin(), owned.end(),
                                           [](const CardData& c) { return c.cardName == "Deal maker"; }))
            timeline.Note("exchange", Now());
        if (tm->EndingUI->activeSelf()) timeline.Note("ending shown", Now());
    }
    void Play(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kTradeFrame + 0.5f); i < n; ++i) {
            Frame();
            Sample();
        }
    }
    // The owned card whose price makes the opponent receive a little more than it gives, so that
    // it deals (0.8 <= ratio < 1) whatever it draws.
    int AddCardTheOpponentDealsFor() {
        // Solves (EnemyCost + 1) / (price + 1) = 0.9 for the price. With EnemyCost 99, 100 / 0.9
        // is cut to 111 and the price is 110, which gives a ratio of 100 / 111, about 0.90.
        const int price = static_cast<int>((tm->EnemyCost + 1) / 0.9f) - 1;
        CardData c = OwnedCard(5, price, "Deal maker");
        PlayerInventory::Instance()->AddCardtoInventory(c);
        // OwnedCard sets no id, so the one returned is read from the card after the inventory has
        // taken it in. The caller needs it to find the cell.
        return c.cardId;
    }
};

// Two moments anchor the timeline: T, when the player taps a card, and U, when the player presses
// Deal. Afterwards the inventory, the save and the ending screen are each compared with the cards
// that were on the table.
TEST_F(CompletedTradeTest, FollowsTheTimelineAndExchangesTheCards) {
    startingCards = {OwnedCard(1, 10), OwnedCard(4, 20)};
    OpenTradeAndSettle();
    dealMaker = AddCardTheOpponentDealsFor();
    auto* tabs = Find("/Canvas/Lists")->GetComponent<TradeUIManager>();
    // Cell searches only the list shown, and which list holds the card depends on a price derived
    // from the opponent's card. So each tab is opened in turn, with a frame to let it fill, until
    // the cell appears.
    for (auto show : {&TradeUIManager::Normal, &TradeUIManager::Rare, &TradeUIManager::SuperRare,
                      &TradeUIManager::Epic}) {
        (tabs->*show)();
        Frame();
        if (Cell(dealMaker)) break;
    }
    GameObject* cell = Cell(dealMaker);
    ASSERT_NE(cell, nullptr);
    const double T = Now();
    Tap(cell);
    EXPECT_TRUE(tm->isPlayingAnim);
    ASSERT_EQ(tm->PlayerTradingCard.size(), 1u);
    EXPECT_EQ(tm->PlayerTradingCard[0].cardId, dealMaker);
    EXPECT_EQ(tm->PlayerCost, tm->PlayerTradingCard[0].price);
    Play(3.5f);  // past the check of the opponent's push, which finds the player at Default
    ASSERT_TRUE(timeline.Has("opponent at Deal"));
    // The opponent's Deal alone ends nothing; both sides have to stand at Deal.
    EXPECT_EQ(LogCount("Trade End signal"), 0u);

    const double U = Now();
    tm->Deal(PlayerButton("Deal"));
    // Six seconds leave room after the last expected event, at U + 4.
    Play(6.f);

    struct Expected {
        const char* what;
        double at;
    };
    // Built from the totals after the trade but naming the line logged at T + 1, so it matches
    // only if neither total changed after the opponent weighed the table.
    const std::string totals =
        "log " + std::to_string(tm->EnemyCost) + "   " + std::to_string(tm->PlayerCost);
    const Expected expected[] = {
        {totals.c_str(), T + 1},
        {"opponent at Deal", T + 2},
        {"free", T + 2},
        {"log End", U},
        {"log Trade End signal", U + 1},
        {"table turning", U + 2},
        {"table at 180", U + 3},
        {"exchange", U + 3},
        {"ending shown", U + 4},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        ASSERT_TRUE(timeline.Has(e.what));
        EXPECT_NEAR(timeline.At(e.what), e.at, 0.1);  // each wait resumes on the frame after it runs out
    }
    // Both the opponent's push and the player's are followed by a check of the two states, yet the
    // end may be signalled only once.
    EXPECT_EQ(LogCount("Trade End signal"), 1u);
    EXPECT_EQ(tm->Table->transform().eulerAngles(), glm::vec3(0, 180, 0));

    // The thrown card left; the opponent's cards came in with fresh ids, in the save too.
    // (Ids are reused: the first card received takes the thrown card's free id.)
    std::vector<int> ids = OwnedIds();
    const auto& owned = PlayerInventory::Instance()->ownedCards();
    EXPECT_TRUE(std::none_of(owned.begin(), owned.end(),
                             [](const CardData& c) { return c.cardName == "Deal maker"; }));
    // The two starting cards stay, the thrown one is gone and each opponent card is added.
    ASSERT_EQ(ids.size(), 2u + tm->OpponentTradingCard.size());
    const auto saved = SavedCards();
    ASSERT_EQ(saved.size(), ids.size());
    // adjacent_find sees only neighbours, so the ids must be sorted for it to find any duplicate.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids must stay distinct";
    for (const CardData& got : tm->OpponentTradingCard) {
        EXPECT_TRUE(std::any_of(saved.begin(), saved.end(), [&](const CardData& s) { return s == got; }));
    }
    // The ending screen lists exactly the cards received, in throw order.
    GameObject* received = Find("/Canvas/Ending/Panel/Received");
    std::vector<std::string> names;
    for (size_t i = 0; i < received->childCount(); ++i) names.push_back(received->child(i)->name());
    std::vector<std::string> want;
    // The names use the ids in OpponentTradingCard after the exchange, so that list must carry the
    // same ids as the cells on the screen.
    for (const CardData& c : tm->OpponentTradingCard) want.push_back("Card " + std::to_string(c.cardId));
    EXPECT_EQ(names, want);
    // And what was given, each list under its total.
    GameObject* given = Find("/Canvas/Ending/Panel/Given");
    std::vector<std::string> givenNames;
    for (size_t i = 0; i < given->childCount(); ++i) givenNames.push_back(given->child(i)->name());
    std::vector<std::string> wantGiven;
    // Summed from the card lists rather than read from PlayerCost and EnemyCost, so the labels are
    // tested against the cards themselves.
    int receivedTotal = 0, givenTotal = 0;
    for (const CardData& c : tm->PlayerTradingCard) {
        wantGiven.push_back("Card " + std::to_string(c.cardId));
        givenTotal += c.price;
    }
    for (const CardData& c : tm->OpponentTradingCard) receivedTotal += c.price;
    // Without this, two empty lists would compare equal and the check of the given cards would
    // prove nothing.
    ASSERT_FALSE(wantGiven.empty());
    EXPECT_EQ(givenNames, wantGiven);
    auto label = [&](const char* path) { return Find(path)->GetComponent<Text>()->text; };
    EXPECT_EQ(label("/Canvas/Ending/Panel/Subtitle"),
              "You received · " + GameManager::FormatNumber(receivedTotal));
    EXPECT_EQ(label("/Canvas/Ending/Panel/GivenTitle"),
              "You gave · " + GameManager::FormatNumber(givenTotal));
}

// Two checks overlap here: the opponent's falls due one second after its push, the player's one
// second after the press, about 0.4 s later. The first starts the end and the second must not
// start it again.
TEST_F(TradeTest, DealAgainstAnOpponentAtDealEndsOnceWithoutAReaction) {
    OpenTradeAndSettle();
    // The opponent has just pushed its own Deal: its check and the player's both find both at Deal.
    enemy->StartRoutine(enemy->PlayDeal());
    ASSERT_TRUE(Until([&] { return tm->enemyState == State::Deal; }, 2.f));
    const double pushed = Now();
    Seconds(0.4f);
    // Cleared so that the two lines expected below are exactly those the press writes before any
    // frame runs.
    logs.Clear();
    const double U = Now();
    tm->Deal(PlayerButton("Deal"));
    ASSERT_EQ(logs.Lines().size(), 2u);
    EXPECT_EQ(logs.Lines()[0].text, "End");
    EXPECT_EQ(logs.Lines()[1].text, "Deal");
    ASSERT_TRUE(Until([&] { return LogCount("Trade End signal") > 0; }, 2.f));
    EXPECT_NEAR(Now(), pushed + 1, 0.05) << "the opponent's own check starts the end";
    // Long enough for the player's own check, due about 1.4 s after the opponent's push, to have
    // come and gone.
    Seconds(3.f);
    EXPECT_EQ(LogCount("Trade End signal"), 1u);
    EXPECT_EQ(enemy->RoutineCount(), 0u) << "no reaction was started";
    // Three spaces separate the two totals in the line the opponent logs when it weighs the table.
    EXPECT_FALSE(logs.ContainsSubstring("   ")) << "no reaction weighed the table";
    (void)U;
}

// The opponent's state is set directly, so no push of its own is waiting on a check. The player's
// check is then the only one that can start the end, and the second is counted from the press.
TEST_F(TradeTest, PlayerDealMeetingADealEndsOneSecondAfterItsPush) {
    OpenTradeAndSettle();
    tm->enemyState = State::Deal;
    const double U = Now();
    tm->Deal(PlayerButton("Deal"));
    EXPECT_TRUE(PlayerButton("Deal")->GetBool("Push"));
    EXPECT_TRUE(tm->animationManager->PlayerArm->GetBool("isDeal"));
    ASSERT_TRUE(Until([&] { return LogCount("Trade End signal") > 0; }, 2.f));
    EXPECT_NEAR(Now(), U + 1, 0.03);
    EXPECT_FALSE(PlayerButton("Deal")->GetBool("Push")) << "reset with its check";
    EXPECT_FALSE(tm->animationManager->PlayerArm->GetBool("isDeal"));
}

// The name of the button's object selects the arm flag to raise, and "Odd" matches none. The push
// is called directly, without Deal, so both states are set by hand; the check after the push still
// finds them at Deal and starts the end.
TEST_F(TradeTest, AButtonWithAnotherNameSetsNothingButStillResetsAndChecks) {
    OpenTradeAndSettle();
    GameObject* odd = Make("Odd");
    Animator& anim = odd->AddComponent<Animator>();
    tm->playerState = State::Deal;
    tm->enemyState = State::Deal;
    tm->animationManager->PlayerButtonPush(&anim);
    EXPECT_FALSE(tm->animationManager->PlayerArm->GetBool("isDeny"));
    EXPECT_FALSE(tm->animationManager->PlayerArm->GetBool("isNego"));
    EXPECT_FALSE(tm->animationManager->PlayerArm->GetBool("isDeal"));
    // The limit is just above the one-second wait before the check.
    ASSERT_TRUE(Until([&] { return LogCount("Trade End signal") > 0; }, 1.1f));
}

// byPlayer selects who breaks off: the player with the Deny button, or the opponent when it finds
// too many cards on the table.
struct DenyCase {
    const char* name;
    bool byPlayer;
};
void PrintTo(const DenyCase& c, std::ostream* os) {
    *os << c.name;
}
class DeniedTradeTest : public TradeTest, public ::testing::WithParamInterface<DenyCase> {};

// A card is thrown first so that there is something to lose. Thrown cards stay in the inventory
// until the exchange, so a denial needs no undoing: the ids and the save must equal the copies
// taken just before it.
TEST_P(DeniedTradeTest, LeavesTheInventoryAndTheSaveUnchanged) {
    OpenTradeAndSettle();
    GameObject* cell = Cell(2);
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    const auto owned = OwnedIds();
    const auto saved = SavedCards();
    if (GetParam().byPlayer) {
        tm->Deny(PlayerButton("Deny"));
        EXPECT_EQ(tm->playerState, State::Deny);
    } else {
        // Pushed straight into the list, which bypasses AddPlayerCard and leaves the total as it
        // was. With the tapped card the player has 13 cards down, and the opponent's Idle routine
        // answers that with a denial.
        for (int i = 0; i < 12; ++i) tm->PlayerTradingCard.push_back(OwnedCard(1, 0));
        enemy->StartRoutine(enemy->Idle());
    }
    Seconds(4.f);
    EXPECT_TRUE(logs.ContainsSubstring("Interstitial ad"));
    // Leaving shows up only as this line, because the menu scene named does not exist. The trading
    // scene therefore stays loaded and can still be examined below.
    EXPECT_TRUE(logs.ContainsSubstring(std::string("\"") + kNoMenu + "\" does not exist yet"));
    EXPECT_EQ(OwnedIds(), owned);
    EXPECT_EQ(SavedCards(), saved);
    EXPECT_FALSE(tm->EndingUI->activeSelf());
    EXPECT_EQ(LogCount("Trade End signal"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Side, DeniedTradeTest,
                         ::testing::Values(DenyCase{"Player", true},
                                           DenyCase{"OpponentWithAFullTable", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two prices add up to 2^32 - 14, which would wrap to -14 in a 32-bit int. The total must stop
// at the largest int instead.
TEST_F(TradeTest, ThePlayersTotalHoldsAtTheTopOfTheIntRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    startingCards = {OwnedCard(1, kMax - 5), OwnedCard(4, kMax - 7)};
    OpenTradeAndSettle();
    auto* tabs = Find("/Canvas/Lists")->GetComponent<TradeUIManager>();
    // OpenTrade numbers the starting cards from 1 in their order, so these are the two cards
    // above.
    for (int id : {1, 2}) {
        for (auto show : {&TradeUIManager::Normal, &TradeUIManager::Rare, &TradeUIManager::SuperRare,
                          &TradeUIManager::Epic}) {
            // Tested before switching, so a card already in view needs no change of tab. A card
            // that appears only after the last switch is picked up by the lookup after the loop.
            if (Cell(id)) break;
            (tabs->*show)();
            Frame();
        }
        GameObject* cell = Cell(id);
        ASSERT_NE(cell, nullptr) << id;
        Tap(cell);
        // The table must be free again before the next tap, or that tap would be ignored.
        ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    }
    ASSERT_EQ(tm->PlayerTradingCard.size(), 2u);
    EXPECT_EQ(tm->PlayerCost, kMax) << "never wrapped below 0";
}

// The scam card counts towards PlayerCost but is kept out of PlayerTradingCard, the list of cards
// given away. That is why it can raise the offer while only card 1 leaves the inventory at the
// end.
TEST_F(TradeTest, TheScamCardRaisesTheOfferOncePerTradeAndCostsNothing) {
    OpenTradeAndSettle();
    GameObject* cell = Cell(1);
    ASSERT_NE(cell, nullptr);
    Tap(cell);
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 5.f));
    const int thrown = tm->PlayerCost;
    // Ads become ready over several frames, so the press waits until all three rewarded ads exist
    // and the first can be shown.
    ASSERT_TRUE(Until(
        [&] {
            return ADMob::Instance()->rewardedAds.size() == 3 &&
                   ADMob::Instance()->rewardedAds.begin()->second->CanShowAd();
        },
        10.f));
    tm->SpawnScamCard(Find("/Canvas/Scam"));
    // The scam is marked as used at the press, while the card itself arrives only with the reward.
    EXPECT_TRUE(tm->isPlayerScam);
    EXPECT_FALSE(Find("/Canvas/Scam")->activeSelf());
    ASSERT_TRUE(Until([&] { return bool(tm->thrownScamCard); }, 60.f)) << "the reward never came";
    const CardData& scam = *tm->thrownScamCard->GetComponent<cs::Card>()->cardData;
    EXPECT_GT(scam.price, 0);
    EXPECT_EQ(tm->PlayerCost, thrown + scam.price);
    ASSERT_EQ(tm->PlayerTradingCard.size(), 1u);
    EXPECT_EQ(tm->PlayerTradingCard[0].cardId, 1);
    ASSERT_TRUE(Until([&] { return !tm->isPlayingAnim; }, 6.f));
    // A second press does nothing.
    Find("/Canvas/Scam")->SetActive(true);
    // The button was shown again by hand because an accepted press hides it: if it is still active
    // after the second press, that press was refused. The reference kept here shows that no new
    // card replaced the first.
    Ref<GameObject> first = tm->thrownScamCard;
    tm->SpawnScamCard(Find("/Canvas/Scam"));
    EXPECT_TRUE(Find("/Canvas/Scam")->activeSelf());
    Seconds(1.f);
    EXPECT_TRUE(tm->thrownScamCard == first);

    // Deal to the end: the reveal comes before the exchange, and only card 1 is lost.
    tm->playerState = State::Deal;
    tm->enemyState = State::Deal;
    // Started directly with both states at Deal, so the end runs without a button press or its
    // one-second check.
    tm->StartRoutine(tm->EndOfTrade());
    bool revealed = false;
    // At most 600 frames, or 12 s; the loop stops earlier once the ending screen is up.
    for (int i = 0; i < 600 && !tm->EndingUI->activeSelf(); ++i) {
        Frame();
        // A scam card without a parent has been lifted off the table, which is how the reveal is
        // recognised.
        if (tm->thrownScamCard && !tm->thrownScamCard->parent()) {
            revealed = true;
            EXPECT_EQ(PlayerInventory::Instance()->ownedCards().size(), startingCards.size())
                << "exchange before the reveal";
        }
    }
    EXPECT_TRUE(revealed);
    ASSERT_TRUE(tm->EndingUI->activeSelf());
    const auto ids = OwnedIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 1), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 2), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 3), 1);
    // Three starting cards less the one thrown, plus what the opponent put down; the scam card
    // adds and removes nothing.
    EXPECT_EQ(ids.size(), startingCards.size() - 1 + tm->OpponentTradingCard.size());
}

// The press is spent even when no ad can be shown: the scam stays marked as used and its button
// hidden, but no card is thrown and the total does not move.
TEST_F(TradeTest, ARewardThatNeverComesLeavesTheScamUsedAndNothingThrown) {
    adsOverrides = "fill=0";
    // SetUp has already installed the ad services without the override, so the fixture is taken
    // down and set up again for it to take effect.
    TearDown();
    SetUp();
    OpenTradeAndSettle();
    tm->SpawnScamCard(Find("/Canvas/Scam"));
    Seconds(3.f);
    EXPECT_TRUE(tm->isPlayerScam);
    EXPECT_FALSE(tm->thrownScamCard);
    EXPECT_FALSE(Find("/Canvas/Scam")->activeSelf());
    EXPECT_EQ(tm->PlayerCost, 0);
    // No handler may stay subscribed after the failed attempt, or a later reward could still throw
    // a card.
    EXPECT_EQ(ADMob::OnRewardAdComplete.Count(), 0u);
}

}  // namespace
}  // namespace cs::testing
