#pragma once
// `cardsmith save export FILE.json` and `cardsmith save import FILE.json`: the save as a JSON
// document a person can read and edit, and back. The form is documented in docs/SAVE_EXPORT.md:
//
//   { "format": "cardsmith save", "version": 1,
//     "keys": { "Coin": 1250, "ownImage": {"12": 3, "7": 1}, ..., "ownCard": [ {card}, ... ],
//               "PoolLevel": 1, "TutorialProgress": 0 } }
//
// A key the save does not hold is left out; importing a file that leaves a key out removes it
// from the save (the game then starts that key afresh). An import is checked whole before
// anything is written, then replaces the save in one transaction, after copying the old file.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "platform/save/save_store.h"

namespace cs {

class Catalogue;

inline constexpr const char* kSaveExportFormat = "cardsmith save";
inline constexpr int kSaveExportVersion = 1;

// Every key of the game as one document: the save's contents, nothing interpreted.
struct SaveImage {
    std::optional<int> coin;
    std::array<std::optional<IntMap>, 5> parts;  // in save_keys::kPartMaps order
    std::optional<std::vector<CardData>> cards;
    std::optional<int> poolLevel;
    std::optional<int> tutorialProgress;

    bool operator==(const SaveImage&) const = default;
};

// Reads every key of the game from `store`. A key that is there but cannot be read adds a line to
// `problems` (the export then refuses to write a document that would lose it).
SaveImage ReadSaveImage(SaveStore& store, std::vector<std::string>& problems);
nlohmann::ordered_json SaveImageToJson(const SaveImage& image);

// What the content allows a save to hold beyond the catalogue's ids.
struct SaveLimits {
    int highestPoolLevel = 1;  // "PoolLevel" is the level of a pack opened, so at most the highest
};
SaveLimits LimitsOf(const std::string& contentDir, const Catalogue& catalogue);

// Repairs the image as the game repairs the save when it loads it (saved_inventory_repair.h), and
// lowers a pack level above the content's highest; one line per repair.
std::vector<std::string> RepairSaveImage(SaveImage& image, const Catalogue& catalogue,
                                         const SaveLimits& limits);

// Parses and checks an exported document against the catalogue and the limits: the form, the types,
// counts of at least one, ids the catalogue has, card ids given once, at most two skills a card.
// One line per problem, each starting with `file`; nothing when there is any.
std::optional<SaveImage> CheckSaveDocument(const std::string& text, const std::string& file,
                                           const Catalogue& catalogue, const SaveLimits& limits,
                                           std::vector<std::string>& problems);

// Replaces every key of the game in `store` by the image's, as one transaction; false (with the
// reason in `why`) when the store did not take it, in which case it holds what it held before.
bool WriteSaveImage(SaveStore& store, const SaveImage& image, std::string& why);

// The commands; they print what they did or why not and return the exit code.
// The export writes the save as the game would load it with this content, and only a document
// that the import takes.
int ExportSaveCommand(const std::string& savePath, const std::string& contentDir, const std::string& file);
int ImportSaveCommand(const std::string& savePath, const std::string& contentDir, const std::string& file);

}  // namespace cs
