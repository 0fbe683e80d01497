/*
 * Registers a wrapping SQLite VFS as the default, so that databases opened without naming a VFS
 * pass through it. Open pairs each real file with a small wrapper whose methods forward to it;
 * Write, Truncate and ShmMap first settle growth against a shared byte count, and a refusal
 * returns an error without changing the real file. The methods find that count through g_shim,
 * which the constructor sets and the destructor clears.
 */
#include "platform/save/save_disk_limit.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace cs {

struct SaveDiskLimit::Shim {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::int64_t freeBytes = kUnlimited;
    int refusals = 0;

    // Takes `bytes` of the free space; false (errno ENOSPC) when there is not that much left.
    bool Take(std::int64_t bytes) {
        // Zero or negative growth needs no space. A refusal leaves the count as it was, so a
        // smaller write may still fit.
        if (bytes <= 0) return true;
        if (bytes > freeBytes) {
            ++refusals;
            errno = ENOSPC;
            return false;
        }
        // kUnlimited is the largest 64-bit value, a marker that must stay exact: subtracting would
        // make it an ordinary count, and adding in Give would overflow.
        if (freeBytes != kUnlimited) freeBytes -= bytes;
        return true;
    }
    void Give(std::int64_t bytes) {
        if (bytes > 0 && freeBytes != kUnlimited) freeBytes += bytes;
    }
};

namespace {

// File callbacks get only a file pointer, so they reach the one limit through this.
SaveDiskLimit::Shim* g_shim = nullptr;

// Our file object: the real one follows it in the same allocation.
struct LimitFile {
    // Must stay first: SQLite holds a pointer to this member, and the casts take it for the whole
    // LimitFile.
    sqlite3_file base;
    sqlite3_file* real;
    std::int64_t shmBytes;  // the journal index mapped so far
};

sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<LimitFile*>(f)->real;
}
const sqlite3_io_methods* M(sqlite3_file* f) {
    return Real(f)->pMethods;
}

int Close(sqlite3_file* f) {
    return M(f)->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    return M(f)->xRead(Real(f), buf, amt, off);
}
int Write(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    sqlite3_int64 size = 0;
    if (M(f)->xFileSize(Real(f), &size) != SQLITE_OK) size = 0;
    // Only growth counts: on an 8192-byte file, 4096 bytes at offset 8192 take 4096, and at offset
    // 4096 take 0.
    if (!g_shim->Take(off + amt - size)) return SQLITE_FULL;
    return M(f)->xWrite(Real(f), buf, amt, off);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    sqlite3_int64 before = 0;
    const bool known = M(f)->xFileSize(Real(f), &before) == SQLITE_OK;
    if (known && !g_shim->Take(size - before)) return SQLITE_FULL;
    const int rc = M(f)->xTruncate(Real(f), size);
    // Space returns only once the cut has succeeded: 12288 to 8192 gives 4096. When growing, the
    // difference is negative and Give ignores it.
    if (rc == SQLITE_OK && known) g_shim->Give(before - size);
    return rc;
}
int Sync(sqlite3_file* f, int flags) {
    return M(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return M(f)->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return M(f)->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return M(f)->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return M(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return M(f)->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return M(f)->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return M(f)->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    auto* file = reinterpret_cast<LimitFile*>(f);
    // Regions count from 0, so with 32768-byte regions, region 1 ends at 65536; after region 0 it
    // takes 32768 more.
    const std::int64_t end = std::int64_t{region + 1} * size;
    if (extend && end > file->shmBytes) {
        // Mapping a region that does not exist yet grows the index file, as SQLite's own
        // code writes it out to be sure the space is there.
        if (!g_shim->Take(end - file->shmBytes)) return SQLITE_IOERR_SHMSIZE;
        file->shmBytes = end;
    }
    return M(f)->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return M(f)->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    M(f)->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return M(f)->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    return M(f)->xFetch(Real(f), off, amt, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return M(f)->xUnfetch(Real(f), off, p);
}

// Filled by position, so the order must match sqlite3_io_methods; version 3 is the one with xFetch
// and xUnfetch.
const sqlite3_io_methods kMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<LimitFile*>(f);
    // Relies on szOsFile covering both objects, as the constructor sets it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    file->shmBytes = 0;
    file->base.pMethods = nullptr;
    sqlite3_vfs* real = g_shim->real;
    const int rc = real->xOpen(real, name, file->real, flags, outFlags);
    // Without methods the real file is not open, and SQLite closes nothing.
    if (file->real->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

SaveDiskLimit::SaveDiskLimit(std::int64_t freeBytes) : shim_(std::make_unique<Shim>()) {
    if (g_shim) throw std::logic_error("SaveDiskLimit: one is in use already");
    sqlite3_initialize();
    // Looked up before ours is registered, so that the wrapper does not find itself.
    shim_->real = sqlite3_vfs_find(nullptr);
    shim_->freeBytes = freeBytes;
    shim_->vfs = *shim_->real;  // every call but opening goes to the real one
    shim_->vfs.zName = "cs-disk-limit";
    shim_->vfs.pNext = nullptr;
    shim_->vfs.szOsFile = static_cast<int>(sizeof(LimitFile)) + shim_->real->szOsFile;
    shim_->vfs.xOpen = Open;
    g_shim = shim_.get();
    sqlite3_vfs_register(&shim_->vfs, 1);
}

SaveDiskLimit::~SaveDiskLimit() {
    // SQLite must drop its pointer to vfs before shim_ is freed, which happens after this body.
    sqlite3_vfs_unregister(&shim_->vfs);
    g_shim = nullptr;
}

void SaveDiskLimit::SetFreeBytes(std::int64_t bytes) {
    shim_->freeBytes = bytes;
}

std::int64_t SaveDiskLimit::FreeBytes() const {
    return shim_->freeBytes;
}

int SaveDiskLimit::Refusals() const {
    return shim_->refusals;
}

}  // namespace cs
