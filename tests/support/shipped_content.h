#pragma once
// The shipped catalogue, loaded once per test program: tests that draw real cards or screens read it.
#include <memory>

#include "catalogue/content_loader.h"

namespace cs::testing {

inline const CatalogueLoad& ShippedLoad() {
    static const CatalogueLoad* load =
        new CatalogueLoad(LoadCatalogue(CS_CONTENT_DIR));  // never freed: outlives every test
    return *load;
}

inline const Catalogue& ShippedCatalogue() {
    return ShippedLoad().catalogue;
}

// The same catalogue for InstallCatalogue: shared, not copied (it outlives every engine, so the
// pointer owns nothing).
inline std::shared_ptr<const Catalogue> SharedShippedCatalogue() {
    return std::shared_ptr<const Catalogue>(std::shared_ptr<const Catalogue>(), &ShippedCatalogue());
}

}  // namespace cs::testing
