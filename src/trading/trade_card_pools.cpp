/*
 * Reads a pool file into templates that hold catalogue records instead of ids. The record tables
 * first check the JSON's shape and fill plain Doc structs; Resolver then looks up each id, and
 * FromJson assembles the levels and hands back a result only if it added nothing to the report.
 * Problems are collected rather than stopping at the first, so one pass shows an author as many as
 * it can find. At play time ForLevel picks the entry for a level.
 */
#include "trading/trade_card_pools.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/log.h"
#include "platform/data/record_table.h"

namespace cs {

// One pass finds the exact level, the closest one below and the lowest overall. With entries 1, 3
// and 5, level 4 gives 3 and level 0 gives 1. If a level is listed twice the first entry wins. The
// pointer leads into `pools` and is good only while that vector is unchanged.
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

// A pool file as written: part ids, resolved against the catalogue once read.
struct TemplateDoc {
    int image = 0;
    std::vector<int> imageMatList, backgroundList, frameList;
};
struct PoolDoc {
    int pool = 0;
    std::vector<TemplateDoc> datas;
};
struct PoolsDoc {
    std::vector<PoolDoc> pools;
};

// Built on first use and kept for the program's life, so PoolTable can nest it and
// TradePoolRecords can hand out pointers to its schema.
const RecordTable<TemplateDoc>& TemplateTable() {
    static const RecordTable<TemplateDoc> t = [] {
        RecordTable<TemplateDoc> t("trade card template",
                                   "An element of a pool's `datas`: the parts an opponent's (or a scam) card "
                                   "is drawn from. One entry of each list is drawn uniformly; a missing or "
                                   "empty list gives id 0.");
        t.Field("image", &TemplateDoc::image)
            .Required()
            .Doc("illustration id: a monster with at least two skills (the card draws two)");
        t.Field("imageMatList", &TemplateDoc::imageMatList, ListOf(CodecValue<int>())).Doc("effect ids");
        t.Field("backgroundList", &TemplateDoc::backgroundList, ListOf(CodecValue<int>()))
            .Doc("background ids");
        t.Field("frameList", &TemplateDoc::frameList, ListOf(CodecValue<int>())).Doc("frame ids");
        return t;
    }();
    return t;
}

const RecordTable<PoolDoc>& PoolTable() {
    static const RecordTable<PoolDoc> t = [] {
        RecordTable<PoolDoc> t("trade pool",
                               "An element of a pool file's `pools`: the templates of one level.");
        t.Field("pool", &PoolDoc::pool).Required().Doc("the pool level it serves (the saved PoolLevel)");
        t.Field("datas", &PoolDoc::datas, ListOf(RecordValue(TemplateTable()), true))
            .Required()
            .NonEmpty()
            .Doc("the card templates, at least one");
        return t;
    }();
    return t;
}

// The outermost table: it nests PoolTable, which nests TemplateTable, so a single Read covers the
// whole file.
const RecordTable<PoolsDoc>& PoolsTable() {
    static const RecordTable<PoolsDoc> t = [] {
        RecordTable<PoolsDoc> t("trade pool file",
                                "`content/trading/<name>.json`: the opponent's or the scam card's templates "
                                "by pool level; scenes name the file.");
        t.Field("pools", &PoolsDoc::pools, ListOf(RecordValue(PoolTable()), true))
            .Required()
            .Doc("one entry per level, level 1 among them");
        t.Note(
            "A level without an entry uses the highest level below it (the lowest level for one below "
            "every entry); each level is listed once.");
        return t;
    }();
    return t;
}

// Looks up ids in the catalogue and reports the ones it can't find at their place in the file. It
// carries on after a problem, so its output may have gaps; FromJson discards such a result.
struct Resolver {
    const Catalogue& catalogue;

    // Returns null after reporting an unknown id, and the callers must allow for that.
    SpriteDataPtr Part(int id, SpriteData::Category category, const RecordScope& at,
                       const std::string& field) {
        SpriteDataPtr part = catalogue.Find(category, id);
        if (!part)
            at.Problem(field, "unknown-record",
                       "no " + std::string(CategoryName(category)) + " with id " + std::to_string(id));
        return part;
    }
    SpriteList List(const std::vector<int>& ids, SpriteData::Category category, const RecordScope& at,
                    const std::string& field) {
        SpriteList out;
        // Unknown ids are left out of the list, and the report names their position in the file,
        // such as frameList[2] for the third entry.
        for (size_t i = 0; i < ids.size(); ++i)
            if (SpriteDataPtr p = Part(ids[i], category, at, field + "[" + std::to_string(i) + "]"))
                out.push_back(std::move(p));
        return out;
    }
    EnemyCardData Template(const TemplateDoc& doc, int level, const RecordScope& at) {
        EnemyCardData out;
        out.poolLevel = level;
        out.image = Part(doc.image, SpriteData::Category::Img, at, "image");
        // An unknown illustration has already been reported by Part, so the monster check runs
        // only for one that was found. It asks for two skills because EnemyAI::SettingSkills draws
        // two different ones.
        if (out.image) {
            auto monster = catalogue.FindMonster(out.image->id);
            if (!monster || monster->skills.size() < 2)
                at.Problem("image", "trade-pool",
                           "illustration " + std::to_string(out.image->id) +
                               " must be a monster with at least two skills (the card draws two)");
        }
        out.imageMatList = List(doc.imageMatList, SpriteData::Category::ImgMaterial, at, "imageMatList");
        out.backgroundList = List(doc.backgroundList, SpriteData::Category::Background, at, "backgroundList");
        out.frameList = List(doc.frameList, SpriteData::Category::CardFrame, at, "frameList");
        return out;
    }
};

}  // namespace

// Ordered from the whole file inwards. The schemas belong to the static tables, so the caller
// doesn't own them.
std::vector<const RecordSchema*> TradePoolRecords() {
    return {&PoolsTable().schema(), &PoolTable().schema(), &TemplateTable().schema()};
}

std::shared_ptr<TradeCardPools> TradeCardPools::FromJson(const std::string& name, const Json& doc,
                                                         const Catalogue& catalogue, const std::string& file,
                                                         LoadReport& report) {
    // The report may already hold issues from other files, so success is judged by whether it grew
    // during this call and not by whether it is empty.
    const size_t before = report.size();
    const RecordScope at(report, file);
    PoolsDoc read;
    PoolsTable().Read(doc, read, at);
    auto out = std::make_shared<TradeCardPools>();
    out->name = name;
    Resolver r{catalogue};
    std::set<int> levels;
    for (size_t i = 0; i < read.pools.size(); ++i) {
        const PoolDoc& p = read.pools[i];
        const RecordScope pool = at.Element("pools", i);
        // insert tells whether the level was new. A repeated level is still resolved below, so
        // that problems inside it are reported too.
        if (!levels.insert(p.pool).second)
            pool.Problem(
                "pool", "trade-pool",
                "pool level " + std::to_string(p.pool) + " is listed twice (only the first is used)");
        EnemyCardPoolDatas entry;
        entry.pool = p.pool;
        for (size_t k = 0; k < p.datas.size(); ++k)
            entry.datas.push_back(r.Template(p.datas[k], p.pool, pool.Element("datas", k)));
        out->pools.push_back(std::move(entry));
    }
    // Without level 1 the file is refused. With it, gaps up to the highest level are only logged:
    // levels 1 and 4 give warnings for 2 and 3, both served by level 1. Since 1 is present,
    // ForLevel can't return null in the loop.
    if (!levels.count(1))
        at.Problem("pools", "trade-pool",
                   "there is no pool for level 1, the level every new player starts at");
    else
        for (int level = 1; level < *levels.rbegin(); ++level)
            if (!levels.count(level))
                Log::Warning(file + ": no pool for level " + std::to_string(level) +
                             "; that level uses level " + std::to_string(out->ForLevel(level)->pool) + "'s");
    // One new issue is enough to return null, so a caller never receives pools with missing parts.
    return report.size() == before ? out : nullptr;
}

LoadReport ValidateTradePools(const std::filesystem::path& contentDir, const Catalogue& catalogue) {
    LoadReport out;
    for (const std::string& file : ContentJsonFiles(contentDir, kTradePoolFolder)) {
        std::optional<Json> doc = LoadContentJson(contentDir, file, out);
        // The pools themselves are dropped, as only the issues added to `out` matter here. A file
        // that gives no document is skipped and the others are still checked.
        if (doc)
            TradeCardPools::FromJson(std::filesystem::path(file).stem().string(), *doc, catalogue, file, out);
    }
    return out;
}

}  // namespace cs
