#pragma once
// A disk that fills up, for tests and soak runs of the save path without mounting one: while a
// SaveDiskLimit lives, every file SQLite opens goes through it, and a write that would make the
// files grow by more than the space left fails as a full disk does (SQLITE_FULL; the journal
// index, which SQLite maps instead of writing, cannot grow either). Writes inside a file's
// current size need no space, and truncating gives it back.
//
// One at a time; it must outlive every store opened while it lived.
#include <cstdint>
#include <limits>
#include <memory>

namespace cs {

class SaveDiskLimit {
  public:
    static constexpr std::int64_t kUnlimited = std::numeric_limits<std::int64_t>::max();

    // Files opened from now on see a disk with `freeBytes` bytes left.
    explicit SaveDiskLimit(std::int64_t freeBytes = kUnlimited);
    ~SaveDiskLimit();
    SaveDiskLimit(const SaveDiskLimit&) = delete;
    SaveDiskLimit& operator=(const SaveDiskLimit&) = delete;

    // Sets the space left from now on.
    void SetFreeBytes(std::int64_t bytes);
    // The space left now.
    std::int64_t FreeBytes() const;
    // Writes refused for want of space since the limit was made.
    int Refusals() const;

    struct Shim;  // the wrapping VFS, kept out of this header

  private:
    std::unique_ptr<Shim> shim_;
};

}  // namespace cs
