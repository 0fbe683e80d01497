#include "platform/save/save_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/core/log.h"

namespace cs {
namespace fs = std::filesystem;

namespace {

constexpr int kApplicationId = 0x43534D53;  // "CSMS"
constexpr int kSchemaVersion = SaveStore::kFormatVersion;
// Distance between neighbouring list positions, so that inserts in the middle find room.
constexpr std::int64_t kGap = std::int64_t{1} << 16;

// A list has a kv row of kind 'list' with a NULL value, and its elements are rows in list_items
// ordered by pos. This lets an empty list differ from an absent key. The UNIQUE constraint on
// damaged_values works with INSERT OR IGNORE, so noting the same bad value again adds no row.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS kv(
  key TEXT PRIMARY KEY NOT NULL,
  kind TEXT NOT NULL,
  value TEXT
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS list_items(
  key TEXT NOT NULL,
  pos INTEGER NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY(key, pos)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS damaged_values(
  key TEXT,
  kind TEXT,
  value TEXT,
  reason TEXT,
  noted_at TEXT,
  UNIQUE(key, kind, value)
);
)sql";

// The index is the numeric value of Kind, so the order here must match that enum and kind must lie
// in 0 to 3. The names are stored in the file, and the loaders compare against them.
const char* KindName(int kind) {
    static const char* const names[] = {"int", "enum", "map", "list"};
    return names[kind];
}

// The result must fit in 31 characters; the two formats in use need 15 and 19.
std::string Timestamp(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, format, &local);
    return buf;
}

// Looks at the entry itself and does not follow a symbolic link, so a dangling link counts as
// existing. An error while looking counts as absent.
bool Exists(const std::string& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Creates the missing directories of the save file's folder, readable by the owner only.
// The files this process has played on, so that one found missing when it is opened again (its
// folder deleted during the run) is said to be new, not silently started afresh. RemoveFiles is a
// deliberate deletion and forgets the file.
std::mutex gPlayedMutex;
std::set<std::string>& PlayedFiles() {
    static std::set<std::string> files;
    return files;
}
std::string PlayedName(const std::string& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

// Creates the missing directories of the save file's folder, readable by the owner only.
bool EnsureParentDirectory(const std::string& file, std::string& why) {
    fs::path parent = fs::path(file).parent_path();
    if (parent.empty()) return true;
    fs::path built;
    // Builds the path one part at a time: for "/a/b/save.db" it looks at "/", "/a" and "/a/b".
    // Directories that already exist keep their permissions; only ones made here are set to
    // owner-only.
    for (const fs::path& part : parent) {
        built /= part;
        std::error_code ec;
        fs::file_status st = fs::status(built, ec);
        if (st.type() == fs::file_type::directory) continue;
        if (st.type() != fs::file_type::not_found) {
            why = fmt::format("{} is not a directory", built.string());
            return false;
        }
        // EEXIST is accepted because another process may have created the directory since the
        // check above.
        if (::mkdir(built.c_str(), 0700) != 0 && errno != EEXIST) {
            why = fmt::format("cannot create {}: {}", built.string(), std::strerror(errno));
            return false;
        }
        ::chmod(built.c_str(), 0700);
    }
    return true;
}

bool HasJournals(const std::string& file) {
    for (const char* side : SaveStore::kJournalSuffixes)
        if (Exists(file + side)) return true;
    return false;
}

// Renames the file and its journals to <file>.damaged-<time>[-n]; `aside` gets the new name.
bool MoveAside(const std::string& file, std::string& aside, std::string& why) {
    const std::string stem = file + ".damaged-" + Timestamp("%Y%m%d-%H%M%S");
    aside = stem;
    // A name is taken if either a file or one of its journals exists, since a rename would
    // silently replace them. The second attempt within one second gets "-2".
    for (int n = 2; Exists(aside) || HasJournals(aside); ++n) aside = stem + "-" + std::to_string(n);
    std::error_code ec;
    // The database goes first and the first error stops the rest. If a journal is then left
    // behind, the next start finds it without its database and moves it aside as a stray. The file
    // itself may be absent, which is how strays are handled.
    if (Exists(file)) fs::rename(file, aside, ec);
    for (const char* side : SaveStore::kJournalSuffixes)
        if (!ec && Exists(file + side)) fs::rename(file + side, aside + side, ec);
    if (ec) why = ec.message();
    return !ec;
}

// An SQLite error as it happened: later calls overwrite what the connection reports.
struct SqlError {
    std::string message;   // empty: no error
    int code = SQLITE_OK;  // extended result code
    int sysErrno = 0;      // the system's errno behind an I/O error
    bool empty() const { return message.empty(); }
};

SqlError ErrorOf(sqlite3* db) {
    if (!db) return {"no database", SQLITE_ERROR, 0};
    const int code = sqlite3_extended_errcode(db);
    const bool io = (code & 0xff) == SQLITE_IOERR || (code & 0xff) == SQLITE_CANTOPEN;
    return {sqlite3_errmsg(db), code, io ? sqlite3_system_errno(db) : 0};
}

bool IsDiskFull(const SqlError& e) {
    // The journal index cannot grow only for want of space (it is mapped, so errno may be gone).
    return (e.code & 0xff) == SQLITE_FULL || e.code == SQLITE_IOERR_SHMSIZE || e.sysErrno == ENOSPC ||
           e.sysErrno == EDQUOT;
}

SaveStore::WriteFailure::Cause CauseOf(const SqlError& e) {
    using Cause = SaveStore::WriteFailure::Cause;
    if (IsDiskFull(e)) return Cause::DiskFull;
    const int primary = e.code & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || e.sysErrno == EACCES || e.sysErrno == EPERM ||
        e.sysErrno == EROFS)
        return Cause::NotPermitted;
    return Cause::Other;
}

// RAII use of a cached prepared statement: bindings and state are reset when it goes out of scope.
class Query {
  public:
    // `failure` receives SQLite's error when a step fails, unless it holds an earlier one: the
    // first error of a write is its cause, later ones (a rollback that finds nothing) only echo it.
    Query(sqlite3_stmt* s, SqlError* failure) : s_(s), failure_(failure) {}
    ~Query() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    explicit operator bool() const { return s_ != nullptr; }
    Query& Bind(int i, std::string_view text) {
        sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& Bind(int i, std::int64_t v) {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    int Step() {
        const int rc = sqlite3_step(s_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && failure_ && failure_->empty())
            *failure_ = ErrorOf(sqlite3_db_handle(s_));
        return rc;
    }
    // Runs a statement that returns no rows.
    bool Run() { return Step() == SQLITE_DONE; }
    std::int64_t Int(int col) const { return sqlite3_column_int64(s_, col); }
    bool IsNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }

  private:
    sqlite3_stmt* s_;
    SqlError* failure_;
};

std::optional<long long> ParseInteger(const std::string& text) {
    // The last argument turns off exceptions: broken text gives a discarded value, which fails the
    // type tests below and ends as nullopt. So do valid JSON values that are not integers, such as
    // 1.5 or true.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_number_integer()) return j.get<long long>();
    if (j.is_number_unsigned() && j.get<unsigned long long>() <= static_cast<unsigned long long>(LLONG_MAX))
        return static_cast<long long>(j.get<unsigned long long>());
    return std::nullopt;
}

}  // namespace

struct SaveStore::Impl {
    sqlite3* db = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> statements;
    std::unordered_map<std::string, ListCache> lists;
    // The open SaveScopes: how deep, and why the action will be rolled back (empty: it will not).
    int scopeDepth = 0;
    SqlError scopeFailure;
    // The last write was not tried because its scope had already failed (nothing more to say).
    bool refused = false;
    // Why the first failing statement failed, kept since the write began.
    SqlError lastFailure;
    // OnWriteFailed's listeners are reading the file again: their writes are refused quietly.
    bool restoring = false;
    std::function<void()> committed;

    void Committed() const {
        if (committed) committed();
    }

    ~Impl() { Close(); }

    void Close() {
        // Statements are finalized before the connection closes; an unfinalized one would keep it
        // alive in the background, and the file with it.
        for (auto& [sql, s] : statements) sqlite3_finalize(s);
        statements.clear();
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    Query Prepare(const char* sql) {
        auto it = statements.find(sql);
        if (it != statements.end()) return Query(it->second, &lastFailure);
        sqlite3_stmt* s = nullptr;
        if (!db || sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            if (lastFailure.empty()) lastFailure = ErrorOf(db);
            Log::Error(fmt::format("Save store: cannot prepare a statement: {}", Error()));
            return Query(nullptr, nullptr);
        }
        statements.emplace(sql, s);
        return Query(s, &lastFailure);
    }

    // For statements without result rows: Run accepts only SQLITE_DONE, so one that returns a row
    // would count as failed.
    bool Exec(const char* sql) {
        Query q = Prepare(sql);
        return q && q.Run();
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }
    // Why the write under way failed.
    SqlError WhyError() const { return lastFailure.empty() ? ErrorOf(db) : lastFailure; }
    std::string Why() const { return WhyError().message; }
    bool InTransaction() const { return db && sqlite3_get_autocommit(db) == 0; }
    // Keeps the first reason an action fails.
    void Fail(SqlError why) {
        if (!scopeFailure.empty()) return;
        if (why.empty()) why.message = "unknown error";
        scopeFailure = std::move(why);
    }
    void Fail(std::string why) { Fail(SqlError{std::move(why), SQLITE_ERROR, 0}); }

    struct Verdict {
        std::string why;       // empty: the file is a usable save
        bool damaged = false;  // the file itself is bad (not merely locked or unreadable)
        SqlError error;        // SQLite's error, when it gave one
    };
    Verdict SqliteTrouble() const {
        const int code = sqlite3_errcode(db) & 0xff;
        return {Error(), code == SQLITE_NOTADB || code == SQLITE_CORRUPT, ErrorOf(db)};
    }

    // Finds why an existing file cannot serve as our save.
    Verdict Diagnose() {
        // The checks run from general to specific: integrity first, then the identity, then the
        // tables. Their statements are not cached but finalized at once, because this connection
        // may be closed right afterwards.
        sqlite3_stmt* s = nullptr;
        Verdict v;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) {
            v = SqliteTrouble();
        } else {
            int rc = sqlite3_step(s);
            if (rc != SQLITE_ROW) {
                v = SqliteTrouble();
            } else {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                std::string result = t ? t : "";
                if (result != "ok") {
                    // The check lists every fault, one per line; the first says enough.
                    if (result.starts_with("*** "))
                        result = result.substr(std::min(result.size(), result.find('\n') + 1));
                    // Only the first fault goes into the message, with " ..." to show that more
                    // were listed.
                    if (auto nl = result.find('\n'); nl != std::string::npos)
                        result = result.substr(0, nl) + " ...";
                    v = {"integrity check failed: " + result, true};
                }
            }
        }
        sqlite3_finalize(s);
        if (!v.why.empty()) return v;

        // An empty result means that the query failed, which must not be confused with a stored 0.
        auto scalar = [this](const char* sql) -> std::optional<long long> {
            sqlite3_stmt* q = nullptr;
            std::optional<long long> v;
            if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
                v = sqlite3_column_int64(q, 0);
            sqlite3_finalize(q);
            return v;
        };
        std::optional<long long> app = scalar("PRAGMA application_id");
        std::optional<long long> tables = scalar("SELECT count(*) FROM sqlite_schema");
        if (!app || !tables) return SqliteTrouble();
        // A database without tables passes even with a foreign identity, which covers an empty
        // file; Configure then sets it up. One that has tables but another identity counts as
        // damaged, so the constructor moves it aside and does not write into it.
        if (*app != kApplicationId && *tables > 0) return {"not a Cardsmith save file", true};
        if (*app == kApplicationId) {
            // Preparing is enough to prove that the tables and columns exist, so no row is read.
            // The damaged_values table is not probed, because Configure creates it when it is
            // missing.
            for (const char* probe : {"SELECT key, kind, value FROM kv LIMIT 0",
                                      "SELECT key, pos, value FROM list_items LIMIT 0"}) {
                sqlite3_stmt* q = nullptr;
                bool ok = sqlite3_prepare_v2(db, probe, -1, &q, nullptr) == SQLITE_OK;
                sqlite3_finalize(q);
                if (!ok) return {"its tables are missing or malformed", true};
            }
        }
        return {};
    }

    // The file already has our identity, version and every table.
    bool IsSetUp() {
        sqlite3_stmt* s = nullptr;
        // Reads everything in one SELECT and writes nothing. A failure counts as not set up, and
        // the setup that follows then meets the same trouble and reports it.
        bool ok = sqlite3_prepare_v2(db,
                                     "SELECT (SELECT application_id FROM pragma_application_id), "
                                     "(SELECT user_version FROM pragma_user_version), "
                                     "(SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                                     "name IN ('kv', 'list_items', 'damaged_values'))",
                                     -1, &s, nullptr) == SQLITE_OK &&
                  sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) == kApplicationId &&
                  sqlite3_column_int64(s, 1) == kSchemaVersion && sqlite3_column_int64(s, 2) == 3;
        sqlite3_finalize(s);
        return ok;
    }

    // Journal, durability and schema; false (with `why`) if the database refuses them.
    bool Configure(bool file, std::string& why) {
        if (file) {
            sqlite3_stmt* s = nullptr;
            std::string mode;
            if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &s, nullptr) == SQLITE_OK &&
                sqlite3_step(s) == SQLITE_ROW) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
                mode = t ? t : "";
            }
            sqlite3_finalize(s);
            // SQLite answers with the mode now in effect and does not fail when it cannot switch,
            // so the answer has to be compared.
            if (mode != "wal") {
                // Still durable with a rollback journal, only slower.
                Log::Warning(
                    fmt::format("Save store: write-ahead journal unavailable ({}); using a rollback journal",
                                mode.empty() ? Error() : mode));
                sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
            }
        }
        char* err = nullptr;
        // FULL makes a commit wait until the data has reached the disk, which is what lets a
        // finished save survive a power cut. The timeout lets a statement wait up to two seconds
        // for another connection's lock before it fails.
        if (sqlite3_exec(db, "PRAGMA synchronous=FULL; PRAGMA busy_timeout=2000;", nullptr, nullptr, &err) !=
            SQLITE_OK) {
            why = err ? err : Error();
            sqlite3_free(err);
            return false;
        }
        if (IsSetUp()) return true;  // a save of ours: opening it writes nothing
        // The tables, identity and version are written in one transaction, so a crash cannot leave
        // tables without the identity, which Diagnose would take for a foreign file.
        std::string setup =
            fmt::format("BEGIN IMMEDIATE; {} PRAGMA application_id={}; PRAGMA user_version={}; COMMIT;",
                        kSchema, kApplicationId, kSchemaVersion);
        if (sqlite3_exec(db, setup.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            why = err ? err : Error();
            sqlite3_free(err);
            // A failure after BEGIN leaves the transaction open. If BEGIN itself failed, this does
            // nothing, and its error is ignored.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        return true;
    }
};

namespace {

// One write transaction; rolled back unless committed. Inside a SaveScope it is a savepoint of
// the scope's transaction: a failed save undoes its own rows and fails the whole action.
class Transaction {
  public:
    explicit Transaction(SaveStore::Impl& impl) : impl_(impl), nested_(impl.scopeDepth > 0) {
        impl_.refused = false;
        impl_.lastFailure = {};
        if (impl_.restoring) {
            impl_.refused = true;  // the file holds what is being read back; nothing to write
            return;
        }
        if (!nested_) {
            begun_ = impl_.Exec("BEGIN IMMEDIATE");
            return;
        }
        if (!impl_.scopeFailure.empty()) {
            impl_.refused = true;  // the action is lost already; writing more of it would not help
            return;
        }
        // SQLite may have ended the scope's transaction itself after an I/O error: saving on
        // outside it would commit part of the action.
        begun_ = impl_.InTransaction() && impl_.Exec("SAVEPOINT one_save");
        if (!begun_)
            impl_.Fail(impl_.InTransaction() ? impl_.WhyError() : SqlError{"its transaction ended early"});
    }
    ~Transaction() {
        if (!begun_ || committed_) return;
        if (!nested_) {
            if (impl_.InTransaction()) impl_.Exec("ROLLBACK");  // a failed write may have ended it
            return;
        }
        const SqlError why = impl_.WhyError();
        impl_.Fail(why);
        if (impl_.InTransaction() && impl_.Exec("ROLLBACK TO one_save")) impl_.Exec("RELEASE one_save");
        impl_.lastFailure = why;  // the caller's log line names the cause, not the rollback
    }
    bool Begun() const { return begun_; }
    bool Commit() {
        committed_ = begun_ && impl_.Exec(nested_ ? "RELEASE one_save" : "COMMIT");
        if (committed_ && !nested_) impl_.Committed();
        return committed_;
    }

  private:
    SaveStore::Impl& impl_;
    bool nested_;
    bool begun_ = false;
    bool committed_ = false;
};

// List rows whose key row is gone, or holds no list (a hand edit, or damage the integrity check
// cannot see), would come back the moment the key is saved as a list again and collide with its
// new rows. They are moved to damaged_values once, and the list counts as absent.
void SetAsideOrphanRows(SaveStore::Impl& impl) {
    // The keys are collected first and the reading statement is finished before any row is deleted
    // from the table it walks.
    std::vector<std::pair<std::string, std::int64_t>> orphans;
    {
        Query q = impl.Prepare(
            "SELECT key, count(*) FROM list_items "
            "WHERE key NOT IN (SELECT key FROM kv WHERE kind = 'list') GROUP BY key");
        if (!q) return;
        while (q.Step() == SQLITE_ROW) orphans.emplace_back(q.Text(0), q.Int(1));
    }
    if (orphans.empty()) return;
    const std::string now = Timestamp("%Y-%m-%d %H:%M:%S");
    // One transaction covers every orphaned key: if one of them fails, the others stay where they
    // are as well and are found again on the next start.
    Transaction tx(impl);
    bool ok = tx.Begun();
    for (const auto& [key, rows] : orphans) {
        if (!ok) break;
        Log::Error(fmt::format(
            "Saved list '{}' has {} element(s) whose key is gone; they are moved to damaged_values "
            "and the list counts as absent",
            key, rows));
        Query copy = impl.Prepare(
            "INSERT OR IGNORE INTO damaged_values(key, kind, value, reason, noted_at) "
            "SELECT key, 'list item', value, 'list element without its key', ?2 FROM list_items WHERE key = "
            "?1");
        // The delete below runs only when the copy succeeded, so no element is lost between the
        // two tables.
        ok = copy && copy.Bind(1, key).Bind(2, now).Run();
        Query del = impl.Prepare("DELETE FROM list_items WHERE key = ?1");
        ok = ok && del && del.Bind(1, key).Run();
    }
    if (!ok || !tx.Commit())
        Log::Error(fmt::format("Save store: could not set aside list rows: {}", impl.Why()));
}

// Percent-escapes what an SQLite file name URI gives a meaning to.
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (char c : path) {
        // An unescaped '?' would start the options and '#' would cut the name short. With the
        // query "mode=ro", "/tmp/a#1.db" becomes "file:/tmp/a%231.db?mode=ro".
        if (c == '%' || c == '?' || c == '#')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

// Whether this user may change the file and create its journals next to it.
bool Writable(const std::string& file) {
    fs::path parent = fs::path(file).parent_path();
    // A bare file name has no parent part and lives in the current directory. Creating journals
    // needs both write and search permission on the folder.
    if (parent.empty()) parent = ".";
    return ::access(file.c_str(), W_OK) == 0 && ::access(parent.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

std::error_code SaveStore::RemoveFiles(const std::string& path) {
    {
        const std::lock_guard<std::mutex> hold(gPlayedMutex);
        PlayedFiles().erase(PlayedName(path));
    }
    std::error_code ec, journal;
    fs::remove(path, ec);
    for (const char* side : kJournalSuffixes) fs::remove(path + side, journal);
    SaveLock::RemoveUnheld(path);
    return ec;
}

std::string SaveStore::DefaultPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    fs::path base;
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory specification requires. After
    // it come HOME and then the user database; with no home at all the result is kInMemory, which
    // the constructor understands.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = getpwuid(getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        if (!home || !*home) return std::string(kInMemory);
        base = fs::path(home) / ".local" / "share";
    }
    return (base / "cardsmith" / "save.db").string();
}

SaveStore::SaveStore(std::string path, Access access, SaveLock held)
    : impl_(std::make_unique<Impl>()), path_(std::move(path)), lock_(std::move(held)) {
    if (path_.empty() || path_ == kInMemory) {
        OpenInMemory();
        return;
    }
    const bool exists = Exists(path_);
    if (access != Access::ReadWrite && !exists) {
        Log::Warning(
            fmt::format("Save file {} does not exist; progress will not be kept after this run", path_));
        OpenInMemory();
        readOnly_ = true;
        readOnlyCause_ = ReadOnlyCause::Requested;
        return;
    }
    std::string why;
    if (!exists && access == Access::ReadWrite) {
        const std::lock_guard<std::mutex> hold(gPlayedMutex);
        if (PlayedFiles().contains(PlayedName(path_)))
            Log::Error(
                fmt::format("Save file {} was deleted while the game ran (with its folder, or by another "
                            "program); a new save is started there and the progress saved before is gone",
                            path_));
    }
    if (!exists && !EnsureParentDirectory(path_, why)) {
        Unusable(why);
        return;
    }
    if (access == Access::Watch) {
        OpenWatching();
        return;
    }
    if (access == Access::ReadWrite) {
        // Before the file is looked at: the run holding it may be writing it right now.
        if (!lock_.held()) lock_ = SaveLock::Take(path_);
        if (lock_.state() == SaveLock::State::HeldElsewhere) {
            heldElsewhere_ = true;
            Log::Error(fmt::format("Save file {} is not opened: {}; nothing is read or written", path_,
                                   SaveLock::kInUseMessage));
            OpenInMemory();
            return;
        }
        if (lock_.state() == SaveLock::State::Unavailable && exists && Writable(path_))
            Log::Warning(
                fmt::format("Save file {} cannot be locked ({}); another copy of the game could write it",
                            path_, lock_.why()));
    }

    if (exists) {
        std::error_code ec;
        if (!fs::is_regular_file(path_, ec)) {
            Unusable("it is not a regular file");
            return;
        }
        if (fs::file_size(path_, ec) == 0 && !ec)
            Log::Warning(fmt::format("Save file {} is empty; starting a new save", path_));
        if (access == Access::ReadOnly || !Writable(path_)) {
            OpenReadOnly(access == Access::ReadOnly ? ReadOnlyCause::Requested : ReadOnlyCause::NotWritable);
            return;
        }
        Impl::Verdict verdict;
        if (sqlite3_open_v2(path_.c_str(), &impl_->db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // Closing this connection must not write into a file we are about to set aside.
            sqlite3_db_config(impl_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_busy_timeout(impl_->db, 2000);  // another copy of the game may be writing
            verdict = impl_->Diagnose();
        } else {
            verdict = impl_->SqliteTrouble();
        }
        if (verdict.why.empty()) {
            sqlite3_db_config(impl_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
            if (sqlite3_db_readonly(impl_->db, "main") == 1) {
                // Writable as far as the file's mode says, yet SQLite may not write it.
                OpenReadOnly(ReadOnlyCause::NotWritable);
                return;
            }
            if (NoteNewerFormat()) {
                // A newer build's file, which ours must neither relabel nor write in its old form.
                OpenReadOnly(ReadOnlyCause::NewerFormat);
                return;
            }
        } else if (const int primary = verdict.error.code & 0xff;
                   primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            Unusable(verdict.why);  // another program is writing it: what it holds now is unsure
            return;
        } else if (!verdict.damaged) {
            // A healthy file we cannot write now (no room for the journal index on a full disk):
            // it stays as it is, and its progress is shown.
            OpenReadOnly(IsDiskFull(verdict.error) ? ReadOnlyCause::DiskFull : ReadOnlyCause::CannotWrite,
                         verdict.why);
            return;
        } else {
            impl_->Close();
            std::string aside;
            if (!MoveAside(path_, aside, why)) {
                Unusable(
                    fmt::format("it is damaged ({}) and could not be moved aside: {}", verdict.why, why));
                return;
            }
            Log::Error(fmt::format("Save file {} is damaged ({}); moved it to {} and starting from defaults",
                                   path_, verdict.why, aside));
        }
    } else if (HasJournals(path_)) {
        // Journals without their database (a move aside cut short): a new file must not adopt them.
        std::string aside;
        if (!MoveAside(path_, aside, why)) {
            Unusable("stray journal files: " + why);
            return;
        }
        Log::Warning(fmt::format("Moved stray journal files of {} to {}", path_, aside));
    }

    if (!impl_->db) {
        // Owner-only from the start; SQLite gives its journal files the same mode.
        int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
        if (sqlite3_open_v2(path_.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            Unusable(impl_->Error());
            return;
        }
    }
    if (!impl_->Configure(true, why)) {
        Unusable(why);
        return;
    }
    SetAsideOrphanRows(*impl_);
    persistent_ = true;
    {
        const std::lock_guard<std::mutex> hold(gPlayedMutex);
        PlayedFiles().insert(PlayedName(path_));
    }
}

void SaveStore::OpenInMemory() {
    // Closing first releases a file connection and the statements prepared on it. Configure runs
    // without the journal step, since a write-ahead log needs a file.
    impl_->Close();
    std::string why;
    if (sqlite3_open_v2(":memory:", &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK ||
        !impl_->Configure(false, why))
        Log::Error(fmt::format("Save store: cannot open an in-memory database: {}", why));
    persistent_ = false;
}

void SaveStore::Unusable(const std::string& why) {
    // The single way back from a file that cannot serve. It leaves the file at path_ as it is and
    // continues in memory, with the reason logged.
    Log::Error(fmt::format("Save file {} cannot be used ({}); progress will not be kept after this run",
                           path_, why));
    OpenInMemory();
}

void SaveStore::OpenReadOnly(ReadOnlyCause cause, const std::string& detail) {
    // Nothing may be created next to the file, not even the journal index; immutable reading
    // needs none. Journals left by a run that was cut short hold its last saves, so they are
    // read when SQLite can.
    Impl::Verdict verdict;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        if (query[0] == 'm' && !HasJournals(path_)) continue;
        impl_->Close();
        if (sqlite3_open_v2(FileUri(path_, query).c_str(), &impl_->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK)
            verdict = impl_->Diagnose();
        else
            verdict = impl_->SqliteTrouble();
        if (verdict.why.empty() || verdict.damaged) break;
    }
    if (!verdict.why.empty()) {
        Unusable(verdict.damaged ? "it is damaged (" + verdict.why + ") and may not be moved aside"
                                 : verdict.why);
        return;
    }
    NoteNewerFormat();
    // This run works on a copy in memory: the saved progress, changes seen until the run ends.
    sqlite3* copy = nullptr;
    std::string why;
    bool copied =
        sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (copied) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", impl_->db, "main");
        copied = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        sqlite3_backup_finish(backup);
        if (!copied) why = sqlite3_errmsg(copy);
    }
    impl_->Close();
    impl_->db = copy;
    if (!copied || !impl_->Configure(false, why)) {
        Unusable(why.empty() ? "out of memory" : why);
        return;
    }
    SetAsideOrphanRows(*impl_);
    readOnly_ = true;
    if (newerFormat_ && cause != ReadOnlyCause::Requested) cause = ReadOnlyCause::NewerFormat;
    readOnlyCause_ = cause;
    if (cause == ReadOnlyCause::DiskFull || cause == ReadOnlyCause::CannotWrite) readOnlyDetail_ = detail;
    switch (cause) {
        case ReadOnlyCause::NewerFormat:
            Log::Warning(
                fmt::format("Save file {} was written by a newer version of Cardsmith (save format {}, this "
                            "version knows {}): the saved progress is shown, but changes will not be kept",
                            path_, newerFormat_.value_or(0), kSchemaVersion));
            break;
        case ReadOnlyCause::Requested:
            Log::Info(fmt::format("Save file {} is opened read-only; changes will not be kept", path_));
            break;
        case ReadOnlyCause::DiskFull:
        case ReadOnlyCause::CannotWrite:
            Log::Error(
                fmt::format("Save file {} cannot be written now ({}{}): the saved progress is shown, but "
                            "changes will not be kept",
                            path_, cause == ReadOnlyCause::DiskFull ? "the disk is full: " : "", detail));
            break;
        default:
            Log::Warning(fmt::format(
                "Save file {} is read-only: the saved progress is shown, but changes will not be kept",
                path_));
    }
}

void SaveStore::OpenWatching() {
    impl_->Close();
    Impl::Verdict verdict;
    if (sqlite3_open_v2(FileUri(path_, "mode=ro").c_str(), &impl_->db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(impl_->db, 2000);  // the run that holds it may be committing
        verdict = impl_->Diagnose();
    } else {
        verdict = impl_->SqliteTrouble();
    }
    if (!verdict.why.empty()) {
        Unusable(verdict.why);
        return;
    }
    readOnly_ = true;
    readOnlyCause_ = ReadOnlyCause::Requested;
}

bool SaveStore::NoteNewerFormat() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(impl_->db,
                           "SELECT (SELECT application_id FROM pragma_application_id), "
                           "(SELECT user_version FROM pragma_user_version)",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_int64(s, 0) == kApplicationId &&
        sqlite3_column_int64(s, 1) > kSchemaVersion)
        newerFormat_ = sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    return newerFormat_.has_value();
}

SaveStore::~SaveStore() {
    // The connection wrote on into a file that no longer has a name: say so, or the next start
    // would begin a new save without a word.
    if (!persistent_ || readOnly_ || heldElsewhere_ || Exists(path_)) return;
    const std::lock_guard<std::mutex> hold(gPlayedMutex);
    if (PlayedFiles().contains(PlayedName(path_)))  // not removed on purpose (RemoveFiles)
        Log::Error(fmt::format(
            "Save file {} was deleted while the game ran; what this run saved is gone with it", path_));
}

bool SaveStore::InScope() const {
    return impl_->scopeDepth > 0;
}

void SaveStore::BeginScope() {
    // While memory is read back after a failure, a scope opened there writes nothing (Transaction).
    if (impl_->scopeDepth++ > 0 || impl_->restoring) return;
    impl_->scopeFailure = {};
    impl_->lastFailure = {};
    if (!impl_->Exec("BEGIN IMMEDIATE")) impl_->Fail(impl_->WhyError());
}

void SaveStore::SetCommitListener(std::function<void()> listener) {
    impl_->committed = std::move(listener);
}

void SaveStore::EndScope(bool unwinding) {
    if (impl_->restoring) {
        --impl_->scopeDepth;
        return;
    }
    if (unwinding) impl_->Fail("the action was cut short by an exception");
    if (--impl_->scopeDepth > 0) return;
    if (impl_->scopeFailure.empty()) {
        impl_->lastFailure = {};
        if (impl_->InTransaction() && impl_->Exec("COMMIT")) return impl_->Committed();
        // A COMMIT that fails on a full disk may end the transaction itself: its error is the cause.
        impl_->Fail(!impl_->lastFailure.empty() || impl_->InTransaction()
                        ? impl_->WhyError()
                        : SqlError{"its transaction ended early"});
    }
    if (impl_->InTransaction()) impl_->Exec("ROLLBACK");
    impl_->lists.clear();  // what is stored is read again next time
    Log::Error(fmt::format("Save store: the saves of one action were rolled back ({}); none of them is kept",
                           impl_->scopeFailure.message));
    impl_->lastFailure = impl_->scopeFailure;
    impl_->scopeFailure = {};
    impl_->refused = false;
    WriteFailed(true, true);
}

void SaveStore::WriteFailed(bool failed, bool action) {
    if (!failed || impl_->restoring || impl_->refused || impl_->scopeDepth > 0) return;
    const SqlError why = impl_->WhyError();
    lastWriteFailure_ = WriteFailure{CauseOf(why), why.message, action};
    ++writeFailures_;
    struct Restoring {
        Impl& impl;
        explicit Restoring(Impl& i) : impl(i) { impl.restoring = true; }
        ~Restoring() {
            impl.restoring = false;
            impl.refused = false;
        }
    } restoring(*impl_);
    OnWriteFailed.Invoke(*lastWriteFailure_);
    impl_->lists.clear();  // what the listeners read is checked against the file again
}

bool SaveStore::KeepAside(std::string_view key, std::string_view kind, std::string_view value,
                          std::string_view reason) {
    const bool ok = KeepAsideRow(key, kind, value, reason);
    WriteFailed(!ok);
    return ok;
}

bool SaveStore::KeepAsideRow(std::string_view key, std::string_view kind, std::string_view value,
                             std::string_view reason) {
    Transaction tx(*impl_);
    bool ok = tx.Begun();
    if (ok) {
        Query q = impl_->Prepare(
            "INSERT OR IGNORE INTO damaged_values(key, kind, value, reason, noted_at) VALUES(?1, ?2, ?3, ?4, "
            "?5)");
        ok = q && q.Bind(1, key)
                      .Bind(2, kind)
                      .Bind(3, value)
                      .Bind(4, reason)
                      .Bind(5, Timestamp("%Y-%m-%d %H:%M:%S"))
                      .Run();
    }
    ok = ok && tx.Commit();
    if (!ok && !impl_->refused)
        Log::Error(fmt::format("Could not keep a value of '{}' aside: {}", key, impl_->Why()));
    return ok;
}

std::vector<SaveStore::DamagedValue> SaveStore::DamagedValues(std::string_view key) {
    std::vector<DamagedValue> found;
    // The rowid order is the order in which the values were noted.
    Query q = impl_->Prepare("SELECT kind, value, reason FROM damaged_values WHERE key = ?1 ORDER BY rowid");
    if (!q) return found;
    q.Bind(1, key);
    while (q.Step() == SQLITE_ROW) found.push_back({q.Text(0), q.Text(1), q.Text(2)});
    return found;
}

std::optional<std::string> SaveStore::Metadata(std::string_view key) const {
    // Older files have no meta table: ask first, so that no statement fails on them.
    Query table = impl_->Prepare("SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'meta'");
    if (!table || table.Step() != SQLITE_ROW) return std::nullopt;
    Query q = impl_->Prepare("SELECT value FROM meta WHERE key = ?1");
    if (!q || q.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
    return q.Text(0);
}

bool SaveStore::RecordGameVersion(std::string_view gameVersion) {
    if (!persistent_ || readOnly_ || heldElsewhere_) return false;
    if (Metadata(kLastVersion) == gameVersion && Metadata(kFirstVersion)) return true;
    Transaction tx(*impl_);
    bool ok = tx.Begun() &&
              impl_->Exec(
                  "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
                  "WITHOUT ROWID");
    if (ok) {
        Query made = impl_->Prepare("INSERT OR IGNORE INTO meta(key, value) VALUES(?1, ?2)");
        ok = made && made.Bind(1, kFirstVersion).Bind(2, gameVersion).Run();
    }
    if (ok) {
        Query played = impl_->Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
        ok = played && played.Bind(1, kLastVersion).Bind(2, gameVersion).Run();
    }
    ok = ok && tx.Commit();
    if (!ok && !impl_->refused)
        Log::Error(fmt::format("Save store: cannot record the game's version: {}", impl_->Why()));
    return ok;
}

bool SaveStore::KeyExists(std::string_view key) const {
    // Inside a scope this also sees the scope's own uncommitted rows, as they share one
    // connection. A failed query reads as absent.
    Query q = impl_->Prepare("SELECT 1 FROM kv WHERE key = ?1");
    return q && q.Bind(1, key).Step() == SQLITE_ROW;
}

std::vector<std::string> SaveStore::Keys() const {
    std::vector<std::string> keys;
    Query q = impl_->Prepare("SELECT key FROM kv ORDER BY key");
    while (q && q.Step() == SQLITE_ROW) keys.push_back(q.Text(0));
    return keys;
}

bool SaveStore::DeleteKey(std::string_view key) {
    bool ok;
    {
        Transaction tx(*impl_);
        ok = tx.Begun();
        if (ok) {
            Query a = impl_->Prepare("DELETE FROM kv WHERE key = ?1");
            ok = a && a.Bind(1, key).Run();
        }
        if (ok) {
            Query b = impl_->Prepare("DELETE FROM list_items WHERE key = ?1");
            ok = b && b.Bind(1, key).Run();
        }
        ok = ok && tx.Commit();
    }
    ForgetList(key);
    if (!ok && !impl_->refused) Log::Error(fmt::format("Could not delete saved '{}': {}", key, impl_->Why()));
    WriteFailed(!ok);
    return ok;
}

bool SaveStore::Save(std::string_view key, int value) {
    return SaveInteger(key, Kind::Int, value);
}

namespace {

// Replaces whatever the key held, of any kind, in one transaction. Each early return leaves the
// rollback to tx, so the old list rows come back if the new value cannot be written.
bool WriteScalar(SaveStore::Impl& impl, std::string_view key, const char* kind, std::string_view value) {
    Transaction tx(impl);
    if (!tx.Begun()) return false;
    // The key may have held a list before.
    Query del = impl.Prepare("DELETE FROM list_items WHERE key = ?1");
    if (!del || !del.Bind(1, key).Run()) return false;
    Query put = impl.Prepare(
        "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value");
    if (!put || !put.Bind(1, key).Bind(2, std::string_view(kind)).Bind(3, value).Run()) return false;
    return tx.Commit();
}

}  // namespace

bool SaveStore::SaveInteger(std::string_view key, Kind kind, long long value) {
    ForgetList(key);
    if (!WriteScalar(*impl_, key, KindName(static_cast<int>(kind)), std::to_string(value))) {
        if (!impl_->refused) Log::Error(fmt::format("Could not save '{}': {}", key, impl_->Why()));
        WriteFailed(true);
        return false;
    }
    return true;
}

bool SaveStore::SaveMap(std::string_view key, const IntMap& map) {
    std::string text = "{";
    for (const auto& [k, v] : map) {
        if (text.size() > 1) text += ',';
        text += fmt::format("\"{}\":{}", k, v);
    }
    text += '}';
    ForgetList(key);
    if (!WriteScalar(*impl_, key, KindName(static_cast<int>(Kind::Map)), text)) {
        if (!impl_->refused) Log::Error(fmt::format("Could not save '{}': {}", key, impl_->Why()));
        WriteFailed(true);
        return false;
    }
    return true;
}

void SaveStore::ReportUndecodable(std::string_view key, const char* typeName, std::string_view detail) {
    Log::Error(
        fmt::format("Saved value '{}' is not a valid {} ({}); it is kept in damaged_values and ignored", key,
                    typeName, detail));
    const std::string reason = fmt::format("not a valid {}", typeName);
    const std::string now = Timestamp("%Y-%m-%d %H:%M:%S");
    // The value is copied and not removed, so it stays under its key until something saves over
    // it. Loading it again repeats the log line but adds no second row.
    Transaction tx(*impl_);
    if (!tx.Begun()) return;
    // A list's kv row has a NULL value and is skipped here; its elements are copied by the second
    // statement.
    Query a = impl_->Prepare(
        "INSERT OR IGNORE INTO damaged_values(key, kind, value, reason, noted_at) "
        "SELECT key, kind, value, ?2, ?3 FROM kv WHERE key = ?1 AND value IS NOT NULL");
    if (!a || !a.Bind(1, key).Bind(2, reason).Bind(3, now).Run()) return;
    Query b = impl_->Prepare(
        "INSERT OR IGNORE INTO damaged_values(key, kind, value, reason, noted_at) "
        "SELECT key, 'list item', value, ?2, ?3 FROM list_items WHERE key = ?1");
    if (!b || !b.Bind(1, key).Bind(2, reason).Bind(3, now).Run()) return;
    tx.Commit();
}

std::optional<long long> SaveStore::LoadInteger(std::string_view key, long long min, long long max,
                                                const char* typeName) {
    // The query lives in its own block so that its statement is reset before ReportUndecodable
    // starts to write.
    std::string kind, text;
    {
        Query q = impl_->Prepare("SELECT kind, value FROM kv WHERE key = ?1");
        if (!q || q.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
        kind = q.Text(0);
        text = q.Text(1);
    }
    // Int and enum values are stored alike, so either kind is accepted; min and max decide whether
    // the number suits the caller.
    if (kind != "int" && kind != "enum") {
        ReportUndecodable(key, typeName, "it holds a value of kind " + kind);
        return std::nullopt;
    }
    std::optional<long long> v = ParseInteger(text);
    if (!v || *v < min || *v > max) {
        // Only the first 64 bytes go into the log; damaged_values gets the whole text.
        ReportUndecodable(key, typeName, "stored text '" + text.substr(0, 64) + "'");
        return std::nullopt;
    }
    return v;
}

std::optional<IntMap> SaveStore::LoadMap(std::string_view key) {
    std::string kind, text;
    {
        Query q = impl_->Prepare("SELECT kind, value FROM kv WHERE key = ?1");
        if (!q || q.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
        kind = q.Text(0);
        text = q.Text(1);
    }
    if (kind != "map") {
        ReportUndecodable(key, "map of integers", "it holds a value of kind " + kind);
        return std::nullopt;
    }
    // Every entry in its stored order, an id given twice included: a JSON object would keep one of
    // them, and which count is meant is for the owner of the map to decide (and to say).
    std::vector<std::pair<std::string, nlohmann::json>> entries;
    std::string pendingKey;
    bool flat = true;
    auto collect = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (depth == 1 && event == E::key) pendingKey = parsed.get<std::string>();
        if (depth == 1 && event == E::value) entries.emplace_back(pendingKey, parsed);
        if (depth >= 1 && (event == E::object_start || event == E::array_start)) flat = false;
        return flat;  // a nested value ends the parse: the map is damaged
    };
    const nlohmann::json j = nlohmann::json::parse(text, collect, false);
    if (!flat || !j.is_object()) {
        ReportUndecodable(key, "map of integers", "stored text '" + text.substr(0, 64) + "'");
        return std::nullopt;
    }
    IntMap map;
    map.reserve(entries.size());
    for (const auto& [k, value] : entries) {
        int id = 0;
        auto [end, ec] = std::from_chars(k.data(), k.data() + k.size(), id);
        std::optional<long long> count =
            value.is_number_integer() ? std::optional(value.get<long long>()) : std::nullopt;
        if (ec != std::errc() || end != k.data() + k.size() || !count || *count < INT_MIN ||
            *count > INT_MAX) {
            ReportUndecodable(key, "map of integers", fmt::format("entry \"{}\": {}", k, value.dump()));
            return std::nullopt;
        }
        map.emplace_back(id, static_cast<int>(*count));
    }
    return map;
}

std::optional<std::vector<SaveStore::ListRow>> SaveStore::ReadListRows(std::string_view key,
                                                                       bool* orderStored) {
    std::optional<std::string> order;
    {
        Query q = impl_->Prepare("SELECT kind, value FROM kv WHERE key = ?1");
        if (!q || q.Bind(1, key).Step() != SQLITE_ROW) return std::nullopt;
        std::string kind = q.Text(0);
        if (kind != "list") {
            ReportUndecodable(key, "list", "it holds a value of kind " + kind);
            return std::nullopt;
        }
        if (!q.IsNull(1)) order = q.Text(1);
    }
    std::vector<ListRow> rows;
    Query q = impl_->Prepare("SELECT pos, value FROM list_items WHERE key = ?1 ORDER BY pos");
    if (!q) return std::nullopt;
    q.Bind(1, key);
    int rc;
    while ((rc = q.Step()) == SQLITE_ROW) rows.push_back({q.Int(0), q.Text(1)});
    if (rc != SQLITE_DONE) {
        Log::Error(fmt::format("Could not read saved '{}': {}", key, impl_->Error()));
        return std::nullopt;
    }
    if (orderStored) *orderStored = order.has_value();
    if (!order) return rows;

    // The stored order names rows by position. A position with no row (or named twice) is
    // skipped, and rows it leaves out follow in position order: no element is lost.
    const nlohmann::json positions = nlohmann::json::parse(*order, nullptr, false);
    const bool readable =
        positions.is_array() && std::all_of(positions.begin(), positions.end(),
                                            [](const nlohmann::json& p) { return p.is_number_integer(); });
    if (!readable) {
        Log::Error(
            fmt::format("Saved list '{}' has an order that cannot be read; its elements load in the order of "
                        "their rows, and the order is kept in damaged_values",
                        key));
        KeepAsideRow(key, "list order", *order, "not a valid list order");
        return rows;
    }
    std::vector<ListRow> ordered;
    ordered.reserve(rows.size());
    std::vector<bool> placed(rows.size(), false);
    for (const nlohmann::json& p : positions) {
        const auto at = std::lower_bound(rows.begin(), rows.end(), p.get<std::int64_t>(),
                                         [](const ListRow& r, std::int64_t v) { return r.pos < v; });
        if (at == rows.end() || at->pos != p.get<std::int64_t>()) continue;
        const auto i = static_cast<std::size_t>(at - rows.begin());
        if (placed[i]) continue;
        placed[i] = true;
        ordered.push_back(std::move(*at));
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!placed[i]) ordered.push_back(std::move(rows[i]));
    return ordered;
}

bool SaveStore::SetAsideListRows(std::string_view key, const std::vector<std::int64_t>& pos,
                                 const char* typeName) {
    Log::Error(
        fmt::format("Saved list '{}' holds {} element(s) that are not a valid {}; they are moved to "
                    "damaged_values and left out",
                    key, pos.size(), typeName));
    const std::string reason = fmt::format("not a valid {}", typeName);
    const std::string now = Timestamp("%Y-%m-%d %H:%M:%S");
    // All the given rows are moved or none are: an early return rolls back the copies and
    // deletions made before it.
    Transaction tx(*impl_);
    if (!tx.Begun()) return false;
    for (std::int64_t p : pos) {
        Query copy = impl_->Prepare(
            "INSERT OR IGNORE INTO damaged_values(key, kind, value, reason, noted_at) "
            "SELECT key, 'list item', value, ?3, ?4 FROM list_items WHERE key = ?1 AND pos = ?2");
        // The copy comes first, because the delete removes its source.
        if (!copy || !copy.Bind(1, key).Bind(2, p).Bind(3, reason).Bind(4, now).Run()) return false;
        Query del = impl_->Prepare("DELETE FROM list_items WHERE key = ?1 AND pos = ?2");
        if (!del || !del.Bind(1, key).Bind(2, p).Run()) return false;
    }
    return tx.Commit();
}

SaveStore::ListCache& SaveStore::CacheSlot(std::string_view key) {
    // Creates an empty entry when there is none. The reference stays valid while other keys are
    // added, until this entry is forgotten or EndScope clears the map.
    return impl_->lists[std::string(key)];
}

void SaveStore::ForgetList(std::string_view key) {
    impl_->lists.erase(std::string(key));
}

SaveStore::ListCache* SaveStore::PrepareListCache(std::string_view key) {
    auto it = impl_->lists.find(std::string(key));
    if (it != impl_->lists.end()) return &it->second;

    ListCache cache;
    {
        Query q = impl_->Prepare("SELECT kind FROM kv WHERE key = ?1");
        if (!q) return nullptr;
        int rc = q.Bind(1, key).Step();
        if (rc == SQLITE_ROW) {
            cache.isList = q.Text(0) == "list";
        } else if (rc != SQLITE_DONE) {
            Log::Error(fmt::format("Could not read saved '{}': {}", key, impl_->Error()));
            return nullptr;
        }
    }
    if (cache.isList) {
        std::optional<std::vector<ListRow>> rows = ReadListRows(key, &cache.orderStored);
        if (!rows) return nullptr;
        cache.pos.reserve(rows->size());
        cache.raw.reserve(rows->size());
        for (ListRow& r : *rows) {
            cache.pos.push_back(r.pos);
            cache.raw.push_back(std::move(r.value));
        }
    }
    return &impl_->lists.emplace(std::string(key), std::move(cache)).first->second;
}

bool SaveStore::WriteList(std::string_view key, ListCache& cache, std::size_t newSize, std::size_t prefix,
                          std::size_t suffix, const std::function<std::string(std::size_t)>& encode,
                          const RowMatch* match) {
    const bool ok = WriteListRows(key, cache, newSize, prefix, suffix, encode, match);
    WriteFailed(!ok);
    return ok;
}

namespace {

// The kv value of a list whose rows are not in list order: their positions in list order.
std::string OrderText(const std::vector<std::int64_t>& pos) {
    std::string text;
    text.reserve(pos.size() * 9 + 2);
    text += '[';
    char buf[24];
    for (std::size_t i = 0; i < pos.size(); ++i) {
        if (i) text += ',';
        const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, pos[i]);
        text.append(buf, end);
    }
    text += ']';
    return text;
}

}  // namespace

bool SaveStore::WriteListRows(std::string_view key, ListCache& cache, std::size_t newSize, std::size_t prefix,
                              std::size_t suffix, const std::function<std::string(std::size_t)>& encode,
                              const RowMatch* match) {
    const std::size_t oldSize = cache.pos.size();
    const std::size_t oldMid = oldSize - prefix - suffix;
    const std::size_t newMid = newSize - prefix - suffix;
    if (cache.isList && oldMid == 0 && newMid == 0) return true;  // nothing differs

    // Without a match the middle keeps its rows by place, each written again.
    RowMatch byPlace;
    if (!match) {
        byPlace.from.assign(newMid, kNewRow);
        byPlace.rewrite.assign(newMid, true);
        for (std::size_t j = 0; j < std::min(oldMid, newMid); ++j) byPlace.from[j] = prefix + j;
        match = &byPlace;
    }
    std::vector<bool> keptRow(oldMid, false);
    for (std::size_t f : match->from)
        if (f != kNewRow) keptRow[f - prefix] = true;

    // Every element's row position, new rows still to be given one.
    std::vector<std::int64_t> newPos(newSize, 0);
    std::copy_n(cache.pos.begin(), prefix, newPos.begin());
    std::copy_n(cache.pos.end() - static_cast<std::ptrdiff_t>(suffix), suffix,
                newPos.end() - static_cast<std::ptrdiff_t>(suffix));
    for (std::size_t j = 0; j < newMid; ++j)
        if (match->from[j] != kNewRow) newPos[prefix + j] = cache.pos[match->from[j]];
    const auto isNew = [&](std::size_t i) {
        return i >= prefix && i < prefix + newMid && match->from[i - prefix] == kNewRow;
    };
    // While the kept rows are in list order, new rows go strictly between their neighbours and
    // the list stays in position order; otherwise they go after the last row and the order is
    // stored.
    bool keptInOrder = true;
    std::int64_t top = 0, last = std::numeric_limits<std::int64_t>::min();
    for (std::int64_t p : cache.pos) top = std::max(top, p);
    for (std::size_t i = 0; i < newSize; ++i) {
        if (isNew(i)) continue;
        if (newPos[i] <= last) keptInOrder = false;
        last = newPos[i];
    }
    bool renumber = false;
    for (std::size_t i = prefix; i < prefix + newMid && !renumber;) {
        if (!isNew(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < prefix + newMid && isNew(end)) ++end;
        const auto n = static_cast<std::int64_t>(end - i);
        if (!keptInOrder) {
            if (top > std::numeric_limits<std::int64_t>::max() - kGap * (n + 1)) {
                renumber = true;
                break;
            }
            for (std::size_t k = i; k < end; ++k) newPos[k] = top += kGap;
            i = end;
            continue;
        }
        const bool hasLo = i > 0, hasHi = end < newSize;
        const std::int64_t lo = hasLo ? newPos[i - 1] : 0;
        const std::int64_t hi = hasHi ? newPos[end] : 0;
        if (!hasHi) {
            const std::int64_t start = hasLo ? lo : 0;
            if (start <= std::numeric_limits<std::int64_t>::max() - kGap * (n + 1))
                for (std::int64_t j = 1; j <= n; ++j)
                    newPos[i + static_cast<std::size_t>(j - 1)] = start + kGap * j;
            else
                renumber = true;
        } else if (!hasLo) {
            if (hi >= std::numeric_limits<std::int64_t>::min() + kGap * (n + 1))
                for (std::int64_t j = 1; j <= n; ++j)
                    newPos[i + static_cast<std::size_t>(j - 1)] = hi - kGap * (n + 1 - j);
            else
                renumber = true;
        } else if (std::int64_t span = 0; !__builtin_sub_overflow(hi, lo, &span) && span > n) {
            const std::int64_t step = span / (n + 1);
            for (std::int64_t j = 1; j <= n; ++j) newPos[i + static_cast<std::size_t>(j - 1)] = lo + step * j;
        } else {
            renumber =
                true;  // no room, or neighbours so far apart (a hand-made file) that counting overflows
        }
        i = end;
    }
    if (renumber)
        for (std::size_t i = 0; i < newSize; ++i) newPos[i] = kGap * static_cast<std::int64_t>(i + 1);
    const bool inPosOrder = std::is_sorted(newPos.begin(), newPos.end());
    const bool moved = renumber || newSize != oldSize || newPos != cache.pos;

    Transaction tx(*impl_);
    auto fail = [&] {
        if (!impl_->refused) Log::Error(fmt::format("Could not save '{}': {}", key, impl_->Why()));
        ForgetList(key);  // what is stored is read again next time
        return false;
    };
    if (!tx.Begun()) return fail();
    if (!cache.isList) {
        Query stale = impl_->Prepare("DELETE FROM list_items WHERE key = ?1");
        if (!stale || !stale.Bind(1, key).Run()) return fail();
        Query put = impl_->Prepare(
            "INSERT INTO kv(key, kind, value) VALUES(?1, 'list', NULL) "
            "ON CONFLICT(key) DO UPDATE SET kind = 'list', value = NULL");
        if (!put || !put.Bind(1, key).Run()) return fail();
        cache.orderStored = false;
    }

    if (renumber) {
        Query del = impl_->Prepare("DELETE FROM list_items WHERE key = ?1");
        if (!del || !del.Bind(1, key).Run()) return fail();
        for (std::size_t i = 0; i < newSize; ++i) {
            Query ins = impl_->Prepare("INSERT INTO list_items(key, pos, value) VALUES(?1, ?2, ?3)");
            if (!ins || !ins.Bind(1, key).Bind(2, newPos[i]).Bind(3, encode(i)).Run()) return fail();
        }
    } else {
        // Dropped rows go first, so that a new row may take a freed position.
        for (std::size_t j = 0; j < oldMid; ++j) {
            if (keptRow[j]) continue;
            Query del = impl_->Prepare("DELETE FROM list_items WHERE key = ?1 AND pos = ?2");
            if (!del || !del.Bind(1, key).Bind(2, cache.pos[prefix + j]).Run()) return fail();
        }
        for (std::size_t j = 0; j < newMid; ++j) {
            const std::size_t i = prefix + j;
            if (match->from[j] == kNewRow) {
                Query ins = impl_->Prepare("INSERT INTO list_items(key, pos, value) VALUES(?1, ?2, ?3)");
                if (!ins || !ins.Bind(1, key).Bind(2, newPos[i]).Bind(3, encode(i)).Run()) return fail();
            } else if (match->rewrite[j]) {
                Query up = impl_->Prepare("UPDATE list_items SET value = ?3 WHERE key = ?1 AND pos = ?2");
                if (!up || !up.Bind(1, key).Bind(2, newPos[i]).Bind(3, encode(i)).Run()) return fail();
            }
        }
    }
    const bool storeOrder = !inPosOrder && (moved || !cache.orderStored);
    const bool dropOrder = inPosOrder && cache.orderStored;
    if (storeOrder || dropOrder) {
        Query order = impl_->Prepare("UPDATE kv SET value = ?2 WHERE key = ?1");
        if (!order) return fail();
        order.Bind(1, key);
        if (storeOrder) order.Bind(2, OrderText(newPos));  // else the value stays NULL
        if (!order.Run()) return fail();
    }
    if (!tx.Commit()) return fail();

    cache.isList = true;
    cache.trustHints = true;
    cache.pos = std::move(newPos);
    cache.orderStored = !inPosOrder;
    return true;
}

}  // namespace cs
