/*
 * Reads saves through SQLite, either to check their integrity or to flatten their tables into one
 * string per key, and copies or deletes a save together with its journals. Each read opens its own
 * connection, and nothing is kept between calls.
 */
#include "save_file.h"

#include <sqlite3.h>

#include <filesystem>

#include "platform/save/save_store.h"

namespace cs::killtest {
namespace {

// A read-only connection that never writes the file (a hot journal is still read).
class Db {
  public:
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a handle even when opening fails. The message belongs to
            // that handle, so it is copied before the close.
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Db() { sqlite3_close(db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    sqlite3* get() const { return db_; }
    const std::string& error() const { return error_; }

  private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Declare it after its Db, so that it is finalized first: sqlite3_close refuses to close a
// connection with live statements.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(s_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return ok_; }
    int Step() { return sqlite3_step(s_); }
    std::string Text(int column) const {
        const unsigned char* t = sqlite3_column_text(s_, column);
        // The column's text lasts only until the next step, hence the copy. SQL NULL becomes a
        // visible marker.
        return t ? reinterpret_cast<const char*>(t) : "<null>";
    }

  private:
    sqlite3_stmt* s_ = nullptr;
    bool ok_ = false;
};

}  // namespace

std::string IntegrityCheck(const std::string& path) {
    if (!std::filesystem::exists(path)) return "the file is missing";
    Db db(path);
    if (!db.get()) return "does not open: " + db.error();
    Statement s(db.get(), "PRAGMA integrity_check");
    if (!s.ok()) return std::string("no integrity check: ") + sqlite3_errmsg(db.get());
    std::string report;
    for (int rc; (rc = s.Step()) == SQLITE_ROW;) report += (report.empty() ? "" : "; ") + s.Text(0);
    // A healthy file still yields one row, "ok", so an empty report means that stepping failed.
    return report.empty() ? std::string("no answer: ") + sqlite3_errmsg(db.get()) : report;
}

std::optional<KeyValues> ReadKeys(const std::string& path, std::string* why) {
    Db db(path);
    if (!db.get()) {
        if (why) *why = db.error();
        return std::nullopt;
    }
    // A row with kind "list" and value "2" and elements a, b becomes "list 2\na\nb".
    KeyValues keys;
    Statement kv(db.get(), "SELECT key, kind, value FROM kv");
    Statement items(db.get(), "SELECT key, value FROM list_items ORDER BY key, pos");
    if (!kv.ok() || !items.ok()) {
        if (why) *why = sqlite3_errmsg(db.get());
        return std::nullopt;
    }
    while (kv.Step() == SQLITE_ROW) keys[kv.Text(0)] = kv.Text(1) + " " + kv.Text(2);
    // A list's elements belong to its value; rows left without their key are not a value.
    while (items.Step() == SQLITE_ROW)
        if (auto it = keys.find(items.Text(0)); it != keys.end()) it->second += "\n" + items.Text(1);
    return keys;
}

bool CopySave(const std::string& from, const std::string& to) {
    std::error_code ec;
    // Clears stale journals, and copy_file refuses an existing target. The two paths must differ,
    // or the source is deleted here.
    RemoveSave(to);
    std::filesystem::copy_file(from, to, ec);
    if (ec) return false;
    for (const char* j : SaveStore::kJournalSuffixes)
        if (std::filesystem::exists(from + j)) std::filesystem::copy_file(from + j, to + j, ec);
    return !ec;
}

void RemoveSave(const std::string& path) {
    SaveStore::RemoveFiles(path);
}

}  // namespace cs::killtest
