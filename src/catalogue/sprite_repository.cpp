#include "catalogue/sprite_repository.h"

namespace cs {

SpriteRepository::SpriteRepository() {
    if (Engine* e = Engine::Current())
        if (auto installed = e->assets().Find<Catalogue>(kCatalogueAsset)) SetCatalogue(*installed);
}

void SpriteRepository::SetCatalogue(const Catalogue& catalogue) {
    static_cast<Catalogue&>(*this) = catalogue;
}

void InstallCatalogue(Engine& engine, const Catalogue& catalogue) {
    engine.assets().Add<Catalogue>(kCatalogueAsset, std::make_shared<Catalogue>(catalogue));
    for (SpriteRepository* r : engine.FindObjectsOfType<SpriteRepository>(true)) r->SetCatalogue(catalogue);
}

}  // namespace cs
