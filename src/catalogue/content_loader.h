#pragma once
// Reads the catalogue folder (content/catalogue/*.json, read as platform/data/json.h says) into a
// Catalogue, resolving every reference by category and id once, and checks the content's rules on the way.
//
// Files, relative to the content folder:
//   catalogue/materials.json      [{name, shader, floats{}, colors{}, textures{}}]
//   catalogue/skills.json         [{id, element, skillName, power, threshold, mag, probability}]
//   catalogue/skill_icons.json    {"Normal": picture, ..., "Mystic": picture}
//   catalogue/illustrations.json  [{id, monsterName, sprite, skills[], elements[], value, isFullImage}]
//   catalogue/effects.json        [{id, material, effect{EffectSettings}, elements[], value, mag, bonusMag}]
//   catalogue/backgrounds.json    [{id, material, elements[], value, mag, bonusMag}]
//   catalogue/frames.json         [{id, sprite, material, elements[], value, mag, bonusMag}]
//   catalogue/extra_items.json    [{id, sprite, value, bundle{item, count}}]
//   catalogue/recipes.json        [{result{category, id}, ingredients[{category, id, count}]}]
// Any part record may carry "usage" [{category, id}] to fix the order of its usage list; otherwise the
// list is derived from the recipes, in recipe order. Every record may carry a "note" for authors.
#include <filesystem>

#include "catalogue/catalogue.h"
#include "platform/data/load_report.h"
#include "platform/data/record_schema.h"

namespace cs {

struct ValidationOptions {
    // Also require every picture file named by a record to exist under the content folder.
    bool requirePictureFiles = false;
};

struct CatalogueLoad {
    Catalogue catalogue;  // everything that could be read, even when the report has violations
    LoadReport report;  // one problem per violation (file, record, rule, message); empty when all rules hold
};

// Reads every catalogue file under `contentDir`; each record that breaks a rule is one problem of the report.
CatalogueLoad LoadCatalogue(const std::filesystem::path& contentDir, const ValidationOptions& options = {});

// The field tables of the catalogue files, for the content field reference.
std::vector<const RecordSchema*> CatalogueRecords();

}  // namespace cs
