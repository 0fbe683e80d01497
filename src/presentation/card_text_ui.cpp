/*
 * Fills a list cell's name and skill texts from a card. The first call stores what the template
 * shows in both skill lines, and each call puts that back before writing the card's own skills, so
 * a cell reused for another card keeps no skill of the previous one.
 */
#include "presentation/card_text_ui.h"

#include "catalogue/pricing.h"
#include "catalogue/sprite_repository.h"
#include "presentation/skill_line_text.h"

namespace cs {

namespace {

void FillLine(int skillId, Text* name, Image* icon, Text* power) {
    SkillLineText line;
    // An unknown id writes nothing, so the line keeps the template's look that SettingTexts has
    // just restored.
    if (!DescribeSkill(skillId, line)) return;
    if (name) name->text = line.name;
    if (icon) icon->picture = line.icon;
    if (power) power->text = line.power;
}

}  // namespace

void CardTextUI::RememberTemplate() {
    remembered_ = true;
    const Text* names[2] = {SkillName_1.Get(), SkillName_2.Get()};
    const Image* icons[2] = {SkillIcon_1.Get(), SkillIcon_2.Get()};
    const Text* powers[2] = {SkillPower_1.Get(), SkillPower_2.Get()};
    for (int i = 0; i < 2; ++i)
        templateLines_[i] = {names[i] ? names[i]->text : "", icons[i] ? icons[i]->picture : "",
                             powers[i] ? powers[i]->text : ""};
}

void CardTextUI::SettingTexts(const CardData& cardData) {
    // This has to come before the first write, or a card's texts would be stored as the
    // template's.
    if (!remembered_) RememberTemplate();
    Text* names[2] = {SkillName_1.Get(), SkillName_2.Get()};
    Image* icons[2] = {SkillIcon_1.Get(), SkillIcon_2.Get()};
    Text* powers[2] = {SkillPower_1.Get(), SkillPower_2.Get()};
    for (int i = 0; i < 2; ++i) {
        if (names[i]) names[i]->text = templateLines_[i].name;
        if (icons[i]) icons[i]->picture = templateLines_[i].icon;
        if (powers[i]) powers[i]->text = templateLines_[i].power;
    }
    if (CardName) CardName->text = cardData.cardName;
    // Every listed card has been through the maker or the opponent; an absent list shows no skill.
    if (!cardData.skills) return;
    const std::vector<int>& skills = *cardData.skills;
    if (skills.size() >= 1) FillLine(skills[0], SkillName_1.Get(), SkillIcon_1.Get(), SkillPower_1.Get());
    if (skills.size() >= 2) FillLine(skills[1], SkillName_2.Get(), SkillIcon_2.Get(), SkillPower_2.Get());
}

int CardTextUI::CalculatePrice(const CardData& cardData) const {
    SpriteRepository* repo = SpriteRepository::Instance();
    // Without a repository there are no bonuses to look up, so the stored price stands.
    return repo ? PriceWithSkillBonuses(repo->catalogue(), cardData) : cardData.price;
}

}  // namespace cs
