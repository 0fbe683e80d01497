/*
 * Runs the computer opponent's side of a trade as a chain of coroutines. Idle marks the table
 * busy, compares the two totals and awaits one decision, which in turn awaits a card throw or a
 * button answer; Idle then clears the busy flag so that the next press is accepted. A thrown card
 * is built in stages, a template for the saved level, then skills, then the final price, before
 * its record joins the table. A deny breaks the chain through denied_ and leaves the flag set
 * while the main menu is being opened.
 */
#include "trading/enemy_ai.h"

#include <fmt/format.h>

#include <algorithm>

#include "catalogue/sprite_repository.h"
#include "frame/save_keys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_store.h"
#include "presentation/card.h"
#include "presentation/card_text.h"
#include "trading/animation_manager.h"
#include "trading/trade_manager.h"
#include "trading/value_slider.h"

namespace cs {

using TradeState = TradeManager::TradeState;

// Replaces this component's own generator alone; the draws of templates, skills and moods come
// from engine().random().
void EnemyAI::Awake() {
    // Runs replay: with a seed given, this generator starts from it rather than from the clock.
    if (const ReplaySeed* seed = engine().FindService<ReplaySeed>()) random = SystemRandom(seed->value);
}

Routine EnemyAI::Idle() {
    TradeManager* tm = tradeManager.Get();
    if (!tm) {
        Log::Error("EnemyAI: no trade manager is wired");
        co_return;
    }
    // The result is ignored on purpose: after a press the flag is already set, and the one EndMove
    // below clears it however often it was set.
    tm->BeginMove();  // the reaction belongs to the move that started it, or to the opening
    co_await WaitRealtime(1.f);
    // With totals of 99 for the opponent and 199 for the player the ratio is 100 / 200 = 0.5, an
    // advantage for the opponent; the added 1 keeps an empty side from dividing by zero.
    costPercent = ValueSlider::ValueRatio(tm->EnemyCost, tm->PlayerCost);
    Log::Info(fmt::format("{}   {}", tm->EnemyCost, tm->PlayerCost));

    if (tm->PlayerTradingCard.size() + tm->OpponentTradingCard.size() >= kFullTable) {
        co_await PlayDeny();
        co_return;  // the trade is over: the busy flag stays set
    }
    // Two zero totals would give a ratio of 1 and land in the even branch, so the opening throw is
    // chosen before the ratio is looked at.
    if (tm->PlayerCost == 0 && tm->EnemyCost == 0)
        co_await SpawnCard();
    else if (costPercent < 1.f)
        co_await DecideActionForPlayerAdvantage();
    else if (costPercent <= kPatienceBound)
        co_await RandomActionChoose();
    else
        co_await BePatient();
    // BePatient may have denied further down the chain; ending the move here would let the player
    // press buttons during the exit.
    if (denied_) co_return;

    tm->EndMove();
    co_await NextFrame();
}

Routine EnemyAI::DecideActionForPlayerAdvantage() {
    if (costPercent < kGenerousBound) co_await ShowEmojis(SmileEmoji, 0.2f);
    // A player who asks for more gets another card even though the opponent is ahead; in the other
    // states the opponent accepts.
    if (tradeManager->playerState == TradeState::Negotiate) {
        co_await SpawnCard();
        tradeManager->SetEnemyState(TradeState::Default);
        tradeManager->EndMove();
        co_return;
    }
    co_await PlayDeal();
}

Routine EnemyAI::RandomActionChoose() {
    switch (tradeManager->playerState) {
        case TradeState::Default:
            // The draw runs from 0 to 9, so 0 to 8 deal and 9 throws one more card.
            if (engine().random().Range(0, 10) < 9)
                co_await PlayDeal();
            else
                co_await SpawnCard();
            break;
        case TradeState::Negotiate:
            co_await SpawnCard();
            tradeManager->EndMove();
            break;
        // Reached with the player at Deal or Deny; a player's Deal on an even table is therefore
        // always answered with Deal.
        default:
            co_await PlayDeal();
            break;
    }
}

Routine EnemyAI::BePatient() {
    co_await ShowEmojis(AngryEmoji, 0.2f);
    // Counts 0 to 3 still get an answer and raise the count, so the fifth losing reaction without
    // a Deal in between finds 4 and denies.
    if (endureCount > 3) {
        co_await PlayDeny();
        co_return;
    }
    ++endureCount;
    if (engine().random().Range(0, 20) < 19)
        co_await PlayNego();
    else
        co_await PlayDeal();
}

Routine EnemyAI::SpawnCard() {
    co_await WaitRealtime(1.f);
    TradeManager* tm = tradeManager.Get();
    // Throwing a card withdraws an earlier Deal or Negotiate, since the offer on the table is
    // about to change.
    tm->SetEnemyState(TradeState::Default);
    GameObject* made = Card ? Instantiate(Card, nullptr) : nullptr;
    cs::Card* view = made ? made->GetComponent<cs::Card>() : nullptr;
    if (!view) {
        Log::Error("EnemyAI: no card template with a Card view; the opponent throws nothing");
        if (made) engine().Destroy(*made);
        co_return;
    }
    view->cardData = MakeEnemyCard();
    SettingSkills(*view);
    // The template's price covers the parts alone, so it is worked out again once the skills are
    // drawn. This must come before AddOpponentCard, which adds the record's price to the
    // opponent's total.
    if (CardText* texts = view->Texts()) view->cardData->price = texts->CalculatePrice(*view->cardData);
    view->UpdateCard();
    if (ThrowPoint && GroundPoint)
        tm->ThrowOntoTable(*made, ThrowPoint->transform().position(), GroundPoint->transform().position(),
                           5.f);
    tm->AddOpponentCard(*view->cardData, made);
    co_await WaitRealtime(1.f);
}

Routine EnemyAI::PlayNego() {
    Log::Info("Nego");
    tradeManager->SetEnemyState(TradeState::Negotiate);
    co_await WaitRealtime(1.f);
    if (animationManager && EnemyButtons.size() > 1) animationManager->EnemyButtonPush(EnemyButtons[1]);
}

Routine EnemyAI::PlayDeny() {
    // Set before the first wait, so Idle sees it as soon as this routine returns and skips
    // EndMove.
    denied_ = true;
    Log::Info("Deny");
    tradeManager->SetEnemyState(TradeState::Deny);
    co_await WaitRealtime(1.f);
    if (animationManager && !EnemyButtons.empty()) animationManager->EnemyButtonPush(EnemyButtons[0]);
    co_await WaitRealtime(1.5f);
    co_await tradeManager->GotoMain();
}

Routine EnemyAI::PlayDeal() {
    Log::Info("Deal");
    co_await WaitRealtime(1.f);
    if (animationManager && EnemyButtons.size() > 2) animationManager->EnemyButtonPush(EnemyButtons[2]);
    // Set right after the push, so that the push's own check a second later sees it.
    tradeManager->SetEnemyState(TradeState::Deal);
    // A Deal restores the full patience: the next losing reactions count from 0 again.
    endureCount = 0;
}

Routine EnemyAI::ShowEmojis(std::vector<Ref<GameObject>> emojis, float displayTime) {
    if (emojis.empty()) co_return;
    for (const Ref<GameObject>& e : emojis) {
        if (e) e->SetActive(true);
        co_await WaitRealtime(displayTime);
    }
    for (const Ref<GameObject>& e : emojis)
        if (e) e->SetActive(false);
}

CardData EnemyAI::MakeEnemyCard() {
    return MakeCardFromPools(enemyCardPoolDatas.get());
}

CardData EnemyAI::MakeCardFromPools(const TradeCardPools* pools) {
    CardData card;
    int level = 1;
    // A missing save store or a missing key both mean level 1.
    if (SaveStore* store = engine().Require<SaveStore>()) level = store->Load<int>(save_keys::kPoolLevel, 1);
    const EnemyCardPoolDatas* pool = pools ? pools->ForLevel(level) : nullptr;
    if (!pool || pool->datas.empty()) {
        Log::Error("EnemyAI: no card pool for level " + std::to_string(level) + "; the card is left empty");
        return card;
    }
    const EnemyCardData& tpl = pool->datas[engine().random().Range(0, static_cast<int>(pool->datas.size()))];
    SpriteRepository* repository = SpriteRepository::Instance();
    const int image = tpl.image ? tpl.image->id : 0;
    card.cardName = repository ? repository->getMonsterName(image) : std::string();
    card.image = image;
    // The three draws take from `random` in this order, so reordering them changes which parts a
    // replayed seed gives. An empty list takes no draw.
    card.imageMat = GetRandomKey(tpl.imageMatList);
    card.background = GetRandomKey(tpl.backgroundList);
    card.frame = GetRandomKey(tpl.frameList);
    card.price = repository ? repository->CalculateCardPrice(card) : 0;
    return card;
}

int EnemyAI::GetRandomKey(const SpriteList& itemList) {
    if (itemList.empty()) return 0;
    const SpriteDataPtr& item = itemList[random.Next(0, static_cast<int>(itemList.size()))];
    return item ? item->id : 0;
}

// Needs cardData with its image set, as the skills come from that illustration's monster. An
// unknown monster leaves an empty skill list and a log line; one with a single skill keeps that
// one.
void EnemyAI::SettingSkills(cs::Card& enemyCard) {
    if (!enemyCard.cardData) return;
    CardData& record = *enemyCard.cardData;
    SpriteRepository* repository = SpriteRepository::Instance();
    auto monster = repository ? repository->catalogue().FindMonster(record.image) : nullptr;
    record.skills = std::vector<int>{};
    std::vector<int> candidates;
    if (monster)
        for (const SkillDataPtr& s : monster->skills)
            if (s) candidates.push_back(s->id);
    for (int i = 0; i < 2; ++i) {
        if (candidates.empty()) {
            Log::Error("EnemyAI: illustration " + std::to_string(record.image) +
                       " has fewer than two skills");
            break;
        }
        const int k = engine().random().Range(0, static_cast<int>(candidates.size()));
        record.skills->push_back(candidates[k]);
        // Removing the drawn entry keeps the second draw from taking it again.
        candidates.erase(candidates.begin() + k);
    }
    auto power = [repository](int id) {
        SkillDataPtr s = repository ? repository->getSkillByID(id) : nullptr;
        return s ? s->power : 0;
    };
    // Weakest first: drawing a skill of power 30 and then one of power 10 stores the second before
    // the first. An id the repository doesn't know counts as power 0.
    std::sort(record.skills->begin(), record.skills->end(),
              [&](int a, int b) { return power(a) < power(b); });
}

}  // namespace cs
