#pragma once
// The odds panel of the pack screen: for the pack whose info button was tapped, every entry's
// chance per draw in each pool the pack draws from, and each category's chance in a draw from all
// pools joined. Built when shown, destroyed when hidden.
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Cardpack;
class Image;
class InventoryPrefab;
class ScrollView;
class Text;

// One line of the panel: a part's cell, or a category's icon, with a name and a chance.
class OddsRow : public Component {
  public:
    Ref<InventoryPrefab> cell;
    Ref<Image> icon;
    Ref<Text> label;
    Ref<Text> chance;
};

class CardpackOddsUI : public Component {
  public:
    Ref<Text> title;
    Ref<GameObject> Content;
    Ref<ScrollView> Scroll;
    std::shared_ptr<Template> SectionPrefab;  // a heading (a Text in it)
    std::shared_ptr<Template> RowPrefab;      // an OddsRow

    // Fills the panel for `pack` and shows it.
    void ShowOdds(Cardpack* pack);
    // Hides the panel; its rows go when it is hidden.
    void Close();

  protected:
    void OnDisable() override;

  private:
    void Section(const std::string& text);
    OddsRow* Row(const std::string& label, const std::string& chance);
};

}  // namespace cs
