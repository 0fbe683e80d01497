#pragma once
// A dealt part's cell shows its rarity band: a glow in the band's colour and the band's name on
// a tag. Common parts show neither. The colours and words are the template's.
#include <glm/glm.hpp>
#include <string>

#include "packs/rarity.h"
#include "platform/core/component.h"

namespace cs {

class Image;
class Text;

class RarityLook : public Component {
  public:
    Ref<Image> glow;
    Ref<GameObject> badge;  // holds the tag
    Ref<Text> tag;
    glm::vec4 rareColor{0.35f, 0.7f, 1.f, 1.f};
    glm::vec4 veryRareColor{1.f, 0.45f, 0.95f, 1.f};
    std::string rareText = "Rare";
    std::string veryRareText = "Very rare";

    // Shows the glow and the tag in the band's colour and text; common shows neither.
    void Show(RarityBand band);
    // The band last shown.
    RarityBand shown() const { return shown_; }

  private:
    RarityBand shown_ = RarityBand::Common;
};

}  // namespace cs
