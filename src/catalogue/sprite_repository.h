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
    void SetCatalogue(std::shared_ptr<const Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    const SpriteList& illustrations() const { return catalogue().illustrations; }
    const SpriteList& illustMats() const { return catalogue().illustMats; }
    const SpriteList& backgrounds() const { return catalogue().backgrounds; }
    const SpriteList& frames() const { return catalogue().frames; }
    const SpriteList& extraItems() const { return catalogue().extraItems; }
    const SkillList& skills() const { return catalogue().skills; }
    const std::vector<std::string>& skillIcons() const { return catalogue().skillIcons; }

    const std::string& getIllustrationByID(int id) const { return catalogue().getIllustrationByID(id); }
    const std::string& getMonsterName(int id) const { return catalogue().getMonsterName(id); }
    const std::shared_ptr<Material>& getIllustMatByID(int id) const {
        return catalogue().getIllustMatByID(id);
    }
    std::shared_ptr<const EffectSettings> getIllustMatEffectScript(int id) const {
        return catalogue().getIllustMatEffectScript(id);
    }
    const std::shared_ptr<Material>& getBackgroundByID(int id) const {
        return catalogue().getBackgroundByID(id);
    }
    const std::string& getFrameByID(int id) const { return catalogue().getFrameByID(id); }
    const std::shared_ptr<Material>& getFrameMatByID(int id) const { return catalogue().getFrameMatByID(id); }
    SpriteDataPtr getExtraItemByID(int id) const { return catalogue().getExtraItemByID(id); }
    SkillDataPtr getSkillByID(int id) const { return catalogue().getSkillByID(id); }
    const std::string& getSkillIcon(SpriteData::Element element) const {
        return catalogue().getSkillIcon(element);
    }

    int CalculateCardPrice(const CardData& data) const { return catalogue().CalculateCardPrice(data); }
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
