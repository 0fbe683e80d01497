#include "catalogue/content_validator.h"

#include "catalogue/content_loader.h"

namespace cs {

LoadReport ValidateContent(const std::filesystem::path& contentDir, const ValidationOptions& options) {
    return LoadCatalogue(contentDir, options).report;
}

}  // namespace cs
