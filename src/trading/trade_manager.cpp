/*
 * Holds the state of one trade and carries it from the opening to the exchange of cards. A button
 * press claims the busy flag, records the player's state, plays the press and starts the
 * opponent's Idle, which clears the flag when its reaction ends; presses made in between have no
 * effect on the trade. Cards join through AddPlayerCard and AddOpponentCard, which keep the offers
 * and totals in step. The trade finishes either in EndOfTrade, which swaps the records in the
 * inventory, or in GotoMain, and the isEnding and isLeaving flags keep Back and the exchange from
 * overlapping.
 */
#include "trading/trade_manager.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "ads/admob.h"
#include "catalogue/pricing.h"
#include "inventory/player_inventory.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "platform/save/save_scope.h"
#include "platform/save/save_store.h"
#include "presentation/card.h"
#include "presentation/card_text.h"
#include "trading/animation_manager.h"
#include "trading/enemy_ai.h"
#include "trading/value_slider.h"

namespace cs {

const char* TradeStateName(TradeManager::TradeState state) {
    switch (state) {
        case TradeManager::TradeState::Default:
            return "Default";
        case TradeManager::TradeState::Deny:
            return "Deny";
        case TradeManager::TradeState::Negotiate:
            return "Negotiate";
        case TradeManager::TradeState::Deal:
            return "Deal";
    }
    // Reached only by a value outside the four states, such as one cast from a number.
    return "?";
}

// The busy flag is set before anything else so that no button acts during the opening. With both
// totals at 0, the opponent's first reaction is to throw a card.
void TradeManager::Start() {
    BeginMove();  // the opening: the opponent's first reaction ends it
    OpponentTradingCard.clear();
    EnemyCards.clear();
    repository = SpriteRepository::Instance();
    StartEnemyIdle();
}

// The total is stored before the slider is told to refresh. Writing PlayerCost directly would
// leave the slider at the old value.
void TradeManager::setPlayerCost(int value) {
    PlayerCost = value;
    if (valueSlider) valueSlider->UpdateSliderValue();
}

void TradeManager::setEnemyCost(int value) {
    EnemyCost = value;
    if (valueSlider) valueSlider->UpdateSliderValue();
}

// Returns true only to the caller that set the flag, which is how the buttons drop a second press.
// It is a flag and not a counter: Nego sets it, Idle tries again, and a single EndMove frees the
// table.
bool TradeManager::BeginMove() {
    if (isPlayingAnim) return false;
    isPlayingAnim = true;
    return true;
}

void TradeManager::EndMove() {
    isPlayingAnim = false;
}

void TradeManager::AddPlayerCard(const CardData& card) {
    PlayerTradingCard.push_back(card);
    setPlayerCost(AddSaturated(PlayerCost, card.price));
}

// The record and the thrown object are kept apart: EndOfTrade stores the records in the inventory
// and pushes the objects across the table.
void TradeManager::AddOpponentCard(const CardData& card, Ref<GameObject> thrown) {
    OpponentTradingCard.push_back(card);
    EnemyCards.push_back(std::move(thrown));
    setEnemyCost(AddSaturated(EnemyCost, card.price));
}

void TradeManager::SetPlayerState(TradeState state) {
    playerState = state;
}

void TradeManager::SetEnemyState(TradeState state) {
    enemyState = state;
}

void TradeManager::StartEnemyIdle() {
    if (!enemy) {
        Log::Error("TradeManager: no opponent is wired; nobody answers at the table");
        return;
    }
    // The routine is started on the opponent's component, not on this manager.
    enemy->StartRoutine(enemy->Idle());
}

void TradeManager::Deny(Ref<Animator> deny) {
    // Ignored while busy; the log line is written either way.
    if (BeginMove()) {
        // The state is set before the press is played and before the opponent starts, because Idle
        // chooses its answer from playerState. The same order holds in Nego and Deal.
        SetPlayerState(TradeState::Deny);
        if (animationManager) animationManager->PlayerButtonPush(deny);
        StartRoutine(StartDeny());
    }
    Log::Info("Deny");
}

void TradeManager::Nego(Ref<Animator> nego) {
    if (BeginMove()) {
        SetPlayerState(TradeState::Negotiate);
        if (animationManager) animationManager->PlayerButtonPush(nego);
        StartEnemyIdle();
    }
    Log::Info("Nego");
}

void TradeManager::Deal(Ref<Animator> deal) {
    if (BeginMove()) {
        SetPlayerState(TradeState::Deal);
        if (animationManager) animationManager->PlayerButtonPush(deal);
        // Against an opponent already at Deal the press's own check starts the end a second later;
        // the move stays running until the scene is left.
        if (enemyState == TradeState::Deal)
            Log::Info("End");
        else
            StartEnemyIdle();
    }
    Log::Info("Deal");
}

Routine TradeManager::StartDeny() {
    // The press is put back to rest after one second, so 1.5 seconds let it finish before the ad
    // and the scene change.
    co_await WaitRealtime(1.5f);
    StartRoutine(GotoMain());
}

Routine TradeManager::GotoMain() {
    ADMob::Instance()->ShowInterstitialAd();
    co_await WaitSeconds(0.1f);
    LoadMainMenu();
}

void TradeManager::LoadMainMenu() {
    if (!engine().scenes().Exists(mainMenuScene)) {
        Log::Error("The scene \"" + mainMenuScene + "\" does not exist yet: the trade stays on screen");
        return;
    }
    engine().scenes().LoadScene(mainMenuScene);
}

void TradeManager::GoRun() {
    StartRoutine(GotoMain());
}

void TradeManager::Back() {
    // Once the exchange has begun it can't be abandoned, and a second Back would show a second ad.
    if (isEnding || isLeaving) return;
    isLeaving = true;
    Log::Info("Back");
    StartRoutine(GotoMain());
}

void TradeManager::SpawnScamCard(Ref<GameObject> btn) {
    // One scam per trade: the flag is set before the ad is shown and isn't cleared here if no
    // reward comes.
    if (isPlayingAnim || isPlayerScam) return;
    isPlayerScam = true;
    // Withdraws an earlier Deal or Negotiate, as the player's side is about to change.
    SetPlayerState(TradeState::Default);
    if (btn) btn->SetActive(false);
    // Bound to this manager: a reward paid after the trade is gone reaches nobody.
    ADMob::OnRewardAdComplete.Register(*this, [this] { RewardScam(); });
    ADMob::Instance()->ShowRewardedAd(0);
}

void TradeManager::RewardScam() {
    StartRoutine(ThrowScam());
}

// The push is the offset from start to target plus a random sideways share. From (0, 5, -10) to
// the origin, with dx 2 and dz 0.5, it is (2, -5, 10.5). A larger spreadX scatters the cards more
// widely across the table.
void TradeManager::ThrowOntoTable(GameObject& card, glm::vec3 from, glm::vec3 to, float spreadX) {
    card.transform().SetPosition(from);
    const float dx = engine().random().Range(-spreadX, spreadX);
    const float dz = engine().random().Range(-1.f, 1.f);
    if (auto* rb = card.GetComponent<Rigidbody>())
        rb->AddForce(to - from + glm::vec3(dx, 0.f, dz), ForceMode::VelocityChange);
    else
        Log::Error("TradeManager: the card " + card.name() + " has no Rigidbody and cannot be thrown");
    // As a child of the table the card turns with it in EndOfTrade.
    if (Table) card.SetParent(Table.Get(), true);
}

Routine TradeManager::ThrowScam() {
    BeginMove();  // the reward may come while a move runs: the throw is busy all the same
    GameObject* made = ScamCard ? Instantiate(ScamCard, nullptr) : nullptr;
    cs::Card* view = made ? made->GetComponent<cs::Card>() : nullptr;
    if (!view || !enemy) {
        Log::Error(
            "TradeManager: no scam card template with a Card view, or no opponent; no scam card is thrown");
        if (made) engine().Destroy(*made);
        // The opponent reacts even though no card was thrown, because the end of its reaction is
        // what clears the busy flag set above.
        StartEnemyIdle();
        co_return;
    }
    // Remembered for the reveal in EndOfTrade.
    thrownScamCard = made;
    view->cardData = MakeScamCard();
    enemy->SettingSkills(*view);
    view->UpdateCard();
    if (CardText* texts = view->Texts()) view->cardData->price = texts->CalculatePrice(*view->cardData);
    // The scam's price counts for the player, but its record never joins the offer.
    setPlayerCost(AddSaturated(PlayerCost, view->cardData->price));
    if (ThrowPoint && GroundPoint)
        ThrowOntoTable(*made, ThrowPoint->transform().position(), GroundPoint->transform().position(), 5.f);
    // Started after the price is counted, so the reaction weighs the new total. With 500 against
    // 300 the ratio is 501 / 301, about 1.66; a scam card worth 400 brings it to 501 / 701, about
    // 0.71, and the opponent smiles.
    StartEnemyIdle();
    co_await NextFrame();
}

// Uses the opponent's card builder with the scam pools, so both kinds of card follow the same
// saved level. Without an opponent the record is empty.
CardData TradeManager::MakeScamCard() {
    if (!enemy) return {};
    return enemy->MakeCardFromPools(scamCardPoolDatas.get());
}

void TradeManager::ApplyPhysicsToCard(GameObject& card, glm::vec3 force, bool isKinematic) {
    Rigidbody* rb = card.GetComponent<Rigidbody>();
    if (!rb) return;
    // Set before the force, since a kinematic body doesn't respond to forces. Passing false frees
    // a card that MoveAndRotateCard had taken out of the physics.
    rb->SetKinematic(isKinematic);
    rb->AddForce(force, ForceMode::Impulse);
}

namespace {
// A spin that never meets its end angle stops after this many turns.
constexpr float kMaxSpinTurns = 2.f;
}  // namespace

Routine TradeManager::MoveAndRotateCard(Ref<GameObject> card, glm::vec3 targetPosition, float moveSpeed,
                                        float rotateSpeed) {
    if (!card) co_return;
    // Detached and kinematic, the card follows neither the table nor gravity while it is moved by
    // hand.
    card->SetParent(nullptr, true);
    if (auto* rb = card->GetComponent<Rigidbody>()) rb->SetKinematic(true);
    const float t = std::clamp(moveSpeed, 0.f, 1.f);
    // A speed of 0 would never arrive: such a card is put at the target at once.
    if (t <= 0.f) card->transform().SetPosition(targetPosition);
    // Each fixed step covers the share t of the remaining way. With t = 0.3 a card 10 units away
    // has 7 left, then 4.9, and is within 0.5 after nine steps; it stops there without snapping to
    // the target. The card is tested again after each wait because it may have been destroyed.
    while (card && glm::distance(card->transform().position(), targetPosition) > 0.5f) {
        const glm::vec3 p = card->transform().position();
        card->transform().SetPosition(p + t * (targetPosition - p));
        co_await NextFixedStep();
    }
    const float dt = engine().time().fixedDeltaTime();
    // At 180 degrees a second and a step of 0.02 seconds, each step turns 3.6 degrees and two
    // turns allow 200 steps. A speed of 0 gives no steps, so the spin is skipped.
    const float maxSteps = rotateSpeed > 0.f ? kMaxSpinTurns * 360.f / (rotateSpeed * dt) : 0.f;
    // The spin ends when the pitch comes down through 270 (the card straight down). Steps rarely
    // land on 270 itself, where the pitch turns back up, so turning back up in that quarter
    // counts as coming through it too.
    bool falling = false;
    for (int step = 0; card && step < maxSteps; ++step) {
        const float pitch = card->transform().eulerAngles().x;
        const glm::quat spin = glm::angleAxis(glm::radians(-rotateSpeed * dt), glm::vec3(0, 0, 1));
        card->transform().SetRotation(spin * card->transform().rotation());
        co_await NextFixedStep();
        if (!card) co_return;
        const float now = card->transform().eulerAngles().x;
        // Pitches of 275, 271 and 273 end the spin without touching 270: the first step marks the
        // card as falling, and the second sees it rise again.
        if (pitch > 270.f && (now <= 270.f || (falling && now > pitch))) co_return;
        falling = pitch > 270.f && now < pitch;
    }
    if (card && rotateSpeed > 0.f)
        Log::Warning("TradeManager: the card's spin never came round; it stops here");
}

Routine TradeManager::EndOfTrade() {
    // Each press makes its own check for two Deals, so this can be called more than once; isEnding
    // lets only the first call through.
    if (isEnding || isLeaving) co_return;  // a player on the way out trades nothing
    isEnding = true;
    Log::Info("Trade End signal");
    co_await WaitRealtime(1.f);

    if (Table) {
        Transform& table = Table->transform();
        const float dt = engine().time().fixedDeltaTime();
        // Turns 180 degrees a second about the vertical axis; steps of 3.6 degrees overshoot
        // slightly, hence the exact angle set afterwards. Table is tested first because `table`
        // refers into it and must not be read once the object is gone.
        while (Table && table.eulerAngles().y <= 180.f) {
            table.SetLocalRotation(table.localRotation() *
                                   glm::angleAxis(glm::radians(180.f * dt), glm::vec3(0, 1, 0)));
            co_await NextFixedStep();
        }
        if (Table) table.SetEulerAngles(glm::vec3(0.f, 180.f, 0.f));
    }

    // The flag alone isn't enough: it is set before the ad, and the card exists only if the reward
    // came and the throw succeeded.
    if (isPlayerScam && thrownScamCard) {
        co_await MoveAndRotateCard(thrownScamCard, scamRevealPosition, 0.3f, 180.f);
        co_await WaitRealtime(1.f);
        if (enemy) co_await enemy->ShowEmojis(enemy->AngryEmoji, 0.2f);
        // Tested again because the card may have gone during the waits. It is sent half the way
        // back to the throw point as an impulse.
        if (thrownScamCard && ThrowPoint)
            ApplyPhysicsToCard(
                *thrownScamCard,
                0.5f * (ThrowPoint->transform().position() - thrownScamCard->transform().position()), false);
        co_await WaitRealtime(1.f);
    }

    if (PlayerInventory* inventory = PlayerInventory::Instance()) {
        // The whole exchange is one save: on disk entirely, or after a crash not at all.
        SaveScope scope(engine().Require<SaveStore>());
        // The player's cards leave by cardId and the opponent's records come in. The scam card is
        // in neither list, so it costs the player nothing from the inventory.
        for (const CardData& record : PlayerTradingCard) inventory->DeleteCardById(record.cardId);
        for (CardData& record : OpponentTradingCard) inventory->AddCardtoInventory(record);
    }
    if (ThrowPoint && GroundPoint) {
        // This is the reverse of the path from ThrowPoint to GroundPoint that the scam card is
        // thrown along, so the opponent's cards slide to that side of the table.
        const glm::vec3 toPlayer = ThrowPoint->transform().position() - GroundPoint->transform().position();
        for (const Ref<GameObject>& card : EnemyCards)
            if (card)
                if (auto* rb = card->GetComponent<Rigidbody>())
                    rb->AddForce(toPlayer, ForceMode::VelocityChange);
    }
    co_await WaitRealtime(1.f);
    // Shown last, when the exchange has been made and the cards have had a second to move.
    if (EndingUI) EndingUI->SetActive(true);
}

}  // namespace cs
