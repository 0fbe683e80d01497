#pragma once
// The opponent's and the scam card's templates, grouped by pool level: a content file
// content/trading/<name>.json that scenes refer to by name. Its ids are resolved against the
// installed catalogue once, when the file is first used.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/enemy_card_data.h"
#include "platform/data/json.h"
#include "platform/data/load_report.h"
#include "platform/data/record_schema.h"

namespace cs {

struct TradeCardPools {
    std::string name;
    std::vector<EnemyCardPoolDatas> pools;  // file order

    // The entry of that level; a level without one uses the highest level below it (the lowest
    // level for one below every entry). Null only when there is no entry at all.
    const EnemyCardPoolDatas* ForLevel(int level) const;

    // Refuses (in `report`) unknown ids, empty pools, illustrations that are not monsters with at
    // least two skills, and a file without level 1; warns (in the log) about missing levels.
    static std::shared_ptr<TradeCardPools> FromJson(const std::string& name, const Json& doc,
                                                    const Catalogue& catalogue, const std::string& file,
                                                    LoadReport& report);
};

// Content folder of the pool files.
inline constexpr const char* kTradePoolFolder = "trading";

// Every pool file of the content folder checked against the catalogue, one issue per problem
// (for validate-content and the start-up check).
LoadReport ValidateTradePools(const std::filesystem::path& contentDir, const Catalogue& catalogue);

// The field tables of the pool files, for the content field reference.
std::vector<const RecordSchema*> TradePoolRecords();

}  // namespace cs
