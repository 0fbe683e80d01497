#pragma once
// A card as an object in the world: its body drawn with the background material, the illustration
// with the effect material, the frame picture, and the text block. Redraws itself from cardData
// every time it is enabled. A card that is seen from behind (the scam card turned over at the
// table) names a second view on its back, which shows the same card.
#include <optional>
#include <string>

#include "catalogue/card_data.h"
#include "platform/core/component.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/picture_renderer.h"

namespace cs {

class CardText;

class Card : public Component {
  public:
    Ref<MeshRenderer> cardBackgroundMat;
    Ref<PictureRenderer> cardImageMat;
    Ref<PictureRenderer> frameSprite;
    std::optional<CardData> cardData;  // set by whoever owns the card before it is shown
    Ref<GameObject> cardTexts;         // holds the CardText
    Ref<GameObject> backFace;          // optional: a Card view on the reverse, redrawn with this one

    // The illustration's picture on the card; empty while the card has none.
    std::string CardIllustration() const;
    // Shows `picture` as the illustration (an unchanged picture is left alone).
    void SetCardIllustration(const std::string& picture);

    // Redraws every part and the texts from cardData (skill lines as they were), and the back face with it;
    // nothing without cardData.
    void UpdateCard();
    // Shows illustration `id`.
    void ChangeCardImage(int id);
    // Puts effect `id`'s material on the illustration, with its animation when the effect has one.
    void ChangeCardImageMat(int id);
    // Removes the animation that effect `id` put on the illustration (static effects have none).
    void RemoveEffectScript(int id);
    // Shows background `id` (its material alone draws it).
    void ChangeCardBackground(int id);
    // Shows frame `id`'s picture, and its material when it has one.
    void ChangeCardFrame(int id);
    // Refills the texts and shows the first skill line (i = 0) or both.
    void TurnOnSkill(int i);

    // The texts' component on cardTexts; null when unwired.
    CardText* Texts() const;

  protected:
    void OnEnable() override { UpdateCard(); }
};

}  // namespace cs
