#pragma once
// The interface cell that shows one thing in a list: a card part, an extra item, or a whole card
// with its texts. Draws only from the catalogue; the screen writes the quantity label itself.
#include <memory>
#include <string>

#include "catalogue/card_data.h"
#include "catalogue/effect_settings.h"
#include "catalogue/sprite_data.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace cs {

class InventoryPrefab : public Component {
  public:
    Ref<Image> cardBackground;
    Ref<Image> mainImage;
    Ref<Image> cardFrame;
    Ref<Text> quantity;
    Ref<Text> partName;         // the part's name; hidden for a whole card, whose texts name it
    Ref<GameObject> cardTexts;  // holds the CardTextUI
    std::string baseCardImage;  // neutral card picture that carries an effect shown on its own

    // Shows illustration `id` and its name.
    void SetupForMainImage(int id);
    // Shows effect `id` on the neutral card picture, animated when the effect is, with its name.
    void SetupForMainImageMat(int id);
    // Shows background `id` and its name.
    void SetupForBackground(int id);
    // Shows frame `id` and its name.
    void SetupForCardFrame(int id);
    // Shows extra item `id` (no background) and its name.
    void SetupForExtraItem(int id);
    // Shows a whole card: its four parts and its texts, no part name.
    void SetupComplete(const CardData& card);
    // Shows a part of any category by its record.
    void SetupForItem(const SpriteData& data);
    // Back to the template's look, before the cell shows another thing (a list reuses its cells).
    void ShowTemplateLook();

  protected:
    // An animated effect removes itself when its object is disabled (a list tab being hidden, say);
    // showing the cell again attaches it afresh, as a card does when it is shown again.
    void OnEnable() override;

  private:
    struct Look {
        std::string picture;
        std::shared_ptr<Material> material;
        glm::vec4 color{1.f};
    };
    static void Remember(const Ref<Image>& image, Look& look);
    static void Restore(const Ref<Image>& image, const Look& look);
    void AttachEffect();
    void ShowName(SpriteData::Category category, int id);
    std::shared_ptr<const EffectSettings> shownEffect_;  // of the last effect set up, none when static
    bool remembered_ = false;
    Look background_, main_, frame_;
    std::string partNameText_;
    bool partNameActive_ = false, cardTextsActive_ = false;
};

}  // namespace cs
