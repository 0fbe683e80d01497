#include "trading/trade_card_pools.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"

namespace cs {

const EnemyCardPoolDatas* TradeCardPools::ForLevel(int level) const {
    const EnemyCardPoolDatas* below = nullptr;
    const EnemyCardPoolDatas* lowest = nullptr;
    for (const EnemyCardPoolDatas& p : pools) {
        if (p.pool == level) return &p;
        if (p.pool < level && (!below || p.pool > below->pool)) below = &p;
        if (!lowest || p.pool < lowest->pool) lowest = &p;
    }
    return below ? below : lowest;
}

namespace {

struct Reader {
    const Catalogue& catalogue;
    const std::string& file;
    LoadReport& report;

    void Problem(const std::string& where, const std::string& reason) {
        report.Add(file, where, "trade-pool", reason);
    }

    SpriteDataPtr Part(const Json& j, SpriteData::Category category, const std::string& where) {
        if (!j.is_number_integer()) {
            Problem(where, "expected a part id, found " + j.dump());
            return nullptr;
        }
        SpriteDataPtr part = catalogue.Find(category, j.get<int>());
        if (!part)
            Problem(where,
                    "no " + std::string(CategoryName(category)) + " with id " + std::to_string(j.get<int>()));
        return part;
    }
    void List(const Json& entry, const char* key, SpriteData::Category category, SpriteList& out,
              const std::string& where) {
        if (!entry.contains(key)) return;  // a missing list draws part id 0
        const Json& list = entry[key];
        if (!list.is_array()) return Problem(where + "." + key, "expected a list of part ids");
        for (size_t i = 0; i < list.size(); ++i)
            if (SpriteDataPtr p = Part(list[i], category, where + "." + key + "[" + std::to_string(i) + "]"))
                out.push_back(std::move(p));
    }
    void Template(const Json& entry, const std::string& where, EnemyCardData& out) {
        if (!entry.is_object() || !entry.contains("image"))
            return Problem(where, "a template needs an \"image\"");
        out.image = Part(entry["image"], SpriteData::Category::Img, where + ".image");
        if (out.image) {
            auto monster = catalogue.FindMonster(out.image->id);
            if (!monster || monster->skills.size() < 2)
                Problem(where + ".image",
                        "illustration " + std::to_string(out.image->id) +
                            " must be a monster with at least two skills (the card draws two)");
        }
        List(entry, "imageMatList", SpriteData::Category::ImgMaterial, out.imageMatList, where);
        List(entry, "backgroundList", SpriteData::Category::Background, out.backgroundList, where);
        List(entry, "frameList", SpriteData::Category::CardFrame, out.frameList, where);
    }
};

}  // namespace

std::shared_ptr<TradeCardPools> TradeCardPools::FromJson(const std::string& name, const Json& doc,
                                                         const Catalogue& catalogue, const std::string& file,
                                                         LoadReport& report) {
    const size_t before = report.size();
    auto out = std::make_shared<TradeCardPools>();
    out->name = name;
    Reader r{catalogue, file, report};
    if (!doc.is_object() || !doc.contains("pools") || !doc["pools"].is_array()) {
        r.Problem("", "expected an object with a list \"pools\"");
        return nullptr;
    }
    std::set<int> levels;
    const Json& pools = doc["pools"];
    for (size_t i = 0; i < pools.size(); ++i) {
        const std::string where = "pools[" + std::to_string(i) + "]";
        const Json& p = pools[i];
        if (!p.is_object() || !p.contains("pool") || !p["pool"].is_number_integer()) {
            r.Problem(where, "an entry needs its integer \"pool\" level");
            continue;
        }
        EnemyCardPoolDatas entry;
        entry.pool = p["pool"].get<int>();
        if (!levels.insert(entry.pool).second)
            r.Problem(where, "pool level " + std::to_string(entry.pool) +
                                 " is listed twice (only the first is used)");
        if (!p.contains("datas") || !p["datas"].is_array() || p["datas"].empty())
            r.Problem(where, "pool level " + std::to_string(entry.pool) +
                                 " needs at least one template in \"datas\"");
        else
            for (size_t k = 0; k < p["datas"].size(); ++k) {
                EnemyCardData data;
                data.poolLevel = entry.pool;
                r.Template(p["datas"][k], where + ".datas[" + std::to_string(k) + "]", data);
                entry.datas.push_back(std::move(data));
            }
        out->pools.push_back(std::move(entry));
    }
    if (!levels.count(1))
        r.Problem("", "there is no pool for level 1, the level every new player starts at");
    else
        for (int level = 1; level < *levels.rbegin(); ++level)
            if (!levels.count(level))
                Log::Warning(file + ": no pool for level " + std::to_string(level) +
                             "; that level uses level " + std::to_string(out->ForLevel(level)->pool) + "'s");
    return report.size() == before ? out : nullptr;
}

LoadReport ValidateTradePools(const std::filesystem::path& contentDir, const Catalogue& catalogue) {
    LoadReport out;
    std::error_code ec;
    const std::filesystem::path dir = contentDir / kTradePoolFolder;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string file = std::string(kTradePoolFolder) + "/" + path.filename().string();
        std::optional<Json> doc = LoadContentJson(contentDir, file, out);
        if (doc) TradeCardPools::FromJson(path.stem().string(), *doc, catalogue, file, out);
    }
    return out;
}

}  // namespace cs
