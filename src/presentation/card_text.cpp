/*
 * Writes a card's name and up to two skills into world texts and icons, and switches the skill
 * lines on and off. SettingTexts hides both lines while skills are undrawn but does not show them
 * again, so one of the TurnOn methods must follow once skills exist.
 */
#include "presentation/card_text.h"

#include "catalogue/pricing.h"
#include "catalogue/sprite_repository.h"
#include "platform/core/game_object.h"
#include "presentation/skill_line_text.h"

namespace cs {

namespace {

void FillLine(int skillId, WorldText* name, PictureRenderer* icon, WorldText* power) {
    SkillLineText line;
    // A skill that cannot be described leaves the line's earlier content in place.
    if (!DescribeSkill(skillId, line)) return;
    if (name) name->text = line.name;
    if (icon) icon->picture = line.icon;
    if (power) power->text = line.power;
}

void Show(GameObject* go, bool visible) {
    if (go) go->SetActive(visible);
}

}  // namespace

GameObject* CardText::SkillLine(int line) const {
    // Any number other than 1 means the second line.
    WorldText* name = line == 1 ? SkillName_1.Get() : SkillName_2.Get();
    return name ? name->gameObject().parent() : nullptr;
}

void CardText::SettingTexts(const CardData& cardData) {
    if (CardName) CardName->text = cardData.cardName;
    if (!cardData.skills) {
        // Skills not drawn yet: only the name shows.
        Show(SkillLine(1), false);
        Show(SkillLine(2), false);
        return;
    }
    const std::vector<int>& skills = *cardData.skills;
    if (skills.size() >= 1) FillLine(skills[0], SkillName_1.Get(), SkillIcon_1.Get(), SkillPower_1.Get());
    if (skills.size() >= 2) FillLine(skills[1], SkillName_2.Get(), SkillIcon_2.Get(), SkillPower_2.Get());
}

void CardText::TurnOnFirstSkill() {
    Show(SkillLine(1), true);
    Show(SkillLine(2), false);
    gameObject().SetActive(true);
}

void CardText::TurnOnAllSkill() {
    Show(SkillLine(1), true);
    Show(SkillLine(2), true);
    gameObject().SetActive(true);
}

int CardText::CalculatePrice(const CardData& cardData) const {
    SpriteRepository* repo = SpriteRepository::Instance();
    // Without a repository there is no catalogue to take bonuses from, so the stored price stands
    // alone.
    return repo ? PriceWithSkillBonuses(repo->catalogue(), cardData) : cardData.price;
}

}  // namespace cs
