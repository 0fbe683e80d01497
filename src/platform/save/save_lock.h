#pragma once
// The one-run-per-save rule: an advisory lock on "<save>.lock", held for as long as a run may
// write the save. The kernel drops it when the process ends, however it ends, so a killed game
// never leaves its save locked. Two opens in one process exclude each other too.
//
// In the browser the page keeps one tab per save with its own lock; there the lock is always
// granted and no file is made.
#include <string>

namespace cs {

class SaveLock {
  public:
    enum class State {
        Held,           // this object holds the lock
        HeldElsewhere,  // another run (or another store of this one) holds it
        Unavailable,    // no lock file could be made (a read-only folder); nothing holds it
    };

    // What a run that finds the lock held says, word for word.
    static constexpr const char* kInUseMessage = "Cardsmith is already running on this save";

    // "<save>.lock": the file the lock is held on.
    static std::string LockPath(const std::string& savePath);
    // Tries once, without waiting.
    static SaveLock Take(const std::string& savePath);
    // Deletes the lock file when no one holds it (a leftover of a run that is over).
    static void RemoveUnheld(const std::string& savePath);

    SaveLock() = default;
    ~SaveLock();
    SaveLock(SaveLock&& other) noexcept;
    SaveLock& operator=(SaveLock&& other) noexcept;
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether it holds the lock, another run does, or no lock file could be made.
    State state() const { return state_; }
    // Whether this object holds the lock.
    bool held() const { return state_ == State::Held; }
    // Why the lock file could not be made (Unavailable).
    const std::string& why() const { return why_; }
    // Drops the lock now (it is dropped anyway when the object goes or the process ends).
    void Release();

  private:
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string why_;
};

}  // namespace cs
