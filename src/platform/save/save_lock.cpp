#include "platform/save/save_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif

namespace cs {

std::string SaveLock::LockPath(const std::string& savePath) {
    return savePath + ".lock";
}

SaveLock SaveLock::Take(const std::string& savePath) {
    SaveLock lock;
#ifdef __EMSCRIPTEN__
    (void)savePath;
    lock.state_ = State::Held;  // the page allows one tab per save
#else
    const std::string path = LockPath(savePath);
    // The lock file may be deleted by RemoveUnheld between our open and our flock; a lock on a
    // file that no longer has this name excludes no one, so take it again on the new file.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            lock.why_ = std::strerror(errno);
            return lock;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int err = errno;
            ::close(fd);
            if (err == EWOULDBLOCK || err == EINTR) {
                lock.state_ = State::HeldElsewhere;
            } else {
                lock.why_ = std::strerror(err);  // a file system without locks
            }
            return lock;
        }
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            lock.fd_ = fd;
            lock.state_ = State::Held;
            return lock;
        }
        ::close(fd);
    }
    lock.why_ = "the lock file keeps being replaced";
#endif
    return lock;
}

void SaveLock::RemoveUnheld(const std::string& savePath) {
#ifndef __EMSCRIPTEN__
    SaveLock lock = Take(savePath);
    if (lock.fd_ >= 0) ::unlink(LockPath(savePath).c_str());  // while held: no one else has it
#else
    (void)savePath;
#endif
}

SaveLock::~SaveLock() {
    Release();
}

SaveLock::SaveLock(SaveLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Unavailable)),
      why_(std::move(other.why_)) {}

SaveLock& SaveLock::operator=(SaveLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
        why_ = std::move(other.why_);
    }
    return *this;
}

void SaveLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
    if (state_ == State::Held) state_ = State::Unavailable;
}

}  // namespace cs
