/*
 * Checks a loaded catalogue against what the card maker needs and joins the result to the loader's
 * own report. ValidateContent loads first; if that report has problems it is returned as it
 * stands, otherwise ValidateForCardMaker runs on the same catalogue and its findings are merged
 * in.
 */
#include "catalogue/content_validator.h"

#include <fmt/format.h>

#include "catalogue/catalogue.h"
#include "catalogue/content_loader.h"

namespace cs {

LoadReport ValidateForCardMaker(const Catalogue& catalogue) {
    LoadReport report;
    using C = SpriteData::Category;
    if (!catalogue.FindRecord(C::ImgMaterial, 0))
        report.Add("catalogue/effects.json", "", "maker-plain-record",
                   "no effect with id 0: the card maker falls back to it when an effect is cancelled");
    if (!catalogue.FindRecord(C::Background, 0))
        report.Add("catalogue/backgrounds.json", "", "maker-plain-record",
                   "no background with id 0: the card maker falls back to it, and full-image cards keep it");
    for (size_t i = 0; i < catalogue.illustrations.size(); ++i) {
        const SpriteDataPtr& record = catalogue.illustrations[i];
        if (!record) continue;
        // The label pairs the position in the list with the id, so records sharing an id can still
        // be told apart: the third record with id 7 reads "[2] id 7".
        const std::string label = fmt::format("[{}] id {}", i, record->id);
        const auto* monster = dynamic_cast<const MonsterData*>(record.get());
        // Skills are read through MonsterData, so a record of another type gets this one problem
        // and no skill checks.
        if (!monster) {
            report.Add("catalogue/illustrations.json", label, "maker-monster",
                       "the illustration is not a monster record: the card maker draws its skills from one");
            continue;
        }
        // Null is tested before skill->id is read, both in the condition and in the message. Each
        // bad entry adds its own problem, so a monster can be reported several times.
        for (const SkillDataPtr& skill : monster->skills)
            if (!skill || !catalogue.getSkillByID(skill->id))
                report.Add("catalogue/illustrations.json", label, "maker-skill",
                           skill ? fmt::format("skill {} is not in the skill list", skill->id)
                                 : std::string("a listed skill does not exist"));
    }
    return report;
}

LoadReport ValidateContent(const std::filesystem::path& contentDir, const ValidationOptions& options) {
    CatalogueLoad load = LoadCatalogue(contentDir, options);
    // The loader reports broken files record by record; the maker's needs are checked on a clean load
    // so that one fault is not reported twice.
    if (load.report.ok()) load.report.Merge(ValidateForCardMaker(load.catalogue));
    return load.report;
}

}  // namespace cs
