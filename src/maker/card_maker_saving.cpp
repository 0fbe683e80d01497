// The card maker's second half: saving the chosen card with its skills, and revealing its price.
#include <algorithm>
#include <optional>

#include "catalogue/pricing.h"
#include "maker/card_maker_ui.h"
#include "maker/price_text.h"
#include "maker/skill_draw.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_scope.h"
#include "presentation/card.h"
#include "presentation/inventory_prefab.h"

namespace cs {

// Prices the card, draws its skills, takes the parts and adds the card, in that order. The later
// reveal routines read the `cardData` and `bonusPrice` left here, so this has to run before them.
void CardMakerUI::SaveThisCard() {
    if (!repository || !pInventory) {
        Log::Error(gameObject().name() + ": cannot save the card without the catalogue and the inventory");
        return;
    }
    // One player action: the four parts taken and the card added reach the file together.
    std::optional<SaveScope> scope;
    // The scope lives until the function returns and so spans the inventory calls below. Without a
    // store it stays empty and the changes are still made.
    if (SaveStore* store = engine().FindService<SaveStore>()) scope.emplace(*store);
    // The skill draw compares thresholds with this price, so it must be set first; ChooseCardSkill
    // then raises it by the bonuses.
    cardData.price = repository->CalculateCardPrice(cardData);
    ChooseCardSkill(cardData);
    Card* preview = card.Get();
    if (preview) preview->cardData = cardData;
    const std::pair<Category, int> parts[] = {{Category::Img, cardData.image},
                                              {Category::ImgMaterial, cardData.imageMat},
                                              {Category::Background, cardData.background},
                                              {Category::CardFrame, cardData.frame}};
    for (const auto& [category, id] : parts)
        if (SpriteDataPtr record = repository->catalogue().Find(category, id))
            pInventory->AddItemToInventory(*record, 1, false);
    pInventory->AddCardtoInventory(cardData);  // gives cardData its cardId
    // The preview was given the record before the id existed, so the id is passed on separately.
    if (preview) preview->cardData->cardId = cardData.cardId;
    if (resultUICard) resultUICard->SetupComplete(cardData);
}

void CardMakerUI::ChooseCardSkill(CardData& data) {
    const std::shared_ptr<const MonsterData> monster =
        repository ? repository->catalogue().FindMonster(data.image) : nullptr;
    SkillList filtered;
    // A threshold equal to the price qualifies: at price 500 a skill with threshold 500 can be
    // drawn, one with 501 cannot. Without a monster the list stays empty.
    if (monster)
        for (const SkillDataPtr& skill : monster->skills)
            if (skill && skill->threshold <= data.price) filtered.push_back(skill);
    const SkillList chosen = SelectRandomSkills(filtered);
    // The skill list is present even when nothing is drawn, and any earlier list is discarded.
    data.skills.emplace();
    // Skill i and bonus i belong together, as ShowAddSkill pairs them by index. Slots past the
    // drawn skills keep old values, which that routine does not read because it stops at the skill
    // count.
    for (size_t i = 0; i < chosen.size() && i < bonusPrice.size(); ++i) {
        data.skills->push_back(chosen[i]->id);
        bonusPrice[i] = SkillBonus(*chosen[i], *monster);  // what the reveal counts up by
    }
    // The price the card texts show: the one rule adds the bonuses.
    if (repository) data.price = PriceWithSkillBonuses(repository->catalogue(), data);
}

SkillList CardMakerUI::SelectRandomSkills(const SkillList& filteredSkills) {
    return DrawSkills(filteredSkills, [this](int total) { return engine().random().Range(0, total); });
}

void CardMakerUI::ShowPrice(int price) {
    if (priceText) priceText->text = FormatGrouped(price);
}

Routine CardMakerUI::CountPrice(int from, int to, float seconds) {
    // Summed in double: ninety float frames of 1/60 s in float fall short of 1.5 s.
    double elapsed = 0.0;
    // A duration of zero or less skips the loop, and with it the division, and shows the final
    // price at once.
    while (elapsed < seconds) {
        elapsed += engine().time().deltaTime();
        const float t = std::clamp(static_cast<float>(elapsed / seconds), 0.f, 1.f);
        ShowPrice(CountedValue(from, to, t));
        co_await NextFrame{};
    }
    ShowPrice(to);
}

Routine CardMakerUI::ShowThisCardPrice() {
    // Calculated afresh, because `cardData.price` already includes the skill bonuses after saving
    // and would give them away before ShowAddSkill reveals them.
    const int price = repository ? repository->CalculateCardPrice(cardData) : 0;
    co_await CountPrice(0, price, kPriceCountSeconds);
    co_await WaitSeconds(kPauseSeconds);
    Send("Done");
}

Routine CardMakerUI::ShowAddSkill() {
    int start = repository ? repository->CalculateCardPrice(cardData) : 0;
    const size_t count = cardData.skills ? std::min(cardData.skills->size(), bonusPrice.size()) : 0;
    for (size_t i = 0; i < count; ++i) {
        // Each count starts where the last one ended: a base of 100 with bonuses 20 and 30 runs
        // from 100 to 120, then from 120 to 150.
        const int price = AddSaturated(start, bonusPrice[i]);
        if (Card* preview = card.Get()) preview->TurnOnSkill(static_cast<int>(i));
        co_await CountPrice(start, price, kSkillCountSeconds);
        start = price;
        co_await WaitSeconds(kPauseSeconds);
    }
    // Sent once after the last skill, and also when there are none, so the graph is not left
    // waiting.
    Send("Done");
}

}  // namespace cs
