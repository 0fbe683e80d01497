#pragma once
// A pack type as content: content/packs/<name>.json. What a pack costs, the pool level it unlocks,
// how many parts it deals from each pool and from all pools joined, and the five weighted pools:
//
//   { "title": "Starter Pack", "picture": "art/packs/starter.svg",
//     "cost": 200, "poolLevel": 1,
//     "ImgCnt": 1, "EffectCnt": 1, "BackgroundCnt": 1, "FrameCnt": 1, "FromAllCnt": 1,
//     "cardImgs": [ {"category": "Img", "id": 1, "probability": 12}, ... ],
//     "cardImgMats": [...], "cardBackgrounds": [...], "cardFrames": [...], "extraItems": [...],
//     "rarity": {"rare": 3, "veryRare": 1.5} }
//
// Rules checked when the content is validated and when a pack is loaded: every entry names a
// catalogue record, weights are finite and not negative, a pool with a positive count holds an
// entry whose weights are not all 0, all-pools draws have some entry to draw, and a pack deals at
// least one part and at most kMaxPartsPerPack.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_pack_content.h"
#include "catalogue/catalogue.h"
#include "packs/rarity.h"
#include "platform/data/json.h"
#include "platform/data/load_report.h"
#include "platform/data/record_schema.h"

namespace cs {

struct CardpackDefinition {
    std::string name;     // the file's name, e.g. "Starter"
    std::string title;    // shown on the pack screen
    std::string picture;  // the pack's art
    int cost = 0;
    int poolLevel = 1;
    int ImgCnt = 0, EffectCnt = 0, BackgroundCnt = 0, FrameCnt = 0, FromAllCnt = 0;
    std::vector<CardPackContent> cardImgs, cardImgMats, cardBackgrounds, cardFrames, extraItems;
    RarityBands rarity;  // how a dealt part looks (packs/rarity.h)
};

inline constexpr const char* kCardpackFolder = "packs";
// More parts than a player could open one by one: a mistake in the content, and a hang when bought.
inline constexpr int kMaxPartsPerPack = 1000;

// Reads one pack document; every broken rule goes to `report` under `file`. The definition holds
// what could be read even when the report has problems.
CardpackDefinition ParseCardpackDefinition(const Json& doc, const std::string& name, const std::string& file,
                                           const Catalogue& catalogue, LoadReport& report);

struct CardpackLoad {
    std::vector<CardpackDefinition> packs;  // by file name
    LoadReport report;
};
// Every content/packs/*.json file, checked against the catalogue.
CardpackLoad LoadCardpacks(const std::filesystem::path& contentDir, const Catalogue& catalogue);

// The field tables of the pack files, for the content field reference.
std::vector<const RecordSchema*> CardpackRecords();

// A pack a screen sells: the scene or template file and the "definition" of its Cardpack.
struct NamedPack {
    std::string file;
    std::string pack;
};
// Every Cardpack "definition" named in content/scenes and content/templates, files in name order.
std::vector<NamedPack> PacksNamedByScreens(const std::filesystem::path& contentDir);

// The packs as a whole: there is at least one, and every pack a screen names is there.
LoadReport CheckPackSet(const std::filesystem::path& contentDir, const CardpackLoad& load);

}  // namespace cs
