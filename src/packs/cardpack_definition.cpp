/*
 * Turns pack documents into CardpackDefinition values and reports the rules they break. Static
 * field tables read a document into a PackDoc, whose pool entries are still category and id pairs;
 * PackChecks then replaces those with catalogue records and tests whether the counts can be drawn
 * from what is left. A definition comes back even when problems were found, so callers judge a
 * load by its report and not by the presence of a pack. CheckPackSet runs on a finished load and
 * compares the pack names with those found in scenes and templates.
 */
#include "packs/cardpack_definition.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "catalogue/content_refs.h"
#include "platform/data/record_table.h"

namespace cs {
namespace {

// The order is shared: index i means the same pool here, in PackDoc::pools and in the pointer
// arrays of Draws and ParseCardpackDefinition, so a reorder must be made in all of them.
// extraItems stays last because it has no count of its own, and the loops over counts stop at 4.
constexpr const char* kPoolNames[] = {"cardImgs", "cardImgMats", "cardBackgrounds", "cardFrames",
                                      "extraItems"};
constexpr const char* kCountNames[] = {"ImgCnt", "EffectCnt", "BackgroundCnt", "FrameCnt"};

// A pool entry as written; resolved against the catalogue once read.
struct EntryDoc {
    std::string category;
    int id = 0;
    float probability = 0.f;
};

// A pack file as written: the definition's fields and its pools' entries.
struct PackDoc {
    // The pools inside `d` stay empty during the read; Resolve fills them afterwards from `pools`,
    // index by index.
    CardpackDefinition d;
    std::vector<EntryDoc> pools[5];
};

// Built on the first call and kept for the life of the program, as are the other two tables, so
// the schema pointers given out by CardpackRecords stay valid.
const RecordTable<EntryDoc>& EntryTable() {
    static const RecordTable<EntryDoc> t = [] {
        RecordTable<EntryDoc> t("pack pool entry",
                                "An element of one of a pack's five pools: a catalogue "
                                "record and its weight in the pool.");
        t.Field("category", &EntryDoc::category)
            .Required()
            .Rule("field-value", "Img, ImgMaterial, Background, CardFrame or ExtraItem",
                  [](const std::string& c) {
                      // An empty string means the value is accepted; any other text is the problem
                      // to report.
                      return ParseCategory(c) ? std::string() : "unknown category \"" + c + "\"";
                  });
        t.Field("id", &EntryDoc::id).Required().Doc("the record's id in its category");
        // JSON has no infinities or NaN, but a number too large for a float becomes one (refused).
        t.Field("probability", &EntryDoc::probability)
            .Required()
            .AtLeast(0)
            .Doc("relative weight within the pool (0: never drawn)");
        return t;
    }();
    return t;
}

const RecordTable<RarityBands>& RarityTable() {
    static const RecordTable<RarityBands> t = [] {
        RecordTable<RarityBands> t("pack rarity",
                                   "A pack's `rarity`: the weights at or below which a dealt "
                                   "part looks rare or very rare (packs/rarity.h).");
        t.Field("rare", &RarityBands::rare)
            .AtLeast(0)
            .Default("unused")
            .Doc("weight at or below which a part is rare");
        t.Field("veryRare", &RarityBands::veryRare)
            .AtLeast(0)
            .Default("unused")
            .Doc("weight at or below which a part is very rare");
        t.Check([](RarityBands& b, const RecordScope& at) {
            // The order is tested only when `rare` is 0 or more. With rare 1.5 and veryRare 3, a
            // part of weight 1 or 2 would be very rare and nothing would be left for rare, so that
            // is a problem; equal values pass.
            if (b.rare >= 0.f && b.veryRare > b.rare)
                at.Problem("veryRare", "order",
                           fmt::format("veryRare ({}) is above rare ({}): no part could look rare",
                                       b.veryRare, b.rare));
        });
        return t;
    }();
    return t;
}

const RecordTable<PackDoc>& PackTable() {
    static const RecordTable<PackDoc> t = [] {
        RecordTable<PackDoc> t("pack", "`content/packs/<name>.json`: one pack type, named by its file.");
        // Adds a field that lives in the nested definition: the accessor goes through p.d, and the
        // value type, and with it the codec, is deduced from the member pointer. `member` is
        // captured by value because the accessor is still used after this lambda has returned.
        const auto field = [&t](const char* name, auto member) {
            return t.Accessor<std::remove_reference_t<decltype(CardpackDefinition{}.*member)>>(
                name, [member](PackDoc & p) -> auto& { return p.d.*member; },
                CodecValue<std::remove_reference_t<decltype(CardpackDefinition{}.*member)>>());
        };
        field("title", &CardpackDefinition::title).Default("the file's name").Doc("shown on the pack screen");
        field("picture", &CardpackDefinition::picture)
            .Rule("asset-path", "a picture name",
                  [](const std::string& p) {
                      std::string why;
                      // No picture at all is allowed; otherwise the reason given by
                      // IsValidPictureName becomes the problem text.
                      return p.empty() || IsValidPictureName(p, &why) ? std::string() : why;
                  })
            .Doc("the pack's art");
        field("cost", &CardpackDefinition::cost).AtLeast(0).Doc("price in coins");
        field("poolLevel", &CardpackDefinition::poolLevel)
            .AtLeast(1)
            .Doc("the pool level a bought pack unlocks");
        const char* counted[] = {"illustrations", "effects", "backgrounds", "frames"};
        // Same order as kCountNames and `counted`, since the loop below joins the three by index
        // to make each field's name, target and description.
        int CardpackDefinition::*counts[] = {&CardpackDefinition::ImgCnt, &CardpackDefinition::EffectCnt,
                                             &CardpackDefinition::BackgroundCnt,
                                             &CardpackDefinition::FrameCnt};
        for (int i = 0; i < 4; ++i)
            field(kCountNames[i], counts[i])
                .AtLeast(0)
                .Doc(fmt::format("{} dealt from {}", counted[i], kPoolNames[i]));
        field("FromAllCnt", &CardpackDefinition::FromAllCnt)
            .AtLeast(0)
            .Doc("parts dealt from all pools joined");
        // The accessor captures i by value: it runs when a document is read, long after this loop
        // has ended.
        for (int i = 0; i < 5; ++i)
            t.Accessor<std::vector<EntryDoc>>(
                 kPoolNames[i], [i](PackDoc& p) -> std::vector<EntryDoc>& { return p.pools[i]; },
                 ListOf(RecordValue(EntryTable()), true))
                .Doc("weighted entries");
        t.Accessor<RarityBands>(
             "rarity", [](PackDoc& p) -> RarityBands& { return p.d.rarity; }, RecordValue(RarityTable()))
            .Doc("how rare a dealt part looks");
        t.Ignored("note", "for authors");
        // These rules span several fields, so no field rule above can test them; PackChecks::Draws
        // does, and this text has to change along with it.
        t.Note(
            "A pool with a positive count holds an entry whose weights are not all 0; a pack that deals "
            "from all pools has some entry to draw; a pack deals at least 1 part and at most " +
            std::to_string(kMaxPartsPerPack) + ".");
        return t;
    }();
    return t;
}

// The checks that need the catalogue or more than one field. It keeps references only, so the
// scope and the catalogue must outlive it.
class PackChecks {
  public:
    PackChecks(const RecordScope& at, const Catalogue& catalogue) : at_(at), catalogue_(catalogue) {}

    // Appends the entries that have a record to `out` and drops the others after reporting them.
    // Draws then sees only the remaining ones: a pool with a positive count whose single entry has
    // an unknown id is reported twice, here and as an empty pool.
    void Resolve(const std::vector<EntryDoc>& entries, const char* key, std::vector<CardPackContent>& out) {
        for (size_t i = 0; i < entries.size(); ++i) {
            const EntryDoc& e = entries[i];
            const auto category = ParseCategory(e.category);
            // A category that does not parse counts as a record not found, so the catalogue is
            // never asked with an empty category.
            SpriteDataPtr record = category ? catalogue_.Find(*category, e.id) : nullptr;
            if (!record) {
                // The index is the entry's place in the document, which can differ from its place
                // in `out` once an entry has been dropped.
                at_.Element(key, i).Problem("id", "unknown-record",
                                            fmt::format("{} {} is not in the catalogue", e.category, e.id));
                continue;
            }
            out.push_back({std::move(record), e.probability});
        }
    }

    // A draw takes the first entry whose running sum reaches a number in [0, total]: with a
    // total of 0 every draw is the first entry, whatever the weights meant.
    void Draws(CardpackDefinition& d) {
        // Four counts against five pools: index i pairs a count with its pool, while the fifth
        // pool matters only for draws from all pools.
        int* counts[] = {&d.ImgCnt, &d.EffectCnt, &d.BackgroundCnt, &d.FrameCnt};
        std::vector<CardPackContent>* pools[] = {&d.cardImgs, &d.cardImgMats, &d.cardBackgrounds,
                                                 &d.cardFrames, &d.extraItems};
        // The field rule refuses negative weights, so a total of 0 means that each weight is 0 and
        // not that some cancel out.
        auto weight = [](const std::vector<CardPackContent>& pool) {
            double total = 0;
            for (const CardPackContent& e : pool) total += e.probability;
            return total;
        };
        for (int i = 0; i < 4; ++i) {
            // A pool without draws of its own may be empty or weigh nothing; it can still matter
            // to the joined draw below.
            if (*counts[i] <= 0) continue;
            if (pools[i]->empty())
                at_.Problem(
                    kPoolNames[i], "empty-pool",
                    fmt::format("{} is {} but the pool has no entry to draw", kCountNames[i], *counts[i]));
            else if (weight(*pools[i]) <= 0)
                at_.Problem(
                    kPoolNames[i], "zero-weight",
                    fmt::format("{} is {} but every weight in the pool is 0", kCountNames[i], *counts[i]));
        }
        const bool anyEntry =
            std::any_of(std::begin(pools), std::end(pools), [](auto* p) { return !p->empty(); });
        // The joined draw needs weight in just one pool. Four pools of total 0 and extraItems with
        // a single entry of weight 2 pass, because the sum is 2.
        double allWeight = 0;
        for (auto* pool : pools) allWeight += weight(*pool);
        if (d.FromAllCnt > 0 && !anyEntry)
            at_.Problem("FromAllCnt", "empty-pool", "draws from all pools, but every pool is empty");
        else if (d.FromAllCnt > 0 && allWeight <= 0)
            at_.Problem("FromAllCnt", "zero-weight", "draws from all pools, but every weight in them is 0");
        // Added up as long long because five int counts can overflow an int: two counts of
        // 2000000000 already make 4000000000, which must reach the limit test below as a large
        // number and not a negative one.
        const long long parts =
            static_cast<long long>(d.ImgCnt) + d.EffectCnt + d.BackgroundCnt + d.FrameCnt + d.FromAllCnt;
        // The empty field name puts the problem on the pack as a whole, since no single count is
        // to blame.
        if (parts <= 0)
            at_.Problem("", "empty-pack", "the pack deals no part");
        else if (parts > kMaxPartsPerPack)
            at_.Problem(
                "", "too-many-parts",
                fmt::format("the pack deals {} parts; at most {} are allowed", parts, kMaxPartsPerPack));
    }

  private:
    const RecordScope& at_;
    const Catalogue& catalogue_;
};

}  // namespace

std::vector<const RecordSchema*> CardpackRecords() {
    return {&PackTable().schema(), &EntryTable().schema(), &RarityTable().schema()};
}

CardpackDefinition ParseCardpackDefinition(const Json& doc, const std::string& name, const std::string& file,
                                           const Catalogue& catalogue, LoadReport& report) {
    PackDoc read;
    read.d.name = name;
    // Set before the read, so that a document without a title keeps the file's name.
    read.d.title = name;
    const RecordScope at(report, file);
    // A failed read of an object still goes on, so one run also reports unknown records and bad
    // draws. Only a document that is not an object stops here; otherwise Draws would add that the
    // pack deals no part.
    if (!PackTable().Read(doc, read, at) && !doc.is_object()) return read.d;
    PackChecks checks(at, catalogue);
    CardpackDefinition& d = read.d;
    std::vector<CardPackContent>* pools[] = {&d.cardImgs, &d.cardImgMats, &d.cardBackgrounds, &d.cardFrames,
                                             &d.extraItems};
    // All five pools must be resolved before Draws, which looks at the pools in `d` and not at the
    // entries as written.
    for (int i = 0; i < 5; ++i) checks.Resolve(read.pools[i], kPoolNames[i], *pools[i]);
    checks.Draws(d);
    return d;
}

namespace {

// The pack names of every "Cardpack" component in a scene or template document.
void CollectNamedPacks(const Json& node, const std::string& file, std::vector<NamedPack>& out) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const auto definition = node.find("definition");
        // A Cardpack whose definition is missing or is not a string is passed over without a
        // problem.
        if (type != node.end() && *type == "Cardpack" && definition != node.end() && definition->is_string())
            out.push_back({file, definition->get<std::string>()});
    }
    // Iterating a JSON object gives its values, so the search reaches components at any depth,
    // including those below a matching node. Plain values end the recursion.
    if (node.is_object() || node.is_array())
        for (const Json& child : node) CollectNamedPacks(child, file, out);
}

}  // namespace

std::vector<NamedPack> PacksNamedByScreens(const std::filesystem::path& contentDir) {
    // Scenes come before templates, and nothing is merged: a pack named in two places is listed
    // twice, so CheckPackSet can report each place.
    std::vector<NamedPack> named;
    for (const char* folder : {"scenes", "templates"})
        for (const std::string& file : ContentJsonFiles(contentDir, folder)) {
            LoadReport ignored;  // a file that does not parse is the scene check's to report
            if (std::optional<Json> doc = LoadContentJson(contentDir, file, ignored))
                CollectNamedPacks(*doc, file, named);
        }
    return named;
}

LoadReport CheckPackSet(const std::filesystem::path& contentDir, const CardpackLoad& load) {
    LoadReport report;
    // An empty list is reported here only if the load itself had no problems; otherwise its report
    // already tells why packs are missing. The early return keeps each screen's pack from being
    // reported as missing too.
    if (load.packs.empty() && load.report.ok()) {
        report.Add(kCardpackFolder, "", "no-pack",
                   fmt::format("there is no pack: the game sells what {}/*.json holds", kCardpackFolder));
        return report;
    }
    for (const NamedPack& n : PacksNamedByScreens(contentDir)) {
        // Packs match by name, which is the file's stem, and not by the title shown to the player.
        const bool found = std::any_of(load.packs.begin(), load.packs.end(),
                                       [&](const CardpackDefinition& d) { return d.name == n.pack; });
        if (!found)
            report.Add(n.file, "Cardpack", "missing-pack",
                       fmt::format("names the pack \"{}\", but there is no {}/{}.json", n.pack,
                                   kCardpackFolder, n.pack));
    }
    return report;
}

CardpackLoad LoadCardpacks(const std::filesystem::path& contentDir, const Catalogue& catalogue) {
    CardpackLoad out;
    for (const std::string& file : ContentJsonFiles(contentDir, kCardpackFolder)) {
        // "packs/Starter.json" gives "Starter", the name a screen's Cardpack must use in its
        // definition.
        const std::string name = std::filesystem::path(file).stem().string();
        // A document that cannot be loaded adds no pack, but one that breaks rules is still added,
        // with its problems in the same report.
        if (std::optional<Json> doc = LoadContentJson(contentDir, file, out.report))
            out.packs.push_back(ParseCardpackDefinition(*doc, name, file, catalogue, out.report));
    }
    return out;
}

}  // namespace cs
