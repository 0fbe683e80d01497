#pragma once
// The name and two skill lines of a card in the world. Each skill's name, icon and power sit under
// one parent object, the skill line, which is shown and hidden as a whole.
#include "catalogue/card_data.h"
#include "platform/core/component.h"
#include "platform/render/picture_renderer.h"
#include "platform/render/world_text.h"

namespace cs {

class CardText : public Component {
  public:
    Ref<WorldText> CardName;
    Ref<WorldText> SkillName_1;
    Ref<PictureRenderer> SkillIcon_1;
    Ref<WorldText> SkillPower_1;
    Ref<WorldText> SkillName_2;
    Ref<PictureRenderer> SkillIcon_2;
    Ref<WorldText> SkillPower_2;

    // Writes the card's name and its skill lines; before the skills are drawn only the name shows.
    void SettingTexts(const CardData& cardData);
    // Shows the first skill line and hides the second.
    void TurnOnFirstSkill();
    // Shows both skill lines.
    void TurnOnAllSkill();
    // The card's stored price plus the bonuses of its skills.
    int CalculatePrice(const CardData& cardData) const;

    // The object that holds skill line 1 or 2 (the parent of its name), or null when unwired.
    GameObject* SkillLine(int line) const;
};

}  // namespace cs
