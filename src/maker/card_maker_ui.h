#pragma once
// The card maker: the inventory screen's part lists with every cell a selection button. Choosing
// a part puts it on the preview card and into the record being made and marks its cell; the mark
// cancels the choice again. Once the four kinds are chosen the screen's state machine has the
// card saved (skills drawn, parts taken, card added) and the price revealed by two routines.
//
// Events sent to the state machine: "SelectIllust", "SelectIllustMat", "SelectBackground",
// "SelectFrame" on a choice, "CancleIllust" / "Cancle" on a cancel, "SelectFinished" when all
// four are chosen, "Done" at the end of each reveal routine.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "catalogue/skill_data.h"
#include "catalogue/sprite_data.h"
#include "collection/inventory_scene.h"
#include "platform/core/routine.h"
#include "platform/data/template.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"

namespace cs {

class Button;
class Card;
class InventoryPrefab;

class CardMakerUI : public InventoryScene {
  public:
    using Category = SpriteData::Category;

    static constexpr float kPriceCountSeconds = 3.0f;  // parts price, from 0
    static constexpr float kSkillCountSeconds = 0.5f;  // each skill bonus
    static constexpr float kPauseSeconds = 0.3f;       // after each count

    std::vector<Ref<GameObject>> ScrollButtons;  // the four tab buttons (Button and Image each)
    std::vector<std::string> ButtonImage;        // [0] tab not selected, [1] selected
    Ref<GameObject> makingCard;                  // not read by the code
    Ref<GameObject> finishButton;                // not read by the code
    Ref<Card> card;                              // the preview
    CardData cardData;                           // the record being made
    std::shared_ptr<Template> checking;          // the check mark put on a chosen cell (with a Button)
    Ref<FlowStateMachine> fsm;
    Ref<InventoryPrefab> resultUICard;  // shows the finished card
    Ref<Text> priceText;                // the price counter
    std::map<Category, bool> SelectedDictionary{{Category::Img, false},
                                                {Category::ImgMaterial, false},
                                                {Category::Background, false},
                                                {Category::CardFrame, false}};
    std::map<Category, Ref<GameObject>> CheckList{{Category::Img, {}},
                                                  {Category::ImgMaterial, {}},
                                                  {Category::Background, {}},
                                                  {Category::CardFrame, {}}};
    std::array<int, 2> bonusPrice{0, 0};

    void LoadPlayerInventory() override;
    void LoadCardImage() override;
    void LoadCardEffects() override;
    void LoadCardBackground() override;
    void LoadCardFrame() override;
    void InventoryButtons(int i) override;

    // A tap on a part's cell: cancels the kind's earlier choice, shows the part on the preview, records it,
    // sends its event and marks the cell.
    void ApplyThisComponent(Button& btn, int id, Category category);
    // Cancels the kind's choice (the mark's tap): sends "CancleIllust" or "Cancle", clears the preview and
    // the mark.
    void RemoveComponent(Category category);
    // A fresh record and preview, no choice marked, only the illustrations' tab open.
    void ResetAllComponent();
    // After the illustration is chosen: opens the other tabs; a full-image illustration counts as the
    // background too.
    void IllustChoosed();
    // Sends "SelectFinished" once all four kinds are chosen.
    void CheckAllSelected();

    // Prices the record, draws its skills, takes the four parts and adds the card, as one saved action.
    void SaveThisCard();
    // Draws the card's skills from its monster's skills whose threshold its price reaches, adding each bonus
    // to the price.
    void ChooseCardSkill(CardData& data);
    // At most two skills drawn by weight with the engine's generator, sorted by power.
    SkillList SelectRandomSkills(const SkillList& filteredSkills);
    // Counts the parts' price up from 0 over kPriceCountSeconds, pauses, sends "Done".
    Routine ShowThisCardPrice();
    // Shows each drawn skill's line while counting its bonus onto the price, then sends "Done".
    Routine ShowAddSkill();

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void ListChoosable(const PartCountMap& counts, int tab, void (InventoryPrefab::*setup)(int),
                       Category category);
    // The part chosen of this kind in the record being made.
    int ChosenId(Category category) const;
    // Keeps the kind's check mark on the cell that now shows the chosen part.
    void KeepCheckMarkOnItsPart(GameObject& cell, int id, Category category);
    void SetTabInteractable(size_t tab, bool on);
    void Send(const std::string& event);
    void DestroyCheckMark(Category category);
    // The price counter shows the number, or logs once that it is not wired.
    void ShowPrice(int price);
    Routine CountPrice(int from, int to, float seconds);
};

}  // namespace cs
