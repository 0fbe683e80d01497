#include "catalogue/content_validator.h"

#include "ads/ad_configuration.h"
#include "catalogue/content_loader.h"

namespace cs {

ValidationReport ValidateContent(const std::filesystem::path& contentDir, const ValidationOptions& options) {
    ValidationReport report = LoadCatalogue(contentDir, options).report;
    report.Merge(LoadAdsContent(contentDir).report);
    return report;
}

}  // namespace cs
