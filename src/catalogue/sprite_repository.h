#pragma once
// The game's catalogue as a persistent manager: every part, extra item and skill list with the lookups
// by id and the card price rule (all from Catalogue). Its lists are filled once at start-up from the
// content folder and never changed afterwards.
#include <memory>

#include "catalogue/catalogue.h"
#include "frame/singleton.h"

namespace cs {

class SpriteRepository : public SingletonPersistent<SpriteRepository>, public Catalogue {
  public:
    // Takes the lists of the catalogue installed in the current engine, if any, so that a repository
    // placed in a scene or made by Instance() is complete before any other component can ask it.
    SpriteRepository();

    // Replaces the lists with those of `catalogue` (the records are shared, not copied).
    void SetCatalogue(const Catalogue& catalogue);
};

// The asset name under which the loaded catalogue is installed.
inline constexpr const char* kCatalogueAsset = "catalogue";

// Installs the catalogue read at start-up in the engine, and fills an existing repository with it.
void InstallCatalogue(Engine& engine, const Catalogue& catalogue);

}  // namespace cs
