/*
 * Fills one list cell from the catalogue, either with a single part or with a whole card.
 * ShowTemplateLook stores the cell's original look on its first call and restores it on later
 * ones; the setup methods then overwrite only what their part needs. Animated effects live as
 * separate components on the main image, and shownEffect_ keeps their settings so that OnEnable
 * can attach a new one after the old has removed itself.
 */
#include "presentation/inventory_prefab.h"

#include "catalogue/sprite_repository.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "presentation/card_text_ui.h"
#include "presentation/image_effect.h"

namespace cs {

namespace {
// The repository must exist before a cell is set up.
SpriteRepository& PrefabSprites() {
    return *SpriteRepository::Instance();
}
void Show(const Ref<Image>& image) {
    if (image) image->gameObject().SetActive(true);
}
}  // namespace

void InventoryPrefab::Remember(const Ref<Image>& image, Look& look) {
    if (!image) return;
    look = {image->picture, image->material, image->color};
}

void InventoryPrefab::Restore(const Ref<Image>& image, const Look& look) {
    if (!image) return;
    image->picture = look.picture;
    image->material = look.material;
    image->color = look.color;
    // Shown or hidden stays: each setup shows its images, and hiding one would end its effect.
}

// The first call only records, so it has to come before the first setup of the cell; otherwise a
// part's look would be stored as the template's.
void InventoryPrefab::ShowTemplateLook() {
    if (!remembered_) {
        // The first call sees the cell as its template made it.
        remembered_ = true;
        Remember(cardBackground, background_);
        Remember(mainImage, main_);
        Remember(cardFrame, frame_);
        if (partName) {
            partNameText_ = partName->text;
            partNameActive_ = partName->gameObject().activeSelf();
        }
        if (cardTexts) cardTextsActive_ = cardTexts->activeSelf();
        return;
    }
    Restore(cardBackground, background_);
    Restore(mainImage, main_);
    Restore(cardFrame, frame_);
    if (partName) {
        partName->SetText(partNameText_);
        // SetActive is called only when the label's state differs from the template's.
        if (partName->gameObject().activeSelf() != partNameActive_)
            partName->gameObject().SetActive(partNameActive_);
    }
    if (cardTexts && cardTexts->activeSelf() != cardTextsActive_) cardTexts->SetActive(cardTextsActive_);
}

void InventoryPrefab::ShowName(SpriteData::Category category, int id) {
    Text* label = partName.Get();
    if (!label) return;
    const SpriteData* part = PrefabSprites().catalogue().FindRecord(category, id);
    label->SetText(part ? part->name : std::string());
    // An unknown id or an unnamed part hides the label instead of leaving an empty one on screen.
    label->gameObject().SetActive(part && !part->name.empty());
}

void InventoryPrefab::SetupForMainImage(int id) {
    ShowName(SpriteData::Category::Img, id);
    if (!mainImage) return;
    // Only the picture changes here; the material stays, which lets SetupComplete lay an effect
    // over the illustration.
    mainImage->picture = PrefabSprites().getIllustrationByID(id);
    Show(mainImage);
}

void InventoryPrefab::SetupForMainImageMat(int id) {
    ShowName(SpriteData::Category::ImgMaterial, id);
    if (!mainImage) return;
    mainImage->picture = baseCardImage;
    // The material has to be in place before AttachEffect, because the effect copies the one the
    // image draws with at that moment.
    mainImage->material = PrefabSprites().getIllustMatByID(id);
    shownEffect_ = PrefabSprites().getIllustMatEffectScript(id);
    if (shownEffect_)
        AttachEffect();
    else if (ImageEffect* stale = FindLiveImageEffect(mainImage->gameObject()))
        engine().Destroy(stale);  // the effect of what the cell showed before
    Show(mainImage);
}

void InventoryPrefab::AttachEffect() {
    GameObject& go = mainImage->gameObject();
    ImageEffect* effect = FindLiveImageEffect(go);
    // A live effect is reused with the new settings, so two effects never end up animating the
    // same image from here.
    if (!effect) effect = &go.AddComponent<ImageEffect>();
    effect->Initialize(shownEffect_);
}

void InventoryPrefab::OnEnable() {
    // On a cell that has shown no animated effect, shownEffect_ is null and nothing happens. The
    // search skips an effect that is pending destruction, so a quick hide and show still gets a
    // new one.
    if (shownEffect_ && mainImage && !FindLiveImageEffect(mainImage->gameObject())) AttachEffect();
}

void InventoryPrefab::SetupForBackground(int id) {
    ShowName(SpriteData::Category::Background, id);
    if (!cardBackground) return;
    // The material alone draws the background.
    cardBackground->material = PrefabSprites().getBackgroundByID(id);
    cardBackground->picture.clear();
}

void InventoryPrefab::SetupForCardFrame(int id) {
    ShowName(SpriteData::Category::CardFrame, id);
    if (!cardFrame) return;
    cardFrame->picture = PrefabSprites().getFrameByID(id);
    // A frame without a material of its own keeps the one the image already has.
    if (const auto& mat = PrefabSprites().getFrameMatByID(id)) cardFrame->material = mat;
    Show(cardFrame);
}

void InventoryPrefab::SetupForExtraItem(int id) {
    ShowName(SpriteData::Category::ExtraItem, id);
    // The background object stays active; ShowTemplateLook brings its alpha back with the rest of
    // the colour.
    if (cardBackground) cardBackground->color.a = 0.f;  // hidden by transparency only
    if (!mainImage) return;
    SpriteDataPtr item = PrefabSprites().getExtraItemByID(id);
    // The name label and the background have already changed at this point; the main image keeps
    // its earlier picture.
    if (!item) {
        Log::Error("Inventory cell: extra item " + std::to_string(id) + " is not in the catalogue");
        return;
    }
    mainImage->picture = item->sprite;
    Show(mainImage);
}

void InventoryPrefab::SetupComplete(const CardData& card) {
    ShowTemplateLook();
    // The effect goes first because its setup writes baseCardImage, which would otherwise replace
    // the illustration.
    SetupForMainImageMat(card.imageMat);
    SetupForMainImage(card.image);  // the illustration takes the neutral picture's place under the effect
    SetupForBackground(card.background);
    SetupForCardFrame(card.frame);
    // Each of the four setups above may have shown its part's name, so the label is hidden only
    // after the last of them.
    if (partName) partName->gameObject().SetActive(false);
    if (cardTexts) {
        cardTexts->SetActive(true);
        if (CardTextUI* texts = cardTexts->GetComponent<CardTextUI>()) texts->SettingTexts(card);
    }
}

void InventoryPrefab::SetupForItem(const SpriteData& data) {
    // Unlike SetupComplete, this does not restore the template's look, so a caller reusing a cell
    // calls ShowTemplateLook first. Otherwise a background of zero alpha left by an extra item
    // would still be invisible for the next part.
    switch (data.category) {
        case SpriteData::Category::Img:
            SetupForMainImage(data.id);
            break;
        case SpriteData::Category::ImgMaterial:
            SetupForMainImageMat(data.id);
            break;
        case SpriteData::Category::Background:
            SetupForBackground(data.id);
            break;
        case SpriteData::Category::CardFrame:
            SetupForCardFrame(data.id);
            break;
        case SpriteData::Category::ExtraItem:
            SetupForExtraItem(data.id);
            break;
    }
}

}  // namespace cs
