// Stored values as the save store reads them back. The input is what a damaged or hand-edited save
// file could hold: its first byte picks the kind recorded for the integer key, and the rest, split
// at zero bytes, is the integer key's text, the part-count map's text and then one text per element
// of the card list. The values are written under the store's own rows, then the store is opened
// again and reads every key as every type. Whatever it accepts must survive a save and a load
// unchanged; whatever it refuses is kept aside, never lost.
#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/card_data.h"
#include "frame/save_keys.h"
#include "fuzz_support.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"

namespace {

enum class Tutorial : int { A, B };

const std::string& DbPath() {
    static const std::string path = [] {
        std::error_code ec;
        std::filesystem::path dir = std::filesystem::is_directory("/dev/shm", ec)
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path();
        return (dir / ("cardsmith-fuzz-save-" + std::to_string(::getpid()) + ".db")).string();
    }();
    return path;
}

void Exec(sqlite3* db, const char* sql, const std::vector<std::string>& binds) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::abort();
    for (size_t i = 0; i < binds.size(); ++i)
        sqlite3_bind_text(s, static_cast<int>(i + 1), binds[i].data(), static_cast<int>(binds[i].size()),
                          SQLITE_TRANSIENT);
    if (sqlite3_step(s) != SQLITE_DONE) std::abort();
    sqlite3_finalize(s);
}

void RemoveDb() {
    cs::SaveStore::RemoveFiles(DbPath());
}

template <class T>
void ExpectRoundTrip(cs::SaveStore& store, const char* key, const T& value) {
    if (!store.Save(key, value)) std::abort();
    std::optional<T> again = store.template Load<T>(key);
    if (!again || !(*again == value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (cs::fuzz::SilenceLog(), true);
    (void)quiet;
    if (size == 0) return 0;
    static const char* const kKinds[] = {"int", "enum", "map", "list", "junk"};
    const std::string coinKind = kKinds[data[0] % 5];
    std::vector<std::string> fields(1);
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == 0) {
            fields.emplace_back();
        } else {
            fields.back() += static_cast<char>(data[i]);
        }
    }
    fields.resize(std::max<std::size_t>(fields.size(), 2));
    const std::size_t cards = fields.size() - 2;

    RemoveDb();
    {
        cs::SaveStore store(DbPath());
        store.Save(cs::save_keys::kCoin, 1);
        store.Save(cs::save_keys::kOwnImage, cs::IntMap{{1, 1}});
        store.Save(cs::save_keys::kOwnCard, std::vector<cs::CardData>(cards));
    }
    {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
        Exec(db, "UPDATE kv SET kind = ?1, value = ?2 WHERE key = 'Coin'", {coinKind, fields[0]});
        Exec(db, "UPDATE kv SET value = ?1 WHERE key = 'ownImage'", {fields[1]});
        for (std::size_t i = 0; i < cards; ++i)
            Exec(db,
                 "UPDATE list_items SET value = ?1 WHERE key = 'ownCard' AND pos = "
                 "(SELECT pos FROM list_items WHERE key = 'ownCard' ORDER BY pos LIMIT 1 OFFSET ?2)",
                 {fields[2 + i], std::to_string(i)});
        sqlite3_close(db);
    }

    cs::SaveStore store(DbPath());
    for (const char* key : {cs::save_keys::kCoin, cs::save_keys::kOwnImage, cs::save_keys::kOwnCard}) {
        std::optional<int> i = store.Load<int>(key);
        std::optional<Tutorial> e = store.Load<Tutorial>(key);
        std::optional<cs::IntMap> m = store.Load<cs::IntMap>(key);
        std::optional<std::vector<cs::CardData>> l = store.Load<std::vector<cs::CardData>>(key);
        if (i) ExpectRoundTrip(*&store, "Coin.copy", *i);
        if (m) ExpectRoundTrip(store, "ownImage.copy", *m);
        if (l) {
            // An element that was not read is kept aside, and an edit in the middle saves as it reads.
            if (std::string_view(key) == cs::save_keys::kOwnCard && l->size() < cards &&
                store.DamagedValues(key).empty())
                std::abort();
            std::vector<cs::CardData> edited = *l;
            edited.insert(edited.begin() + static_cast<std::ptrdiff_t>(edited.size() / 2), cs::CardData{});
            if (!store.Save(key, edited)) std::abort();
            std::optional<std::vector<cs::CardData>> again = store.Load<std::vector<cs::CardData>>(key);
            if (!again || *again != edited) std::abort();
        }
        (void)e;
    }
    return 0;
}
