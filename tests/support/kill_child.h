#pragma once
// A child process that does some work and is killed with SIGKILL at a chosen moment, as a phone
// kills a game: no handler runs, no buffer is flushed. The child tells the parent through a pipe
// which points it has reached (one byte each), so the parent can time the kill from one of them
// and knows afterwards how far the child got.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace cs::test {

// The child's side of the pipe.
class ChildChannel {
  public:
    ChildChannel(int toParent, int fromParent) : toParent_(toParent), fromParent_(fromParent) {}
    // Tells the parent the child has reached point `mark`.
    void Mark(char mark) const {
        if (write(toParent_, &mark, 1) != 1) _exit(kLostParent);
    }
    // Marks the point and, when the parent asked to look at it (RunChild's `onHold`), waits until
    // the parent is done looking.
    void Hold(char mark) const {
        Mark(static_cast<char>(mark | kHeld));
        char go = 0;
        if (fromParent_ >= 0 && read(fromParent_, &go, 1) != 1) _exit(kLostParent);
    }
    static constexpr int kLostParent = 90;
    static constexpr char kHeld = static_cast<char>(0x80);  // set on the byte of a held mark

  private:
    int toParent_, fromParent_;
};

// How a child ended and the points it reported.
struct ChildEnd {
    using Clock = std::chrono::steady_clock;
    bool killed = false;  // by the parent's SIGKILL (or its own)
    int exitCode = -1;    // when it exited
    std::string marks;
    // When the parent had each mark (a held mark: when it let the child go on), up to the kill.
    std::vector<Clock::time_point> at;
    bool Reached(char mark) const { return marks.find(mark) != std::string::npos; }
};

using ChildBody = std::function<int(const ChildChannel&)>;

namespace detail {

// One mark; `held` says whether the child waits for an answer.
inline bool ReadMark(int fd, char& mark, bool* held = nullptr) {
    if (read(fd, &mark, 1) != 1) return false;
    if (held) *held = (mark & ChildChannel::kHeld) != 0;
    mark = static_cast<char>(mark & ~ChildChannel::kHeld);
    return true;
}

inline ChildEnd Reap(pid_t child, int fromChild, ChildEnd end) {
    int status = 0;
    waitpid(child, &status, 0);
    for (char m; ReadMark(fromChild, m);) end.marks += m;  // too late to time: after the kill
    close(fromChild);
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return end;
}

// Forks; the child runs `body` and leaves with _exit (nothing of the parent's runs in it again).
inline pid_t Spawn(const ChildBody& body, int fds[2], int back[2]) {
    if (pipe(fds) != 0) return -1;
    if (back && pipe(back) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        if (back) close(back[1]);
        _exit(body(ChildChannel(fds[1], back ? back[0] : -1)));
    }
    close(fds[1]);
    if (back) close(back[0]);
    return child;
}

// Waits `delay` with the precision of the clock rather than the scheduler's sleep, taking the
// child's marks meanwhile; returns early when the child has ended.
inline void Wait(std::chrono::nanoseconds delay, int fromChild, ChildEnd& end) {
    using Clock = ChildEnd::Clock;
    const Clock::time_point until = Clock::now() + delay;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() < 2) break;
        pollfd p{fromChild, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count() - 1)) > 0) {
            char m = 0;
            if (!ReadMark(fromChild, m)) return;  // the child has ended: nothing left to kill
            end.marks += m;
            end.at.push_back(Clock::now());
        }
    }
    while (Clock::now() < until) {
    }
}

}  // namespace detail

// Runs `body` in a child to its end. Each time the child holds at a point, `onHold(mark)` runs
// in the parent while the child waits.
inline ChildEnd RunChild(const ChildBody& body, const std::function<void(char)>& onHold) {
    signal(SIGPIPE, SIG_IGN);  // a child that dies while held must not take the parent with it
    int fds[2], back[2];
    const pid_t child = detail::Spawn(body, fds, back);
    if (child < 0) return {};
    ChildEnd end;
    char m = 0;
    for (bool held = false; detail::ReadMark(fds[0], m, &held);) {
        end.marks += m;
        if (held) {
            if (onHold) onHold(m);
            const char go = 1;
            if (write(back[1], &go, 1) != 1) break;
        }
        end.at.push_back(ChildEnd::Clock::now());
    }
    close(back[1]);
    return detail::Reap(child, fds[0], std::move(end));
}

// Runs `body` in a child and kills it `delay` after it reported point `from` (kAtStart: after
// it was made; at once if it ends before that point). The child's holds do not wait: nobody looks.
inline constexpr char kAtStart = 0;
inline ChildEnd KillChild(const ChildBody& body, char from, std::chrono::nanoseconds delay) {
    int fds[2];
    const pid_t child = detail::Spawn(body, fds, nullptr);
    if (child < 0) return {};
    ChildEnd end;
    for (char m; from != kAtStart && detail::ReadMark(fds[0], m);) {
        end.marks += m;
        end.at.push_back(ChildEnd::Clock::now());
        if (m == from) break;
    }
    detail::Wait(delay, fds[0], end);
    kill(child, SIGKILL);
    return detail::Reap(child, fds[0], std::move(end));
}

}  // namespace cs::test
