#include "packs/cardpack_definition.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "catalogue/content_refs.h"

namespace cs {
namespace {

constexpr const char* kPoolNames[] = {"cardImgs", "cardImgMats", "cardBackgrounds", "cardFrames",
                                      "extraItems"};
constexpr const char* kCountNames[] = {"ImgCnt", "EffectCnt", "BackgroundCnt", "FrameCnt"};

class PackReader {
  public:
    PackReader(const Json& doc, const std::string& file, const Catalogue& catalogue, LoadReport& report)
        : doc_(doc), file_(file), catalogue_(catalogue), report_(report) {}

    void Read(CardpackDefinition& d) {
        if (!doc_.is_object()) return Problem("", "type", "a pack is an object of fields");
        for (const std::string& key :
             UnknownKeys(doc_, {"title", "picture", "cost", "poolLevel", "ImgCnt", "EffectCnt",
                                "BackgroundCnt", "FrameCnt", "FromAllCnt", "cardImgs", "cardImgMats",
                                "cardBackgrounds", "cardFrames", "extraItems", "rarity", "note"}))
            Problem("", "unknown-field", fmt::format("unknown field \"{}\"", key));
        d.title = Text("title", d.name);
        d.picture = Text("picture", "");
        if (!d.picture.empty())
            if (std::string why; !IsValidPictureName(d.picture, &why)) Problem("picture", "asset", why);
        d.cost = Int("cost", 0, 0);
        d.poolLevel = Int("poolLevel", 1, 1);
        int* counts[] = {&d.ImgCnt, &d.EffectCnt, &d.BackgroundCnt, &d.FrameCnt};
        for (int i = 0; i < 4; ++i) *counts[i] = Int(kCountNames[i], 0, 0);
        d.FromAllCnt = Int("FromAllCnt", 0, 0);
        std::vector<CardPackContent>* pools[] = {&d.cardImgs, &d.cardImgMats, &d.cardBackgrounds,
                                                 &d.cardFrames, &d.extraItems};
        for (int i = 0; i < 5; ++i) *pools[i] = Pool(kPoolNames[i]);
        d.rarity = Rarity();

        // A draw takes the first entry whose running sum reaches a number in [0, total]: with a
        // total of 0 every draw is the first entry, whatever the weights meant.
        auto weight = [](const std::vector<CardPackContent>& pool) {
            double total = 0;
            for (const CardPackContent& e : pool) total += e.probability;
            return total;
        };
        for (int i = 0; i < 4; ++i) {
            if (*counts[i] <= 0) continue;
            if (pools[i]->empty())
                Problem(
                    kPoolNames[i], "empty-pool",
                    fmt::format("{} is {} but the pool has no entry to draw", kCountNames[i], *counts[i]));
            else if (weight(*pools[i]) <= 0)
                Problem(
                    kPoolNames[i], "zero-weight",
                    fmt::format("{} is {} but every weight in the pool is 0", kCountNames[i], *counts[i]));
        }
        const bool anyEntry =
            std::any_of(std::begin(pools), std::end(pools), [](auto* p) { return !p->empty(); });
        double allWeight = 0;
        for (auto* pool : pools) allWeight += weight(*pool);
        if (d.FromAllCnt > 0 && !anyEntry)
            Problem("FromAllCnt", "empty-pool", "draws from all pools, but every pool is empty");
        else if (d.FromAllCnt > 0 && allWeight <= 0)
            Problem("FromAllCnt", "zero-weight", "draws from all pools, but every weight in them is 0");
        const long long parts =
            static_cast<long long>(d.ImgCnt) + d.EffectCnt + d.BackgroundCnt + d.FrameCnt + d.FromAllCnt;
        if (parts <= 0)
            Problem("", "empty-pack", "the pack deals no part");
        else if (parts > kMaxPartsPerPack)
            Problem("", "too-many-parts",
                    fmt::format("the pack deals {} parts; at most {} are allowed", parts, kMaxPartsPerPack));
    }

  private:
    void Problem(const std::string& record, const std::string& rule, const std::string& message) {
        report_.Add(file_, record, rule, message);
    }
    std::string Text(const char* key, const std::string& fallback) {
        if (!doc_.is_object() || !doc_.contains(key)) return fallback;
        const Json& v = doc_[key];
        if (!v.is_string()) return Problem(key, "type", "expected a text"), fallback;
        return v.get<std::string>();
    }
    int Int(const char* key, int fallback, int least) {
        if (!doc_.contains(key)) return fallback;
        const Json& v = doc_[key];
        if (!v.is_number_integer() || v.get<long long>() < std::numeric_limits<int>::min() ||
            v.get<long long>() > std::numeric_limits<int>::max())
            return Problem(key, "type", "expected a whole number"), fallback;
        const int n = v.get<int>();
        if (n < least) return Problem(key, "range", fmt::format("{} is below {}", n, least)), fallback;
        return n;
    }
    RarityBands Rarity() {
        RarityBands bands;
        if (!doc_.contains("rarity")) return bands;
        const Json& r = doc_["rarity"];
        if (!r.is_object())
            return Problem("rarity", "type", "expected {\"rare\": weight, \"veryRare\": weight}"), bands;
        for (const std::string& key : UnknownKeys(r, {"rare", "veryRare"}))
            Problem("rarity", "unknown-field", fmt::format("unknown band \"{}\"", key));
        auto band = [&](const char* key, float& out) {
            if (!r.contains(key)) return;
            const float w = r[key].is_number() ? r[key].get<float>() : -1.f;
            if (!std::isfinite(w) || w < 0.f)
                return Problem(fmt::format("rarity.{}", key), "weight",
                               fmt::format("{} is not a finite weight of at least 0", r[key].dump()));
            out = w;
        };
        band("rare", bands.rare);
        band("veryRare", bands.veryRare);
        if (bands.rare >= 0.f && bands.veryRare > bands.rare)
            Problem("rarity", "order",
                    fmt::format("veryRare ({}) is above rare ({}): no part could look rare", bands.veryRare,
                                bands.rare));
        return bands;
    }
    std::vector<CardPackContent> Pool(const char* key) {
        std::vector<CardPackContent> out;
        if (!doc_.contains(key)) return out;
        const Json& list = doc_[key];
        if (!list.is_array()) return Problem(key, "type", "expected a list of entries"), out;
        for (size_t i = 0; i < list.size(); ++i) {
            const Json& e = list[i];
            const std::string at = fmt::format("{}[{}]", key, i);
            if (!e.is_object() || !e.contains("category") || !e["category"].is_string() ||
                !e.contains("id") || !e["id"].is_number_integer()) {
                Problem(at, "type",
                        "expected {\"category\": name, \"id\": integer, \"probability\": weight}");
                continue;
            }
            const auto category = ParseCategory(e["category"].get<std::string>());
            if (!category) {
                Problem(at, "category",
                        fmt::format("unknown category \"{}\"", e["category"].get<std::string>()));
                continue;
            }
            const int id = e["id"].get<int>();
            SpriteDataPtr record = catalogue_.Find(*category, id);
            if (!record) {
                Problem(at, "reference",
                        fmt::format("{} {} is not in the catalogue", CategoryName(*category), id));
                continue;
            }
            // JSON has no infinities or NaN, but a number too large for a float becomes one.
            if (!e.contains("probability") || !e["probability"].is_number()) {
                Problem(at, "weight", "the entry has no numeric \"probability\"");
                continue;
            }
            const float w = e["probability"].get<float>();
            if (!std::isfinite(w) || w < 0.f) {
                Problem(
                    at, "weight",
                    fmt::format("weight {} is not a finite number of at least 0", e["probability"].dump()));
                continue;
            }
            out.push_back({std::move(record), w});
        }
        return out;
    }

    const Json& doc_;
    const std::string& file_;
    const Catalogue& catalogue_;
    LoadReport& report_;
};

}  // namespace

CardpackDefinition ParseCardpackDefinition(const Json& doc, const std::string& name, const std::string& file,
                                           const Catalogue& catalogue, LoadReport& report) {
    CardpackDefinition d;
    d.name = name;
    PackReader(doc, file, catalogue, report).Read(d);
    return d;
}

namespace {

// The pack names of every "Cardpack" component in a scene or template document.
void CollectNamedPacks(const Json& node, const std::string& file, std::vector<NamedPack>& out) {
    if (node.is_object()) {
        const auto type = node.find("type");
        const auto definition = node.find("definition");
        if (type != node.end() && *type == "Cardpack" && definition != node.end() && definition->is_string())
            out.push_back({file, definition->get<std::string>()});
    }
    if (node.is_object() || node.is_array())
        for (const Json& child : node) CollectNamedPacks(child, file, out);
}

}  // namespace

std::vector<NamedPack> PacksNamedByScreens(const std::filesystem::path& contentDir) {
    std::vector<NamedPack> named;
    for (const char* folder : {"scenes", "templates"}) {
        std::error_code ec;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(contentDir / folder, ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string file = std::string(folder) + "/" + path.filename().string();
            LoadReport ignored;  // a file that does not parse is the scene check's to report
            if (std::optional<Json> doc = LoadContentJson(contentDir, file, ignored))
                CollectNamedPacks(*doc, file, named);
        }
    }
    return named;
}

LoadReport CheckPackSet(const std::filesystem::path& contentDir, const CardpackLoad& load) {
    LoadReport report;
    if (load.packs.empty() && load.report.ok()) {
        report.Add(kCardpackFolder, "", "no-pack",
                   fmt::format("there is no pack: the game sells what {}/*.json holds", kCardpackFolder));
        return report;
    }
    for (const NamedPack& n : PacksNamedByScreens(contentDir)) {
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
    const std::filesystem::path dir = contentDir / kCardpackFolder;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string name = path.stem().string();
        const std::string file = std::string(kCardpackFolder) + "/" + path.filename().string();
        if (std::optional<Json> doc = LoadContentJson(contentDir, file, out.report))
            out.packs.push_back(ParseCardpackDefinition(*doc, name, file, catalogue, out.report));
    }
    return out;
}

}  // namespace cs
