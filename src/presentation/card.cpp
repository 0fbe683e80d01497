/*
 * Draws a card by turning the ids in its data into pictures and materials from the sprite
 * repository and putting them on the wired renderers. A full redraw sets the illustration,
 * background and frame, then the texts, then repeats itself on the back view. Parts that are not
 * wired are skipped, so a card may have only some of them.
 */
#include "presentation/card.h"

#include "catalogue/sprite_repository.h"
#include "platform/core/engine.h"
#include "presentation/card_text.h"
#include "presentation/image_effect.h"

namespace cs {

namespace {
SpriteRepository& Repo() {
    return *SpriteRepository::Instance();
}
}  // namespace

std::string Card::CardIllustration() const {
    return cardImageMat ? cardImageMat->picture : std::string();
}

void Card::SetCardIllustration(const std::string& picture) {
    if (cardImageMat && cardImageMat->picture != picture) cardImageMat->picture = picture;
}

CardText* Card::Texts() const {
    return cardTexts ? cardTexts->GetComponent<CardText>() : nullptr;
}

void Card::UpdateCard() {
    if (!cardData) return;
    ChangeCardImage(cardData->image);
    ChangeCardImageMat(cardData->imageMat);
    ChangeCardBackground(cardData->background);
    ChangeCardFrame(cardData->frame);
    if (cardTexts) {
        cardTexts->SetActive(true);
        if (CardText* texts = Texts()) texts->SettingTexts(*cardData);
    }
    Card* back = backFace ? backFace->GetComponent<Card>() : nullptr;
    // A card naming itself as its back would otherwise redraw itself without end.
    if (back && back != this) {
        back->cardData = cardData;
        back->UpdateCard();
    }
}

void Card::ChangeCardImage(int id) {
    SetCardIllustration(Repo().getIllustrationByID(id));
}

void Card::ChangeCardImageMat(int id) {
    if (!cardImageMat) return;
    cardImageMat->material = Repo().getIllustMatByID(id);
    if (auto settings = Repo().getIllustMatEffectScript(id)) {
        GameObject& go = cardImageMat->gameObject();
        ImageEffect* effect = FindLiveImageEffect(go);
        // A live effect is reused with the new settings, so changing effects does not stack
        // components on the illustration.
        if (!effect) effect = &go.AddComponent<ImageEffect>();
        effect->Initialize(std::move(settings));
    }
}

void Card::RemoveEffectScript(int id) {
    // The id only tells whether that effect is animated; for a static one nothing is removed.
    if (!cardImageMat || !Repo().getIllustMatEffectScript(id)) return;
    if (ImageEffect* effect = FindLiveImageEffect(cardImageMat->gameObject())) engine().Destroy(effect);
}

void Card::ChangeCardBackground(int id) {
    if (cardBackgroundMat) cardBackgroundMat->material = Repo().getBackgroundByID(id);
}

void Card::ChangeCardFrame(int id) {
    if (!frameSprite) return;
    frameSprite->picture = Repo().getFrameByID(id);
    // A frame without a material leaves the renderer's current one in place.
    if (const auto& mat = Repo().getFrameMatByID(id)) frameSprite->material = mat;
}

void Card::TurnOnSkill(int i) {
    CardText* texts = Texts();
    if (!texts) return;
    if (cardData) texts->SettingTexts(*cardData);
    // Any value but 0 shows all the lines, so 1 and 2 act alike.
    if (i != 0)
        texts->TurnOnAllSkill();
    else
        texts->TurnOnFirstSkill();
}

}  // namespace cs
