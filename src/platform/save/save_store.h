#pragma once
// The game's key/value save store, on an SQLite file.
//
// Values are JSON text, so the file is readable with the sqlite3 tool:
//   kv(key, kind, value)            one row per key; kind is "int", "enum", "map" or "list"
//   list_items(key, pos, value)     one row per element of a list
// A list's elements are in pos order, unless its kv value is a JSON array of positions: then they
// are in that order (a list re-sorted in place keeps its rows and stores only the new order).
//   damaged_values(...)             values that could not be decoded, kept instead of lost
// Every Save is one committed transaction, durable before it returns, unless a SaveScope is open:
// then the saves of the scope commit together when it ends (save_scope.h). Saving a list writes
// only the elements that differ from what is stored, so one change to a long list touches O(1)
// rows; a list whose elements carry an identity (SaveListChange with `id`) also keeps the rows of
// elements that only moved.
//
// A file that is not a database or fails its integrity check is moved aside (never written),
// the error is logged and the store starts empty. A stored value that does not decode as the
// requested type is reported and treated as absent, and so are list rows left without their key.
// A file this user may not write, or one that cannot be written now (no room for the journal
// index on a full disk), is read into memory: the saved progress is there for the run, and
// nothing is written back. ReadOnlyCause says why, for the player.
//
// A save or an action whose saves do not reach the file is rolled back and OnWriteFailed tells
// every holder of saved state, which reads the file again: memory never runs ahead of the file.
//
// A store that writes its file holds the file's SaveLock for its whole life: while one run plays
// a save, another that opens it for writing touches nothing and says so (HeldElsewhere).
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/save/save_lock.h"

namespace cs {

// The JSON side of saved lists (save_codec.h): a file that saves or loads a list of records
// includes save_codec.h, so this header, which every user of the store reads, needs no JSON.
template <class T>
struct SaveCodec;
template <class T>
struct SavedText;

// A map from integer to integer as the store hands it back: its entries in their saved order (a
// damaged file may give an id twice; the owner of the map repairs it).
using IntMap = std::vector<std::pair<int, int>>;

// Anything iterable whose elements have integer `first` and `second`.
template <class M>
concept IntMapLike = requires(const M& m) {
    std::begin(m);
    std::end(m);
    { std::begin(m)->first } -> std::convertible_to<int>;
    { std::begin(m)->second } -> std::convertible_to<int>;
};

class SaveStore {
  public:
    static constexpr std::string_view kInMemory = ":memory:";
    // It writes the player's file: the host opens it with the path it was given and installs
    // it (Engine::SetService); the engine never opens one on its own.
    static constexpr bool kInstalledByHost = true;
    struct Impl;  // the database connection, kept out of this header

    enum class Access {
        ReadWrite,
        ReadOnly,  // the file is read into memory and never written, as for a file we may not write
        // Every read sees the file as the run that holds it has written it so far; takes no
        // lock and writes nothing (a checker beside the game).
        Watch,
    };

    // A value kept in damaged_values instead of being lost.
    struct DamagedValue {
        std::string kind;
        std::string value;
        std::string reason;
        bool operator==(const DamagedValue&) const = default;
    };

    // Opens (or creates) the save file; kInMemory keeps everything in memory. `held`: the file's
    // lock, taken already by a caller that had to do something first (back the file up); without
    // it a ReadWrite store takes the lock itself.
    explicit SaveStore(std::string path = DefaultPath(), Access access = Access::ReadWrite,
                       SaveLock held = {});
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    // $XDG_DATA_HOME/cardsmith/save.db, else ~/.local/share/cardsmith/save.db.
    static std::string DefaultPath();
    // The files SQLite keeps beside a save while it is open or after it was cut off.
    static constexpr std::array<const char*, 3> kJournalSuffixes = {"-wal", "-shm", "-journal"};
    // Deletes a save file and its journals (a leftover journal would be replayed into a new file of
    // the same name); the error of deleting the file itself, if any.
    static std::error_code RemoveFiles(const std::string& path);

    // The save file's path.
    const std::string& Path() const { return path_; }
    // False when the file could not be used and this run's saves live in memory only.
    bool IsPersistent() const { return persistent_; }
    // The file's values were read, but this run's saves are not written back to it.
    bool IsReadOnly() const { return readOnly_; }
    // Another run (or another store in this process) holds the file's lock: this store did not
    // open the file, keeps its saves in memory and must not be played on.
    bool HeldElsewhere() const { return heldElsewhere_; }
    // A SaveScope is open on this store.
    bool InScope() const;

    // Why a file is read but not written; None for a store that writes its file (or keeps its
    // saves in memory because no file could be used).
    enum class ReadOnlyCause {
        None,
        Requested,    // the caller asked for it (an export, a checker)
        NotWritable,  // this user may not write the file or its folder
        NewerFormat,  // written by a newer version (NewerFormat())
        DiskFull,     // no room for the files SQLite keeps beside the save
        CannotWrite,  // another error of the disk (ReadOnlyDetail())
    };
    // Why this run's saves are not written back (when IsReadOnly).
    ReadOnlyCause ReadOnlyReason() const { return readOnlyCause_; }
    // SQLite's error for DiskFull and CannotWrite; empty otherwise.
    const std::string& ReadOnlyDetail() const { return readOnlyDetail_; }

    // Why the saves of an action (or a lone save) did not reach the file.
    struct WriteFailure {
        enum class Cause { DiskFull, NotPermitted, Other };
        Cause cause = Cause::Other;
        std::string detail;   // SQLite's first error of the action, as logged
        bool action = false;  // the saves of a SaveScope, not a lone save
    };
    // Runs once a lone save or an action (the outermost SaveScope) failed and was rolled back: the
    // file holds what it held before. Holders of saved state read it again here; what they save
    // while it runs is refused quietly, since the file holds it already.
    Event<const WriteFailure&> OnWriteFailed;
    // The last failure since the store was opened, if any.
    const std::optional<WriteFailure>& LastWriteFailure() const { return lastWriteFailure_; }
    // How many failures there were since the store was opened.
    int WriteFailureCount() const { return writeFailures_; }
    // Called after every commit that reaches the file: a save outside any scope, or the end of
    // the outermost scope. A host whose files live in memory until it copies them out (the
    // browser's storage) copies them from here, so a finished action is never left behind.
    void SetCommitListener(std::function<void()> listener);

    // The format version of this build's saves; a file written by a newer build is opened as a
    // read-only file is (its progress shown, nothing written) and keeps its version.
    // 2: a list may store its order apart from its rows (files of version 1 load as ever and are
    // marked 2 when first opened for writing).
    static constexpr int kFormatVersion = 2;
    // The file's format version when it is newer than kFormatVersion.
    std::optional<long long> NewerFormat() const { return newerFormat_; }

    // The file's metadata beside its format version (table meta): the first version of the game
    // that played the file (the one that made it, for files made since) and the last one. A file
    // from before it has neither and loads as ever; its next run records them.
    static constexpr std::string_view kFirstVersion = "first_version";
    static constexpr std::string_view kLastVersion = "last_version";
    // Records `gameVersion` as the last version (and the first when none is known). Writes only
    // when that changes, and never to a store that does not write its file.
    bool RecordGameVersion(std::string_view gameVersion);
    // A metadata value; absent when the file has none.
    std::optional<std::string> Metadata(std::string_view key) const;

    // Whether a value is stored under `key`.
    bool KeyExists(std::string_view key) const;
    // Every stored key, in key order.
    std::vector<std::string> Keys() const;
    // Removes the value under `key` (and its list rows); false when that could not be written.
    bool DeleteKey(std::string_view key);

    // Each returns whether the value is now stored; a failure is logged.
    bool Save(std::string_view key, int value);

    // An enumeration, stored as its integer.
    template <class E>
    requires std::is_enum_v<E>
    bool Save(std::string_view key, E value) {
        return SaveInteger(key, Kind::Enum, static_cast<long long>(value));
    }

    // A map of integers (part id to count, say), in its own order.
    template <IntMapLike M>
    bool Save(std::string_view key, const M& map) {
        IntMap entries;
        for (const auto& e : map) entries.emplace_back(static_cast<int>(e.first), static_cast<int>(e.second));
        return SaveMap(key, entries);
    }

    template <class T>
    requires(!IntMapLike<std::vector<T>>) bool Save(std::string_view key, const std::vector<T>& list) {
        return SaveListChange(key, list, 0, 0);
    }

    // Save(key, list) for a caller that knows what it changed: it vouches that the first
    // `unchangedFront` and the last `unchangedBack` elements of `list` are the ones stored, which
    // spares comparing them. Hints that do not fit the stored length are ignored.
    template <class T>
    requires(!IntMapLike<std::vector<T>>) bool SaveListChange(std::string_view key,
                                                              const std::vector<T>& list,
                                                              std::size_t unchangedFront,
                                                              std::size_t unchangedBack) {
        return SaveListImpl<T, std::nullptr_t>(key, list, unchangedFront, unchangedBack, nullptr);
    }
    // The same for a list whose elements `id(element)` tells apart (distinct within the list): an
    // element stored before keeps its row wherever it moved, so a re-sort stores the new order
    // (one value) instead of rewriting every row that moved.
    template <class T, class Id>
    requires(!IntMapLike<std::vector<T>> && std::invocable<const Id&, const T&>) bool SaveListChange(
        std::string_view key, const std::vector<T>& list, std::size_t unchangedFront,
        std::size_t unchangedBack, const Id& id) {
        return SaveListImpl(key, list, unchangedFront, unchangedBack, &id);
    }

    // Absent when the key is missing or its value is not of type T (the latter is logged).
    // T: int, an enumeration, IntMap, or std::vector of a record with a SaveCodec.
    template <class T>
    std::optional<T> Load(std::string_view key);

    // The stored value, or `fallback` when it is missing or of another type.
    template <class T>
    T Load(std::string_view key, T fallback) {
        std::optional<T> v = Load<T>(key);
        return v ? std::move(*v) : std::move(fallback);
    }

    // Keeps a value that its owner cannot use (e.g. entries it repaired away) in damaged_values.
    bool KeepAside(std::string_view key, std::string_view kind, std::string_view value,
                   std::string_view reason);
    // What damaged_values holds for a key, oldest first.
    std::vector<DamagedValue> DamagedValues(std::string_view key);

  private:
    friend class SaveScope;

    enum class Kind { Int, Enum, Map, List };

    // What is stored under one list key: row positions in list order, and the decoded records
    // when they are known, so that a save can compare without reading the file again.
    struct ListCache {
        bool isList = false;
        std::vector<std::int64_t> pos;
        bool orderStored = false;      // the kv value holds the order (else pos order is list order)
        std::vector<std::string> raw;  // stored text, until the records are decoded
        std::shared_ptr<void> items;   // std::vector<std::unique_ptr<T>>, cheap to edit in the middle
        const std::type_info* type = nullptr;
        // Callers' hints are measured against what they last loaded or saved here; a cache read
        // afresh from the file (first use, or after a failure) takes no hint.
        bool trustHints = false;
    };
    struct ListRow {
        std::int64_t pos;
        std::string value;
    };
    static constexpr std::size_t kNewRow = static_cast<std::size_t>(-1);
    // Which stored row each element of a save's changed middle keeps (an index into the stored
    // list, or kNewRow) and whether its text is written again. Without one, the middle is
    // matched by place.
    struct RowMatch {
        std::vector<std::size_t> from;
        std::vector<bool> rewrite;
    };

    template <class T, class Id>
    bool SaveListImpl(std::string_view key, const std::vector<T>& list, std::size_t unchangedFront,
                      std::size_t unchangedBack, const Id* id);

    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};

    void OpenInMemory();
    // Logs why the file cannot serve and keeps this run's saves in memory.
    void Unusable(const std::string& why);
    // Reads the file into memory, never writing it, for `cause` (`detail`: SQLite's error).
    void OpenReadOnly(ReadOnlyCause cause, const std::string& detail = {});
    // Tells OnWriteFailed's listeners, outside any scope, that the file kept its old state;
    // `action`: the saves of a whole scope were lost.
    void WriteFailed(bool failed, bool action = false);
    // Notes a file format newer than ours; true when there is one.
    bool NoteNewerFormat();
    void OpenWatching();

    bool SaveInteger(std::string_view key, Kind kind, long long value);
    bool SaveMap(std::string_view key, const IntMap& map);
    std::optional<long long> LoadInteger(std::string_view key, long long min, long long max,
                                         const char* typeName);
    std::optional<IntMap> LoadMap(std::string_view key);
    // The rows of a list in list order; `orderStored`: the order came from the kv value.
    std::optional<std::vector<ListRow>> ReadListRows(std::string_view key, bool* orderStored = nullptr);
    // Moves undecodable elements to damaged_values; the others stay in place.
    bool SetAsideListRows(std::string_view key, const std::vector<std::int64_t>& pos, const char* typeName);
    void ReportUndecodable(std::string_view key, const char* typeName, std::string_view detail);

    ListCache& CacheSlot(std::string_view key);
    // The cache of a key, read from the file when this run has not seen it; null on a read error.
    ListCache* PrepareListCache(std::string_view key);
    // Stores list[0, newSize) given that its first `prefix` and last `suffix` elements equal the
    // stored ones; encode(i) gives the text of element i.
    // `match`: how the middle's elements map onto stored rows; null matches them by place.
    bool WriteList(std::string_view key, ListCache& cache, std::size_t newSize, std::size_t prefix,
                   std::size_t suffix, const std::function<std::string(std::size_t)>& encode,
                   const RowMatch* match);
    bool WriteListRows(std::string_view key, ListCache& cache, std::size_t newSize, std::size_t prefix,
                       std::size_t suffix, const std::function<std::string(std::size_t)>& encode,
                       const RowMatch* match);
    bool KeepAsideRow(std::string_view key, std::string_view kind, std::string_view value,
                      std::string_view reason);
    void ForgetList(std::string_view key);

    void BeginScope();
    // `unwinding`: the scope is left by an exception, which rolls the action back.
    void EndScope(bool unwinding);

    template <class T>
    static const char* RecordName() {
        if constexpr (requires { SaveCodec<T>::kName; }) {
            return SaveCodec<T>::kName;
        } else {
            return "record";
        }
    }

    template <class T>
    static bool Same(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return SaveCodec<T>::Encode(a) == SaveCodec<T>::Encode(b);
        }
    }

    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool persistent_ = false;
    bool readOnly_ = false;
    bool heldElsewhere_ = false;
    std::optional<long long> newerFormat_;
    ReadOnlyCause readOnlyCause_ = ReadOnlyCause::None;
    std::string readOnlyDetail_;
    std::optional<WriteFailure> lastWriteFailure_;
    int writeFailures_ = 0;
    SaveLock lock_;
};

template <class T, class Id>
bool SaveStore::SaveListImpl(std::string_view key, const std::vector<T>& list, std::size_t unchangedFront,
                             std::size_t unchangedBack, const Id* id) {
    using Snapshot = std::vector<std::unique_ptr<T>>;
    ListCache* cache = PrepareListCache(key);
    if (!cache) return false;

    auto* old =
        cache->type && *cache->type == typeid(T) ? static_cast<Snapshot*>(cache->items.get()) : nullptr;
    if (!old && cache->raw.size() == cache->pos.size()) {
        // First save of this key in this run: decode what is stored to compare against it.
        auto decoded = std::make_shared<Snapshot>();
        decoded->reserve(cache->raw.size());
        bool ok = true;
        for (const std::string& text : cache->raw) {
            std::optional<T> v = SavedText<T>::Decode(text);
            if (!v) {
                ok = false;
                break;
            }
            decoded->push_back(std::make_unique<T>(std::move(*v)));
        }
        if (ok) {
            cache->items = decoded;
            cache->type = &typeid(T);
            old = decoded.get();
        }
    }
    cache->raw.clear();

    std::size_t prefix = 0, suffix = 0;
    if (old) {
        const std::size_t limit = std::min(old->size(), list.size());
        if (cache->trustHints && unchangedFront + unchangedBack <= limit) {
            prefix = unchangedFront;
            suffix = unchangedBack;
        }
        while (prefix < limit - suffix && Same(*(*old)[prefix], list[prefix])) ++prefix;
        while (suffix < limit - prefix &&
               Same(*(*old)[old->size() - 1 - suffix], list[list.size() - 1 - suffix]))
            ++suffix;
    }
    std::optional<RowMatch> match;
    if constexpr (!std::is_same_v<Id, std::nullptr_t>) {
        const std::size_t oldMid = old ? old->size() - prefix - suffix : 0;
        const std::size_t newMid = list.size() - prefix - suffix;
        if (oldMid > 0 && newMid > 0) {
            // Elements of the middle find their stored rows by identity; an identity given twice
            // keeps one row.
            using IdValue = std::decay_t<std::invoke_result_t<const Id&, const T&>>;
            std::unordered_map<IdValue, std::size_t> stored;
            stored.reserve(oldMid);
            for (std::size_t j = prefix; j < prefix + oldMid; ++j) stored.emplace((*id)(*(*old)[j]), j);
            match.emplace();
            match->from.assign(newMid, kNewRow);
            match->rewrite.assign(newMid, true);
            for (std::size_t j = 0; j < newMid; ++j) {
                const T& now = list[prefix + j];
                auto it = stored.find((*id)(now));
                if (it == stored.end() || it->second == kNewRow) continue;
                match->from[j] = it->second;
                match->rewrite[j] = !Same(*(*old)[it->second], now);
                it->second = kNewRow;  // taken
            }
        }
    }
    const bool ok = WriteList(
        key, *cache, list.size(), prefix, suffix,
        [&list](std::size_t i) { return SavedText<T>::Encode(list[i]); }, match ? &*match : nullptr);
    if (!ok) return false;

    if (!old) {
        auto made = std::make_shared<Snapshot>();
        cache->items = made;
        cache->type = &typeid(T);
        old = made.get();
        prefix = suffix = 0;
    }
    Snapshot fresh;
    fresh.reserve(list.size() - prefix - suffix);
    for (std::size_t i = prefix; i < list.size() - suffix; ++i) {
        const std::size_t j = i - prefix;
        if (match && match->from[j] != kNewRow && !match->rewrite[j])
            fresh.push_back(std::move((*old)[match->from[j]]));  // the stored copy, unchanged
        else
            fresh.push_back(std::make_unique<T>(list[i]));
    }
    const auto at = old->erase(old->begin() + static_cast<std::ptrdiff_t>(prefix),
                               old->end() - static_cast<std::ptrdiff_t>(suffix));
    old->insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    return true;
}

template <class T>
std::optional<T> SaveStore::Load(std::string_view key) {
    if constexpr (std::is_same_v<T, int>) {
        auto v =
            LoadInteger(key, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "integer");
        if (!v) return std::nullopt;
        return static_cast<int>(*v);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        auto v = LoadInteger(key, static_cast<long long>(std::numeric_limits<U>::min()),
                             static_cast<long long>(std::numeric_limits<U>::max()), "enumeration value");
        if (!v) return std::nullopt;
        return static_cast<T>(static_cast<U>(*v));
    } else if constexpr (std::is_same_v<T, IntMap>) {
        return LoadMap(key);
    } else if constexpr (IsVector<T>::value) {
        using R = typename T::value_type;
        bool orderStored = false;
        std::optional<std::vector<ListRow>> rows = ReadListRows(key, &orderStored);
        if (!rows) return std::nullopt;
        T items;
        items.reserve(rows->size());
        std::vector<std::int64_t> kept, bad;
        kept.reserve(rows->size());
        for (ListRow& row : *rows) {
            std::optional<R> v = SavedText<R>::Decode(row.value);
            if (v) {
                items.push_back(std::move(*v));
                kept.push_back(row.pos);
            } else {
                bad.push_back(row.pos);
            }
        }
        if (!bad.empty() && !SetAsideListRows(key, bad, RecordName<R>())) {
            ForgetList(key);
            return items;
        }
        auto snapshot = std::make_shared<std::vector<std::unique_ptr<R>>>();
        snapshot->reserve(items.size());
        for (const R& r : items) snapshot->push_back(std::make_unique<R>(r));
        ListCache& cache = CacheSlot(key);
        cache.isList = true;
        cache.pos = std::move(kept);
        cache.orderStored = orderStored;
        cache.raw.clear();
        cache.items = std::move(snapshot);
        cache.type = &typeid(R);
        cache.trustHints = true;
        return items;
    } else {
        static_assert(!sizeof(T), "SaveStore cannot load this type");
    }
}

}  // namespace cs
