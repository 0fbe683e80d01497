#pragma once
// The game's catalogue as a persistent manager: the lists of every part, extra item and skill, the
// lookups by id and the card price rule. It holds no lists of its own: it reads the one catalogue
// loaded at start-up, which the host installs in the engine, and that never changes afterwards.
#include <memory>

#include "catalogue/catalogue.h"
#include "frame/singleton.h"

namespace cs {

class SpriteRepository : public SingletonPersistent<SpriteRepository> {
  public:
    // Takes the catalogue installed in the current engine, if any, so that a repository placed in a
    // scene or made by Instance() is complete before any other component can ask it.
    SpriteRepository();

    // The installed catalogue; an empty one until a catalogue is installed.
    const Catalogue& catalogue() const;
    // Points this repository at `catalogue` (InstallCatalogue does it for every repository).
    void SetCatalogue(std::shared_ptr<const Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    // The illustrations (Img), in the order of their file; each a MonsterData.
    const SpriteList& illustrations() const { return catalogue().illustrations; }
    // The effects (ImgMaterial), with the plain effect 0.
    const SpriteList& illustMats() const { return catalogue().illustMats; }
    // The backgrounds, with the plain background 0.
    const SpriteList& backgrounds() const { return catalogue().backgrounds; }
    // The frames (CardFrame).
    const SpriteList& frames() const { return catalogue().frames; }
    // The extra items.
    const SpriteList& extraItems() const { return catalogue().extraItems; }
    // Every skill an illustration's monster can draw.
    const SkillList& skills() const { return catalogue().skills; }
    // One skill icon per element, at the element's value.
    const std::vector<std::string>& skillIcons() const { return catalogue().skillIcons; }

    // The illustration's picture; empty when the id is not listed.
    const std::string& getIllustrationByID(int id) const { return catalogue().getIllustrationByID(id); }
    // The illustration's monster name; empty when the id is not listed or is no monster.
    const std::string& getMonsterName(int id) const { return catalogue().getMonsterName(id); }
    // The effect's material; null when the id is not listed.
    const std::shared_ptr<Material>& getIllustMatByID(int id) const {
        return catalogue().getIllustMatByID(id);
    }
    // How the effect's material is animated; null when not listed or static.
    std::shared_ptr<const EffectSettings> getIllustMatEffectScript(int id) const {
        return catalogue().getIllustMatEffectScript(id);
    }
    // The background's material; null when the id is not listed.
    const std::shared_ptr<Material>& getBackgroundByID(int id) const {
        return catalogue().getBackgroundByID(id);
    }
    // The frame's picture; empty when the id is not listed.
    const std::string& getFrameByID(int id) const { return catalogue().getFrameByID(id); }
    // The frame's material; null: the frame keeps its own.
    const std::shared_ptr<Material>& getFrameMatByID(int id) const { return catalogue().getFrameMatByID(id); }
    // The extra item's record; null when not listed.
    SpriteDataPtr getExtraItemByID(int id) const { return catalogue().getExtraItemByID(id); }
    // The skill's record; null when not listed.
    SkillDataPtr getSkillByID(int id) const { return catalogue().getSkillByID(id); }
    // The icon of a skill's element (Normal and unknown values give icon 0).
    const std::string& getSkillIcon(SpriteData::Element element) const {
        return catalogue().getSkillIcon(element);
    }

    // The base price of the card's parts, without skill bonuses (pricing.h).
    int CalculateCardPrice(const CardData& data) const { return catalogue().CalculateCardPrice(data); }
    // One multiplication step of the price (pricing.h's MagValue).
    static int MagValue(int pre_price, const SpriteData& imgData, const SpriteData& targetData) {
        return Catalogue::MagValue(pre_price, imgData, targetData);
    }

  private:
    std::shared_ptr<const Catalogue> catalogue_;
};

// The asset name under which the loaded catalogue is installed.
inline constexpr const char* kCatalogueAsset = "catalogue";

// Installs the catalogue read at start-up in the engine (shared, never copied) and points every
// existing repository at it.
void InstallCatalogue(Engine& engine, std::shared_ptr<const Catalogue> catalogue);
// The same for a catalogue just loaded: it moves into the engine.
void InstallCatalogue(Engine& engine, Catalogue&& catalogue);
// The catalogue installed in the engine; null when none is.
std::shared_ptr<const Catalogue> InstalledCatalogue(Engine& engine);

}  // namespace cs
