#pragma once
// The name and two skill lines of a card in an interface list (the inventory cell's text block).
#include <string>

#include "catalogue/card_data.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cs {

class CardTextUI : public Component {
  public:
    Ref<Text> CardName;
    Ref<Text> SkillName_1;
    Ref<Image> SkillIcon_1;
    Ref<Text> SkillPower_1;
    Ref<Text> SkillName_2;
    Ref<Image> SkillIcon_2;
    Ref<Text> SkillPower_2;

    // Name and the lines the card has skills for; never shows or hides a line. The lines the card
    // has no skill for show what the template has (a list's cell shows many cards in turn).
    void SettingTexts(const CardData& cardData);
    // The card's stored price plus the bonuses of its skills.
    int CalculatePrice(const CardData& cardData) const;

  private:
    struct Line {
        std::string name, icon, power;
    };
    void RememberTemplate();
    bool remembered_ = false;
    Line templateLines_[2];
};

}  // namespace cs
