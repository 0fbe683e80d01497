/*
 * Moves a save between the save store and a JSON document, with SaveImage as the form in between:
 * an empty field there means that the save lacks the key. Export reads the store into an image,
 * repairs it, turns it into text and runs that text through the import's own check before writing
 * it. Import checks the whole document first, then locks and copies the save, and only then writes
 * the image. Problems gather as lines in one shared vector, so a user sees many at once, and a
 * single one stops the transfer.
 */
#include "save_transfer.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "automation/script_runner.h"
#include "catalogue/catalogue.h"
#include "frame/save_keys.h"
#include "game_setup.h"
#include "inventory/saved_inventory_repair.h"
#include "packs/cardpack_definition.h"
#include "platform/core/log.h"
#include "platform/data/json.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_lock.h"
#include "platform/save/save_scope.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using OJson = nlohmann::ordered_json;

// The tutorial's step is saved as an enumeration of 32-bit values; CardPack (0) to Complete (5).
enum class StoredTutorialStep : std::int32_t {};
// StoredTutorialStep has no enumerators and takes any 32-bit value, so this bound is what
// CheckSaveDocument holds a step to.
constexpr int kLastTutorialStep = 5;

// Entry i is the category of the part ids under save_keys::kPartMaps[i] and in
// SaveImage::parts[i]. The three are walked with one index, so their order and length must change
// together.
constexpr std::array<SpriteData::Category, 5> kPartCategories = {
    SpriteData::Category::Img, SpriteData::Category::ImgMaterial, SpriteData::Category::Background,
    SpriteData::Category::CardFrame, SpriteData::Category::ExtraItem};

// Serves both directions: SaveImageToJson writes a card's fields in this order, and
// DocumentCheck::Card refuses a field that is not listed. A new card field has to be added here as
// well as to the card's JSON conversion, or exports lack it and imports reject it.
constexpr std::array<const char*, 8> kCardFields = {"cardId", "image", "imageMat", "background",
                                                    "frame",  "price", "cardName", "skills"};

// Gives the JSON type with its article, for the end of a "must be ..., not ..." message: "an
// array", "a string", "a null".
std::string TypeName(const OJson& v) {
    if (v.is_number()) return "a number";
    if (v.is_array() || v.is_object()) return std::string("an ") + v.type_name();
    return std::string("a ") + v.type_name();
}

// Why `v` is no whole number in [min, max]: too large, too small, written with a point or an
// exponent, a fraction, or no number at all.
std::string NotWholeNumber(const OJson& v, long long min, long long max) {
    if (!v.is_number()) return "must be a whole number, not " + TypeName(v);
    const double d = v.get<double>();
    // With the int range as bounds, 3000000000 is too large and -3000000000 too small. An integer
    // that lands here was already refused by the caller, so its range is the only thing left to
    // blame.
    if (v.is_number_integer() || !std::isfinite(d) || d > static_cast<double>(max) ||
        d < static_cast<double>(min)) {
        // Beyond the 64 bits of the JSON library an integer arrives as a float: still too large.
        const bool large =
            v.is_number_unsigned() || (v.is_number_integer() ? v.get<long long>() > max : d > max);
        return large ? fmt::format("is too large (at most {}), not {}", max, v.dump())
                     : fmt::format("is too small (at least {}), not {}", min, v.dump());
    }
    // 2.0 and 2e0 have a whole value but not the spelling, so the message offers 2. The cast
    // cannot overflow, as d was found to lie between min and max above.
    if (std::floor(d) == d)
        return fmt::format("must be written as a whole number ({}), not {}", static_cast<long long>(d),
                           v.dump());
    return fmt::format("must be a whole number, not the fraction {}", v.dump());
}

// --- parsing with every duplicate key named ---------------------------------------------

struct TooDeep {};

// Parses `text`, adding one line for every key an object gives twice (the JSON library would keep
// only the last). Nothing when the text is no JSON document or nests too deeply.
std::optional<OJson> ParseNamingDuplicates(const std::string& text, const std::string& file,
                                           std::vector<std::string>& problems) {
    // One open object or array. The name is the key it stands under, empty for the root and for
    // elements of an array; keys collects what an object has given so far.
    struct Level {
        std::string name;
        std::set<std::string> keys;
        bool object;
    };
    std::vector<Level> levels;
    std::string pendingKey;
    // Joins the names of the open levels with dots. Array elements have no name and add nothing,
    // so a key doubled inside a card is reported under the list's path without the card's index.
    auto where = [&levels]() {
        std::string path;
        for (const Level& l : levels)
            if (!l.name.empty()) path += (path.empty() ? "" : ".") + l.name;
        return path.empty() ? std::string("the document") : path;
    };
    auto callback = [&](int depth, OJson::parse_event_t event, OJson& parsed) {
        // An exception is the way out of the parser here: allow_exceptions=false silences the
        // library's own errors, not one thrown by the callback, so TooDeep reaches the catch below
        // and the parse ends at once.
        if (depth > kMaxContentNesting) throw TooDeep{};
        switch (event) {
            case OJson::parse_event_t::object_start:
            case OJson::parse_event_t::array_start:
                // pendingKey still holds the key just read when its value opens. Inside an array
                // it would be a stale key from further out, hence the empty name there.
                levels.push_back({levels.empty() || !levels.back().object ? std::string() : pendingKey,
                                  {},
                                  event == OJson::parse_event_t::object_start});
                break;
            case OJson::parse_event_t::object_end:
            case OJson::parse_event_t::array_end:
                if (!levels.empty()) levels.pop_back();
                break;
            case OJson::parse_event_t::key:
                pendingKey = parsed.get<std::string>();
                // The set refuses a key it already holds. Each repeat adds its own line, so a key
                // given three times is reported twice.
                if (!levels.empty() && !levels.back().keys.insert(pendingKey).second)
                    problems.push_back(
                        fmt::format("{}: {}: key \"{}\" is given twice", file, where(), pendingKey));
                break;
            case OJson::parse_event_t::value:
                break;
        }
        // Keeps every element; the callback only watches and never filters the document.
        return true;
    };
    try {
        OJson doc = OJson::parse(text, callback, /*allow_exceptions=*/false);
        // Duplicate keys met before the syntax error stay in the list beside this line.
        if (doc.is_discarded()) {
            problems.push_back(fmt::format("{}: not a JSON document", file));
            return std::nullopt;
        }
        return doc;
    } catch (const TooDeep&) {
        problems.push_back(fmt::format("{}: nests deeper than {} levels", file, kMaxContentNesting));
        return std::nullopt;
    }
}

// --- the checks ---------------------------------------------------------------------------

class DocumentCheck {
  public:
    // Checks values for one document and reports in its name. The three references are kept, not
    // copied, so file, catalogue and problems must outlive the check. Methods that return an
    // optional give nothing after adding at least one problem.
    DocumentCheck(const std::string& file, const Catalogue& catalogue, std::vector<std::string>& problems)
        : file_(file), catalogue_(catalogue), problems_(problems) {}

    void Problem(const std::string& where, const std::string& what) {
        problems_.push_back(fmt::format("{}: {}: {}", file_, where, what));
    }

    // A whole number in [min, max]; `low` names what a smaller one is, `high` a larger one.
    std::optional<int> Number(const OJson& v, const std::string& where, long long min, const char* low,
                              long long max = INT_MAX, const char* high = nullptr) {
        // A value that is no int is explained against the whole int range, not the field's own: a
        // price of 3000000000 is "too large (at most 2147483647)", while a price of -1 passes here
        // and meets the low text below.
        std::optional<int> n = JsonInt(v);
        if (!n) {
            Problem(where, NotWholeNumber(v, INT_MIN, INT_MAX));
            return std::nullopt;
        }
        if (*n < min) {
            Problem(where, fmt::format("{} {}", low, *n));
            return std::nullopt;
        }
        // `high` may stay null only with the default max: an int cannot exceed INT_MAX, so this
        // branch is then out of reach. A caller who passes a smaller max must pass `high` too.
        if (*n > max) {
            Problem(where, fmt::format("{} {}", high, *n));
            return std::nullopt;
        }
        return n;
    }

    // Reads an object such as {"12": 3}, part 12 held three times. The loop goes on after a bad
    // entry so that every entry is checked, but one bad entry makes the whole map absent.
    std::optional<IntMap> Parts(const OJson& v, const std::string& key, SpriteData::Category category) {
        if (!v.is_object()) {
            Problem(key, "must be an object of part id to count, not " + TypeName(v));
            return std::nullopt;
        }
        IntMap map;
        std::set<int> seen;
        bool ok = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            const std::string& k = it.key();
            const std::string where = fmt::format("{}.\"{}\"", key, k);
            int id = 0;
            // from_chars skips no spaces and takes no plus sign, and the end test refuses trailing
            // characters, so " 7", "+7" and "7x" all fail. An id beyond int fails through ec.
            auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), id);
            if (k.empty() || ec != std::errc() || end != k.data() + k.size()) {
                Problem(where, "a part id must be a whole number");
                ok = false;
                continue;
            }
            // Compares numbers, not spellings: "7" and "07" are different JSON keys, which the
            // parser's duplicate check lets through, but the same part.
            if (!seen.insert(id).second) {
                Problem(where, fmt::format("part id {} is given twice", id));
                ok = false;
            }
            if (!catalogue_.FindRecord(category, id)) {
                Problem(where, fmt::format("the catalogue has no {} with id {}", CategoryName(category), id));
                ok = false;
            }
            std::optional<int> count = Number(it.value(), where, 1, "a count is at least 1, not");
            if (!count) ok = false;
            // ok covers the entries before this one too, so filling stops at the first problem;
            // the map is not returned after that anyway.
            if (ok) map.emplace_back(id, *count);
        }
        return ok ? std::optional(map) : std::nullopt;
    }

    std::optional<std::vector<CardData>> Cards(const OJson& v, const std::string& key) {
        if (!v.is_array()) {
            Problem(key, "must be a list of cards, not " + TypeName(v));
            return std::nullopt;
        }
        std::vector<CardData> cards;
        // Card id to the index where it first appeared. emplace leaves an existing entry alone, so
        // a third copy is also reported against the first. A card that failed its own check is not
        // entered and its id is compared with nothing.
        std::map<int, std::size_t> firstWithId;
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::string where = fmt::format("{}[{}]", key, i);
            std::optional<CardData> card = Card(v[i], where);
            if (!card) {
                ok = false;
                continue;
            }
            if (auto [at, fresh] = firstWithId.emplace(card->cardId, i); !fresh) {
                Problem(where, fmt::format("card id {} is given twice (also {}[{}])", card->cardId, key,
                                           at->second));
                ok = false;
            }
            cards.push_back(std::move(*card));
        }
        return ok ? std::optional(cards) : std::nullopt;
    }

  private:
    // Works in two stages: the shape of each field first, then the catalogue, which is asked only
    // about a card whose fields were all read.
    std::optional<CardData> Card(const OJson& v, const std::string& where) {
        if (!v.is_object()) {
            Problem(where, "a card must be an object, not " + TypeName(v));
            return std::nullopt;
        }
        bool ok = true;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (std::find(kCardFields.begin(), kCardFields.end(), it.key()) == kCardFields.end()) {
                Problem(where, fmt::format("unknown field \"{}\"", it.key()));
                ok = false;
            }
        CardData card;
        // Reads one required number into the card. A missing or refused field clears ok but does
        // not end the check, so a card with several faulty fields names them all.
        auto number = [&](const char* name, int& out, const char* low) {
            const auto it = v.find(name);
            if (it == v.end()) {
                Problem(where, fmt::format("a card needs the field \"{}\"", name));
                ok = false;
            } else if (std::optional<int> n = Number(*it, fmt::format("{}.{}", where, name), 0, low)) {
                out = *n;
            } else {
                ok = false;
            }
        };
        number("cardId", card.cardId, "a card id is at least 0, not");
        number("image", card.image, "a part id is at least 0, not");
        number("imageMat", card.imageMat, "a part id is at least 0, not");
        number("background", card.background, "a part id is at least 0, not");
        number("frame", card.frame, "a part id is at least 0, not");
        number("price", card.price, "a price is at least 0, not");
        if (const auto name = v.find("cardName"); name == v.end()) {
            Problem(where, "a card needs the field \"cardName\"");
            ok = false;
        } else if (!name->is_string()) {
            Problem(where + ".cardName", "must be a text, not " + TypeName(*name));
            ok = false;
        } else {
            card.cardName = name->get<std::string>();
        }
        // Skills may be missing or null, unlike the other fields; the card then keeps its default
        // skills. Skills() stands before `&& ok` so that it runs, and reports, even when an
        // earlier field has failed.
        if (const auto skills = v.find("skills"); skills != v.end() && !skills->is_null())
            ok = Skills(*skills, where + ".skills", card) && ok;
        if (!ok) return std::nullopt;
        // The texts from CardProblems must begin with "unknown ": those 8 characters are cut off
        // so that the rest completes "the catalogue has no ...".
        for (const std::string& p : catalogue_.CardProblems(card)) {
            Problem(where, "the catalogue has no " + p.substr(std::string("unknown ").size()));
            ok = false;
        }
        return ok ? std::optional(card) : std::nullopt;
    }

    // Skill ids as the card maker and the trading table give them: at most two, each once.
    bool Skills(const OJson& v, const std::string& where, CardData& card) {
        if (!v.is_array()) {
            Problem(where, "must be a list of skill ids or null, not " + TypeName(v));
            return false;
        }
        // Too long a list is refused as a whole, before its ids are looked at.
        if (v.size() > kMaxCardSkills) {
            Problem(where, fmt::format("a card has at most {} skills, not {}", kMaxCardSkills, v.size()));
            return false;
        }
        std::vector<int> ids;
        bool ok = true;
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::optional<int> id =
                Number(v[i], fmt::format("{}[{}]", where, i), 0, "a skill id is at least 0, not");
            if (!id) {
                ok = false;
            } else if (std::find(ids.begin(), ids.end(), *id) != ids.end()) {
                Problem(where, fmt::format("skill {} is given twice", *id));
                ok = false;
            } else {
                ids.push_back(*id);
            }
        }
        // Set even when an id was refused; Card() then drops the whole card because of the false
        // result.
        card.skills = std::move(ids);
        return ok;
    }

    const std::string& file_;
    const Catalogue& catalogue_;
    std::vector<std::string>& problems_;
};

std::optional<std::string> ReadFile(const std::string& path) {
    std::error_code ec;
    // Keeps out folders and other things that are no regular file; the error_code form returns
    // false for a missing path instead of throwing.
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    // An empty file gives an empty text, not an absent one, so the import reports it as no JSON
    // document and not as unreadable.
    return ss.str();
}

// Writes `text` to `path` through a temporary file beside it, so a failed write leaves no half file.
bool WriteFileWhole(const std::string& path, const std::string& text, std::string& why) {
    const std::string tmp = path + ".tmp";
    {
        // The inner block closes the stream before the rename. The flush pushes buffered text out
        // first, so a full disk shows in the stream's state while the target is still untouched.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            why = "cannot write " + tmp;
            std::error_code ec;
            fs::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    // The temporary file lies in the target's folder, so the rename stays within one file system
    // and replaces an older file in one step. The reason is composed before the clean-up, which
    // reuses ec.
    fs::rename(tmp, path, ec);
    if (ec) {
        why = "cannot write " + path + ": " + ec.message();
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Copies the save file (and its write-ahead log, if one is left) to the first free
// "<save>.before-import[-N]"; the name of the copy, or nothing with the reason.
std::optional<std::string> BackUp(const std::string& savePath, std::string& why) {
    std::string backup = savePath + ".before-import";
    std::error_code ec;
    // Earlier copies are never overwritten: the names tried are "<save>.before-import", then "-2",
    // "-3" and so on.
    for (int n = 2; fs::exists(backup, ec); ++n) backup = fmt::format("{}.before-import-{}", savePath, n);
    if (!fs::copy_file(savePath, backup, ec)) {
        why = fmt::format("cannot copy {} to {}: {}", savePath, backup, ec.message());
        return std::nullopt;
    }
    // The log goes under the copy's name plus "-wal", so that it stays paired with the copied
    // save.
    if (fs::exists(savePath + "-wal", ec) && !fs::copy_file(savePath + "-wal", backup + "-wal", ec)) {
        why = fmt::format("cannot copy {}-wal: {}", savePath, ec.message());
        return std::nullopt;
    }
    return backup;
}

// Only lines of level Error count; warnings pass without stopping a transfer.
std::vector<std::string> ErrorLines(const LogCapture& capture) {
    std::vector<std::string> out;
    for (const LogLine& l : capture.Lines())
        if (l.level == LogLevel::Error) out.push_back(l.text);
    return out;
}

}  // namespace

// Fills an image from the store and adds a line to `problems` for whatever could not be carried
// over. The image may be partly filled when problems were added, so callers must look at the list
// before using it. The capture comes first, so that it collects what the store logs during every
// load below.
SaveImage ReadSaveImage(SaveStore& store, std::vector<std::string>& problems) {
    LogCapture capture;
    SaveImage image;
    auto unreadable = [&](const char* key) {
        problems.push_back(fmt::format("the save's '{}' cannot be read", key));
    };
    // Tells a missing key from a broken one: a missing key leaves `out` empty without a word,
    // while a key that exists but does not load is a problem.
    auto scalar = [&](const char* key, std::optional<int>& out) {
        if (!store.KeyExists(key)) return;
        out = store.Load<int>(key);
        if (!out) unreadable(key);
    };
    scalar(save_keys::kCoin, image.coin);
    for (std::size_t i = 0; i < save_keys::kPartMaps.size(); ++i) {
        const char* key = save_keys::kPartMaps[i];
        if (!store.KeyExists(key)) continue;
        image.parts[i] = store.Load<IntMap>(key);
        if (!image.parts[i]) unreadable(key);
    }
    if (store.KeyExists(save_keys::kOwnCard)) {
        image.cards = store.Load<std::vector<CardData>>(save_keys::kOwnCard);
        if (!image.cards) unreadable(save_keys::kOwnCard);
    }
    scalar(save_keys::kPoolLevel, image.poolLevel);
    if (store.KeyExists(save_keys::kTutorialProgress)) {
        // Loaded as the enumeration type because that is how it is stored. The range is not tested
        // here; a step above 5 is caught when the export checks its own text.
        auto step = store.Load<StoredTutorialStep>(save_keys::kTutorialProgress);
        if (step)
            image.tutorialProgress = static_cast<int>(*step);
        else
            unreadable(save_keys::kTutorialProgress);
    }
    // The document holds the keys this build knows; anything else would be lost on the way.
    if (store.NewerFormat())
        problems.push_back(fmt::format(
            "the save was written by a newer version of Cardsmith (save format {}; this version knows {})",
            *store.NewerFormat(), SaveStore::kFormatVersion));
    for (const std::string& key : store.Keys()) {
        const bool known = key == save_keys::kOwnCard ||
                           std::find(save_keys::kPartMaps.begin(), save_keys::kPartMaps.end(), key) !=
                               save_keys::kPartMaps.end() ||
                           std::find(save_keys::kScalars.begin(), save_keys::kScalars.end(), key) !=
                               save_keys::kScalars.end();
        if (!known)
            problems.push_back(
                fmt::format("the save holds '{}', a key this version of Cardsmith does not know", key));
    }
    // Elements of a list the store could not decode are set aside and reported: the document
    // would lack them, so they count as problems too.
    for (const std::string& line : ErrorLines(capture)) problems.push_back(line);
    return image;
}

// The ordered JSON type keeps insertion order, so the order of the statements here is the order in
// the file. Empty fields are left out, while an empty map or card list is written as {} or [], so
// that absent and empty stay different.
nlohmann::ordered_json SaveImageToJson(const SaveImage& image) {
    OJson keys = OJson::object();
    if (image.coin) keys[save_keys::kCoin] = *image.coin;
    for (std::size_t i = 0; i < image.parts.size(); ++i) {
        if (!image.parts[i]) continue;
        OJson map = OJson::object();
        // JSON object keys are texts, so an id is written in decimal; Parts() turns it back into a
        // number.
        for (const auto& [id, count] : *image.parts[i]) map[std::to_string(id)] = count;
        keys[save_keys::kPartMaps[i]] = std::move(map);
    }
    if (image.cards) {
        OJson cards = OJson::array();
        for (const CardData& c : *image.cards) {
            // The card's fields in their declared order, so a card reads as it is defined.
            OJson card = OJson::object();
            // The plain json type sorts its keys by name, which is why the fields are copied over
            // one by one. at() throws if the card's conversion does not produce a listed field.
            const nlohmann::json j = c;
            for (const char* field : kCardFields) card[field] = j.at(field);
            cards.push_back(std::move(card));
        }
        keys[save_keys::kOwnCard] = std::move(cards);
    }
    if (image.poolLevel) keys[save_keys::kPoolLevel] = *image.poolLevel;
    if (image.tutorialProgress) keys[save_keys::kTutorialProgress] = *image.tutorialProgress;
    OJson doc = OJson::object();
    doc["format"] = kSaveExportFormat;
    doc["version"] = kSaveExportVersion;
    doc["keys"] = std::move(keys);
    return doc;
}

// Takes the highest pool level among the content's packs. Without packs, the default in SaveLimits
// stands.
SaveLimits LimitsOf(const std::string& contentDir, const Catalogue& catalogue) {
    SaveLimits limits;
    for (const CardpackDefinition& pack : LoadCardpacks(contentDir, catalogue).packs)
        limits.highestPoolLevel = std::max(limits.highestPoolLevel, pack.poolLevel);
    return limits;
}

// Changes the image in place and returns one note for each key it changed; an empty list means
// that nothing was altered. The store is not touched. Absent fields stay absent.
std::vector<std::string> RepairSaveImage(SaveImage& image, const Catalogue& catalogue,
                                         const SaveLimits& limits) {
    std::vector<std::string> notes;
    for (std::size_t i = 0; i < image.parts.size(); ++i) {
        if (!image.parts[i]) continue;
        CountsRepair r = RepairCounts(*image.parts[i], kPartCategories[i], &catalogue);
        if (!r.Changed()) continue;
        // The note is made before r.kept is moved away.
        notes.push_back(fmt::format("'{}': {}", save_keys::kPartMaps[i], r.Describe()));
        image.parts[i] = std::move(r.kept);
    }
    if (image.cards) {
        CardsRepair r = RepairCards(*image.cards, &catalogue);
        if (r.Changed()) {
            notes.push_back(fmt::format("'{}': {}", save_keys::kOwnCard, r.Describe()));
            image.cards = std::move(r.cards);
        }
    }
    // Only lowers: with a highest level of 3, a stored 7 becomes 3. Coin, the tutorial step and a
    // pool level below 1 are not mended here, so on export the document check decides about them.
    if (image.poolLevel && *image.poolLevel > limits.highestPoolLevel) {
        notes.push_back(fmt::format("'{}': {} is above the highest pack level {}, which it becomes",
                                    save_keys::kPoolLevel, *image.poolLevel, limits.highestPoolLevel));
        image.poolLevel = limits.highestPoolLevel;
    }
    return notes;
}

// Returns an image only for a document without any problem. It stops early just where nothing
// further can be examined (no JSON, no object at the top, no "keys" object); otherwise it goes on
// to collect the remaining problems.
std::optional<SaveImage> CheckSaveDocument(const std::string& text, const std::string& file,
                                           const Catalogue& catalogue, const SaveLimits& limits,
                                           std::vector<std::string>& problems) {
    // The caller's list may already hold lines, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t before = problems.size();
    std::optional<OJson> doc = ParseNamingDuplicates(text, file, problems);
    if (!doc) return std::nullopt;
    DocumentCheck check(file, catalogue, problems);
    if (!doc->is_object()) {
        check.Problem("the document", "must be an object, not " + TypeName(*doc));
        return std::nullopt;
    }
    for (const std::string& k : UnknownKeys(*doc, {"format", "version", "keys"}))
        check.Problem("the document", fmt::format("unknown key \"{}\"", k));
    const auto format = doc->find("format");
    if (format == doc->end() || *format != kSaveExportFormat)
        check.Problem("format", fmt::format("must be \"{}\"", kSaveExportFormat));
    const auto version = doc->find("version");
    // JsonInt gives an empty optional for anything that is no int, and that compares unequal to
    // the version, so a text or a fraction is refused here as well.
    if (version == doc->end() || JsonInt(*version) != kSaveExportVersion)
        check.Problem("version",
                      fmt::format("must be {} (the only version this game reads)", kSaveExportVersion));
    const auto keys = doc->find("keys");
    if (keys == doc->end() || !keys->is_object()) {
        check.Problem("keys", "must be an object of the save's keys");
        return std::nullopt;
    }

    std::vector<std::string_view> known = {save_keys::kCoin, save_keys::kOwnCard, save_keys::kPoolLevel,
                                           save_keys::kTutorialProgress};
    known.insert(known.end(), save_keys::kPartMaps.begin(), save_keys::kPartMaps.end());
    for (auto it = keys->begin(); it != keys->end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            check.Problem("keys", fmt::format("unknown key \"{}\"", it.key()));

    SaveImage image;
    // The pointer leads into doc, which lives to the end of the function; null means that the
    // document lacks the key, and the image's field then stays empty.
    auto field = [&](const char* key) -> const OJson* {
        auto it = keys->find(key);
        return it == keys->end() ? nullptr : &*it;
    };
    if (const OJson* v = field(save_keys::kCoin))
        image.coin = check.Number(*v, save_keys::kCoin, 0, "a balance is at least 0, not");
    for (std::size_t i = 0; i < save_keys::kPartMaps.size(); ++i)
        if (const OJson* v = field(save_keys::kPartMaps[i]))
            image.parts[i] = check.Parts(*v, save_keys::kPartMaps[i], kPartCategories[i]);
    if (const OJson* v = field(save_keys::kOwnCard)) image.cards = check.Cards(*v, save_keys::kOwnCard);
    // The formatted text is a temporary that lives until the whole call has returned, long enough
    // for Number to use its c_str(). With a highest level of 3, a 5 reads "the pack level is at
    // most 3 (the highest pack's), not 5".
    if (const OJson* v = field(save_keys::kPoolLevel))
        image.poolLevel = check.Number(
            *v, save_keys::kPoolLevel, 1, "the pack level is at least 1, not", limits.highestPoolLevel,
            fmt::format("the pack level is at most {} (the highest pack's), not", limits.highestPoolLevel)
                .c_str());
    if (const OJson* v = field(save_keys::kTutorialProgress)) {
        image.tutorialProgress =
            check.Number(*v, save_keys::kTutorialProgress, 0, "a tutorial step is at least 0, not");
        if (image.tutorialProgress && *image.tutorialProgress > kLastTutorialStep) {
            check.Problem(save_keys::kTutorialProgress,
                          fmt::format("a tutorial step is at most {}, not {}", kLastTutorialStep,
                                      *image.tutorialProgress));
            image.tutorialProgress.reset();
        }
    }
    // An empty field can mean absent or refused, and the image alone does not tell which. The
    // count does, duplicate keys from the parser included.
    if (problems.size() != before) return std::nullopt;
    return image;
}

// Makes the store's known keys match the image, deletions included. False, with the first logged
// error or a general reason in `why`, when a call failed or the store logged an error.
bool WriteSaveImage(SaveStore& store, const SaveImage& image, std::string& why) {
    LogCapture capture;
    bool ok = true;
    {
        // The scope closes before the errors are gathered below, so anything the store logs at its
        // end also counts against the import.
        SaveScope scope(store);
        auto put = [&](const char* key, const auto& value) {
            // An absent value deletes the key, or the old save's value would survive the import.
            // The store call stands before `&& ok` so that the remaining keys are still tried
            // after a failure.
            if (value)
                ok = store.Save(key, *value) && ok;
            else if (store.KeyExists(key))
                ok = store.DeleteKey(key) && ok;
        };
        put(save_keys::kCoin, image.coin);
        for (std::size_t i = 0; i < image.parts.size(); ++i) put(save_keys::kPartMaps[i], image.parts[i]);
        put(save_keys::kOwnCard, image.cards);
        put(save_keys::kPoolLevel, image.poolLevel);
        // Converted back to the type that ReadSaveImage loads, so that the stored form stays the
        // same in both directions.
        std::optional<StoredTutorialStep> step;
        if (image.tutorialProgress) step = static_cast<StoredTutorialStep>(*image.tutorialProgress);
        put(save_keys::kTutorialProgress, step);
    }
    std::vector<std::string> errors = ErrorLines(capture);
    if (ok && errors.empty()) return true;
    why = errors.empty() ? "the save store refused a value" : errors.front();
    return false;
}

// Returns the process's exit code. The save is opened read-only, repairs touch only the image in
// memory, and the target file is written after the last check has passed.
int ExportSaveCommand(const std::string& savePath, const std::string& contentDir, const std::string& file) {
    std::error_code ec;
    if (savePath == SaveStore::kInMemory || !fs::is_regular_file(savePath, ec)) {
        std::cerr << "cardsmith: no save file at " << savePath << " (choose one with --save FILE)\n";
        return automation::kExitUsage;
    }
    // The document holds the save as this content plays it, so it needs the content.
    std::optional<Catalogue> catalogue = LoadGameContent(contentDir);
    if (!catalogue) return automation::kExitBrokenContent;
    const SaveLimits limits = LimitsOf(contentDir, *catalogue);
    // Opening the file read-only says that changes are not kept; an export makes none.
    Log::SetConsoleLevel(LogLevel::Warning);
    std::vector<std::string> problems;
    SaveImage image;
    {
        LogCapture opening;  // a file the store cannot use would export as an empty save
        SaveStore store(savePath, SaveStore::Access::ReadOnly);
        // When opening already logged errors, the image stays empty; the text made from it below
        // is never written, because `problems` is not empty.
        problems = ErrorLines(opening);
        if (problems.empty()) image = ReadSaveImage(store, problems);
    }
    const std::vector<std::string> repairs = RepairSaveImage(image, *catalogue, limits);
    const std::string text = SaveImageToJson(image).dump(2) + "\n";
    // Whatever the export writes, the import takes: a value it would refuse stops the export here.
    if (problems.empty()) {
        // Collected apart from `problems` so that each line can say where it comes from. A stored
        // coin of -5, for instance, is not repaired and stops the export here with "a balance is
        // at least 0, not -5".
        std::vector<std::string> refused;
        if (!CheckSaveDocument(text, file, *catalogue, limits, refused))
            for (const std::string& p : refused) problems.push_back("the import would refuse it: " + p);
    }
    if (!problems.empty()) {
        for (const std::string& p : problems) std::cerr << p << '\n';
        std::cerr << "cardsmith: the save at " << savePath << " cannot be exported whole; nothing written\n";
        return automation::kExitScriptFailed;
    }
    std::string why;
    if (!WriteFileWhole(file, text, why)) {
        std::cerr << "cardsmith: " << why << '\n';
        return automation::kExitUsage;
    }
    // Told only once the file is written, so a failed export does not speak of repairs.
    for (const std::string& r : repairs)
        std::cerr << "cardsmith: exported as the game loads it, repaired: " << r << '\n';
    std::cout << "cardsmith: exported the save at " << savePath << " to " << file << '\n';
    return automation::kExitOk;
}

// The order of steps protects the save: the document is checked in full first, then come the lock,
// the copy and the write. Each failure before the write returns with the save's contents not yet
// replaced.
int ImportSaveCommand(const std::string& savePath, const std::string& contentDir, const std::string& file) {
    if (savePath == SaveStore::kInMemory) {
        std::cerr << "cardsmith: --save :memory: keeps nothing; name a save file to import into\n";
        return automation::kExitUsage;
    }
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
        std::cerr << "cardsmith: cannot read " << file << '\n';
        return automation::kExitUsage;
    }
    std::optional<Catalogue> catalogue = LoadGameContent(contentDir);
    if (!catalogue) return automation::kExitBrokenContent;
    std::vector<std::string> problems;
    // Unlike on export, nothing is repaired: a document with a value out of range is refused, and
    // all lines found are printed.
    std::optional<SaveImage> image =
        CheckSaveDocument(*text, file, *catalogue, LimitsOf(contentDir, *catalogue), problems);
    if (!image) {
        for (const std::string& p : problems) std::cerr << p << '\n';
        std::cerr << fmt::format("cardsmith: {} is refused ({} problem{}); the save is unchanged\n", file,
                                 problems.size(), problems.size() == 1 ? "" : "s");
        return automation::kExitScriptFailed;
    }

    std::string why;
    // Held from before the copy until the import is written: a game playing this save would
    // overwrite the import with its memory.
    SaveLock lock = SaveLock::Take(savePath);
    if (lock.state() == SaveLock::State::HeldElsewhere) {
        std::cerr << "cardsmith: " << SaveLock::kInUseMessage << " (" << savePath
                  << "); close the game first. Nothing imported\n";
        return automation::kExitSaveInUse;
    }
    // Stays empty when there is no save yet; the import then goes on without a copy, and the
    // closing message leaves the copy out.
    std::optional<std::string> backup;
    std::error_code ec;
    if (fs::exists(savePath, ec)) {
        backup = BackUp(savePath, why);
        if (!backup) {
            std::cerr << "cardsmith: " << why << "; the save is unchanged\n";
            return automation::kExitUsage;
        }
    }
    // The lock moves into the store, so it is not released between the copy and the write.
    SaveStore store(savePath, SaveStore::Access::ReadWrite, std::move(lock));
    // The store can open without being able to keep changes; without this test the import would
    // report a success that is gone after the run.
    if (!store.IsPersistent() || store.IsReadOnly()) {
        std::cerr << "cardsmith: the save at " << savePath << " cannot be written; nothing imported\n";
        return automation::kExitUsage;
    }
    if (!WriteSaveImage(store, *image, why)) {
        std::cerr << "cardsmith: the import was not written (" << why << "); the save is unchanged\n";
        return automation::kExitScriptFailed;
    }
    std::cout << "cardsmith: the save at " << savePath << " now holds " << file;
    if (backup) std::cout << "; the previous save is kept as " << *backup;
    std::cout << '\n';
    return automation::kExitOk;
}

}  // namespace cs
