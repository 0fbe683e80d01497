/*
 * Shares one catalogue between the engine's asset registry and the repositories. Installing puts
 * it in the registry, where repositories built later pick it up, and hands it to those that
 * already exist, so either order of creation ends with the same object.
 */
#include "catalogue/sprite_repository.h"

namespace cs {

SpriteRepository::SpriteRepository() {
    if (Engine* e = Engine::Current()) catalogue_ = InstalledCatalogue(*e);
}

const Catalogue& SpriteRepository::catalogue() const {
    // Static because the accessors hand out references into it, which must outlive this call.
    static const Catalogue kEmpty;
    return catalogue_ ? *catalogue_ : kEmpty;
}

void InstallCatalogue(Engine& engine, std::shared_ptr<const Catalogue> catalogue) {
    // The registry holds assets as mutable; the catalogue is only ever handed out as const.
    engine.assets().Add<Catalogue>(kCatalogueAsset, std::const_pointer_cast<Catalogue>(catalogue));
    for (SpriteRepository* r : engine.FindObjectsOfType<SpriteRepository>(true)) r->SetCatalogue(catalogue);
}

void InstallCatalogue(Engine& engine, Catalogue&& catalogue) {
    InstallCatalogue(engine, std::make_shared<const Catalogue>(std::move(catalogue)));
}

std::shared_ptr<const Catalogue> InstalledCatalogue(Engine& engine) {
    return engine.assets().Find<Catalogue>(kCatalogueAsset);
}

}  // namespace cs
