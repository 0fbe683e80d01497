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

    std::string CardIllustration() const;
    void SetCardIllustration(const std::string& picture);

    void UpdateCard();
    void ChangeCardImage(int id);
    void ChangeCardImageMat(int id);
    void RemoveEffectScript(int id);
    void ChangeCardBackground(int id);
    void ChangeCardFrame(int id);
    void TurnOnSkill(int i);

    CardText* Texts() const;

  protected:
    void OnEnable() override { UpdateCard(); }
};

}  // namespace cs
