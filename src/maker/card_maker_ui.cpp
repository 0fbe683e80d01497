/*
 * Runs the card maker's selection screen: it lists the owned parts by tab, applies a tapped part
 * to both the card record and the preview, and tells the state machine about each choice or
 * cancellation. The state machine in turn calls the operations bound in Awake, such as resetting
 * the screen, unlocking tabs after an illustration is chosen and testing whether the card is
 * complete. `cardData` holds the part ids, SelectedDictionary says which categories count as
 * chosen, and CheckList holds their visible marks. These three can differ on purpose, so a change
 * to one must consider the others.
 */
#include "maker/card_maker_ui.h"

#include <algorithm>

#include "catalogue/content_validator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/fading_group.h"
#include "platform/ui/image.h"
#include "platform/ui/recycler_list.h"
#include "presentation/card.h"
#include "presentation/inventory_prefab.h"

namespace cs {

namespace {
constexpr size_t kBackgroundTab = 2;
constexpr float kLockedTabAlpha = 0.4f;
}  // namespace

void CardMakerUI::Awake() {
    InventoryScene::Awake();
    // Content problems are only logged; the screen still starts with the catalogue it has.
    if (repository)
        for (const std::string& problem : ValidateForCardMaker(repository->catalogue()).Lines())
            Log::Error(gameObject().name() + ": " + problem);
    // Without a state machine nothing is bound, and Send does nothing either.
    if (!fsm) return;
    // The state machine's graph drives the screen through these.
    FlowOperations& ops = fsm->operations();
    const auto bind = [&](const char* name, void (CardMakerUI::*op)()) {
        ops.Bind(name, *this, [this, op](const FlowCall&) { (this->*op)(); });
    };
    // The strings are the names the graph calls, so renaming a method must leave its string alone
    // unless the graph changes too.
    bind("ResetAllComponent", &CardMakerUI::ResetAllComponent);
    bind("IllustChoosed", &CardMakerUI::IllustChoosed);
    bind("CheckAllSelected", &CardMakerUI::CheckAllSelected);
    bind("SaveThisCard", &CardMakerUI::SaveThisCard);
    // Making another card lists the inventory as it is after the last one.
    bind("ClearContents", &CardMakerUI::ClearContents);
    bind("LoadPlayerInventory", &CardMakerUI::LoadPlayerInventory);
    ops.Bind("UpdateCard", *this, [this](const FlowCall&) {
        if (Card* preview = card.Get()) preview->UpdateCard();
    });
    // Bound as routines because they run over several frames and report their end with a "Done"
    // event.
    ops.BindRoutine("ShowThisCardPrice", *this, [this](const FlowCall&) { return ShowThisCardPrice(); });
    ops.BindRoutine("ShowAddSkill", *this, [this](const FlowCall&) { return ShowAddSkill(); });
}

// The tab is not switched here: ResetAllComponent shows the illustrations.
void CardMakerUI::OnEnable() {
    LoadPlayerInventory();
}

void CardMakerUI::LoadPlayerInventory() {
    LoadCardImage();
    LoadCardEffects();
    LoadCardBackground();
    LoadCardFrame();
}

void CardMakerUI::ListChoosable(const PartCountMap& counts, int tab, void (InventoryPrefab::*setup)(int),
                                Category category) {
    // Every part has its cell, so a tap can always reach it.
    if (RecyclerList* list = ListOf(tab)) list->margin = RecyclerList::kEveryItem;
    // The callback connects a cell to its part. The id and category are captured by value, so the
    // tap acts on the part the cell was set up for.
    ListParts(SortedById(counts), tab, setup,
              [this, category](InventoryPrefab& cell, Button& button, int id) {
                  button.onClick.AddListener(
                      button, [this, b = &button, id, category] { ApplyThisComponent(*b, id, category); });
                  KeepCheckMarkOnItsPart(cell.gameObject(), id, category);
              });
}

// The id alone does not prove a choice: cancelling an illustration or frame leaves its id in the
// record, and cancelling an effect or background leaves 0. Callers must check SelectedDictionary
// as well.
int CardMakerUI::ChosenId(Category category) const {
    switch (category) {
        case Category::Img:
            return cardData.image;
        case Category::ImgMaterial:
            return cardData.imageMat;
        case Category::Background:
            return cardData.background;
        case Category::CardFrame:
            return cardData.frame;
        default:
            return -1;
    }
}

void CardMakerUI::KeepCheckMarkOnItsPart(GameObject& cell, int id, Category category) {
    // A reused cell may now show another part than the one it was marked for: the mark goes
    // with the chosen part's cell, and is hidden while no cell shows it.
    const auto found = CheckList.find(category);
    // There may be no mark although the category is chosen, as with a background covered by a
    // full-image illustration.
    if (found == CheckList.end() || !found->second || found->second->IsPendingDestroy()) return;
    GameObject& mark = *found->second;
    const auto selected = SelectedDictionary.find(category);
    const bool chosen = selected != SelectedDictionary.end() && selected->second && ChosenId(category) == id;
    if (chosen) {
        // The mark is moved only when it sits in another cell, then put first among the children
        // as when it was created.
        if (mark.parent() != &cell) {
            mark.SetParent(&cell, false);
            mark.SetAsFirstSibling();
        }
        if (!mark.activeSelf()) mark.SetActive(true);
    } else if (mark.parent() == &cell && mark.activeSelf()) {
        mark.SetActive(false);
    }
}

void CardMakerUI::LoadCardImage() {
    if (pInventory)
        ListChoosable(pInventory->imageCounts(), 0, &InventoryPrefab::SetupForMainImage, Category::Img);
}

void CardMakerUI::LoadCardEffects() {
    if (pInventory)
        ListChoosable(pInventory->imageMatCounts(), 1, &InventoryPrefab::SetupForMainImageMat,
                      Category::ImgMaterial);
}

void CardMakerUI::LoadCardBackground() {
    if (pInventory)
        ListChoosable(pInventory->backgroundCounts(), 2, &InventoryPrefab::SetupForBackground,
                      Category::Background);
}

void CardMakerUI::LoadCardFrame() {
    if (pInventory)
        ListChoosable(pInventory->frameCounts(), 3, &InventoryPrefab::SetupForCardFrame, Category::CardFrame);
}

void CardMakerUI::InventoryButtons(int i) {
    InventoryScene::InventoryButtons(i);
    // Two pictures are needed: index 0 for the unselected tabs and index 1 for the selected one.
    // With i = 2, button 2 gets picture 1 and the others picture 0.
    if (ButtonImage.size() < 2) return;
    for (size_t j = 0; j < ScrollButtons.size(); ++j) {
        if (!ScrollButtons[j]) continue;
        if (auto* image = ScrollButtons[j]->GetComponent<Image>())
            image->picture = ButtonImage[static_cast<int>(j) == i ? 1 : 0];
    }
}

void CardMakerUI::SetTabInteractable(size_t tab, bool on) {
    // A tab index past the end or an empty slot is ignored, so callers can pass a fixed tab
    // number.
    if (tab >= ScrollButtons.size() || !ScrollButtons[tab]) return;
    if (auto* button = ScrollButtons[tab]->GetComponent<Button>()) button->interactable = on;
    // A locked tab looks faded where its template gives it a fading group.
    if (auto* look = ScrollButtons[tab]->GetComponent<FadingGroup>())
        look->SetAlpha(on ? 1.f : kLockedTabAlpha);
}

void CardMakerUI::Send(const std::string& event) {
    if (fsm) fsm->SendEvent(event);
}

void CardMakerUI::DestroyCheckMark(Category category) {
    Ref<GameObject>& mark = CheckList[category];
    // The mark may already be on its way out, since its own click handler also destroys it; the
    // test prevents a second request.
    if (mark && !mark->IsPendingDestroy()) engine().Destroy(*mark);
    mark = nullptr;
}

// Makes a part the choice of its category: cancel the old choice, update preview and record, set
// the flag, send the event, then place a mark on the button. Tapping the part already chosen
// cancels it and chooses it again, so it stays chosen.
void CardMakerUI::ApplyThisComponent(Button& btn, int id, Category category) {
    if (!SelectedDictionary.contains(category)) return;  // extra items take no part
    // A category chosen before is cancelled first: its event goes out before the new choice's.
    if (SelectedDictionary[category]) RemoveComponent(category);
    Card* preview = card.Get();
    std::string event;
    switch (category) {
        case Category::Img:
            if (preview) preview->ChangeCardImage(id);
            cardData.image = id;
            cardData.cardName = repository ? repository->getMonsterName(id) : std::string();
            event = "SelectIllust";
            break;
        case Category::ImgMaterial:
            if (preview) {
                // The old effect's script is removed by its id, so this must come before the
                // record takes the new one.
                preview->RemoveEffectScript(cardData.imageMat);
                preview->ChangeCardImageMat(id);
            }
            cardData.imageMat = id;
            event = "SelectIllustMat";
            break;
        case Category::Background:
            if (preview) preview->ChangeCardBackground(id);
            cardData.background = id;
            event = "SelectBackground";
            break;
        case Category::CardFrame:
            if (preview) preview->ChangeCardFrame(id);
            cardData.frame = id;
            event = "SelectFrame";
            break;
        default:
            return;
    }
    // Set before the event goes out, so that a CheckAllSelected run in answer to it already counts
    // this choice.
    SelectedDictionary[category] = true;
    Send(event);

    // The mark is only decoration and a way to cancel; without a template the choice still stands.
    if (!checking) return;
    GameObject* mark = Instantiate(checking, &btn.gameObject());
    if (!mark) return;
    mark->SetAsFirstSibling();
    CheckList[category] = mark;
    if (auto* markButton = mark->GetComponent<Button>()) {
        // Clicking the mark cancels the choice, which normally destroys the mark as well. The
        // second listener destroys it if it is still there, and holds a Ref so that it can tell
        // when the mark is gone.
        markButton->onClick.AddListener(*this, [this, category] { RemoveComponent(category); });
        markButton->onClick.AddListener(*mark, [this, self = Ref<GameObject>(mark)] {
            if (self && !self->IsPendingDestroy()) engine().Destroy(*self);
        });
    }
}

void CardMakerUI::RemoveComponent(Category category) {
    if (!SelectedDictionary.contains(category)) return;
    Card* preview = card.Get();
    // The event goes out before the flags change.
    switch (category) {
        case Category::Img:
            // The record keeps its image and name: the next choice overwrites them.
            if (preview && preview->cardImageMat) preview->cardImageMat->picture.clear();
            Send("CancleIllust");
            break;
        case Category::ImgMaterial:
            if (preview) {
                // Needs the id still in the record, so it runs before `imageMat` becomes 0.
                preview->RemoveEffectScript(cardData.imageMat);
                preview->ChangeCardImageMat(0);
            }
            cardData.imageMat = 0;
            Send("Cancle");
            break;
        case Category::Background:
            if (preview) preview->ChangeCardBackground(0);
            cardData.background = 0;
            Send("Cancle");
            break;
        case Category::CardFrame:
            // The record keeps its frame: the next choice overwrites it.
            if (preview && preview->frameSprite) preview->frameSprite->picture.clear();
            Send("Cancle");
            break;
        default:
            return;
    }
    // Code that ran during Send still saw the category as chosen. From here CheckAllSelected fails
    // until a new part is picked.
    SelectedDictionary[category] = false;
    DestroyCheckMark(category);
}

// Returns the screen to its starting state: empty record, illustration tab shown, other tabs
// locked, no choices or marks. It clears the flags directly instead of calling RemoveComponent, so
// no cancel events reach the state machine.
void CardMakerUI::ResetAllComponent() {
    // Read before the record is replaced, because removing the preview's effect script below needs
    // the old id.
    const int shownEffect = cardData.imageMat;
    // A fresh record: the one before may already be an owned card's.
    cardData = CardData{};
    InventoryButtons(0);
    for (size_t j = 1; j < ScrollButtons.size(); ++j) SetTabInteractable(j, false);
    // DestroyCheckMark changes CheckList, not the map being walked, so the loop stays valid.
    for (auto& [category, selected] : SelectedDictionary) {
        selected = false;
        DestroyCheckMark(category);
    }
    if (Card* preview = card.Get()) {
        if (preview->cardImageMat) preview->cardImageMat->picture.clear();
        preview->RemoveEffectScript(shownEffect);
        preview->ChangeCardImageMat(0);
        preview->ChangeCardBackground(0);
        if (preview->frameSprite) preview->frameSprite->picture.clear();
    }
}

void CardMakerUI::IllustChoosed() {
    // Unlocks every later tab first; the full-image case below then locks the background again, so
    // the order matters.
    for (size_t j = 1; j < ScrollButtons.size(); ++j) SetTabInteractable(j, true);
    if (!repository) return;
    const auto& list = repository->illustrations();
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const SpriteDataPtr& r) { return r->id == cardData.image; });
    // A full-image illustration covers the background: it counts as chosen, with no mark, and
    // the record keeps the background it has.
    if (it != list.end() && (*it)->isFullImage) {
        SetTabInteractable(kBackgroundTab, false);
        SelectedDictionary[Category::Background] = true;
    }
}

void CardMakerUI::CheckAllSelected() {
    // The test covers the categories that have an entry in the map and would pass on an empty one,
    // so a category that must be chosen needs its entry there, set to false.
    if (std::all_of(SelectedDictionary.begin(), SelectedDictionary.end(),
                    [](const auto& e) { return e.second; }))
        Send("SelectFinished");
}

}  // namespace cs
