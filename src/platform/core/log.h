#pragma once
// The engine's log: information, warnings and errors (and debug traces), thread-safe.
// Tests attach a LogCapture to read what was written.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace cs {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace Log {
// Writes one line at `level` to the console (from the console level up), the log file if any, and every
// capture.
void Write(LogLevel level, std::string_view text);
// A line for finding a fault: hidden on the console unless the level asks for it.
inline void Debug(std::string_view t) {
    Write(LogLevel::Debug, t);
}
// A line about the run's normal course.
inline void Info(std::string_view t) {
    Write(LogLevel::Info, t);
}
// Something went wrong that the game works around.
inline void Warning(std::string_view t) {
    Write(LogLevel::Warning, t);
}
// Something the player or the content author must know went wrong (bad content, a failed save).
inline void Error(std::string_view t) {
    Write(LogLevel::Error, t);
}
// Lowest level written to the console and the log file (captures see every level).
void SetConsoleLevel(LogLevel level);
// Whether the console's and the file's lines begin with the frame and the game time,
// "[f=120 t=2.000] [info] ...": the engine's clock as its last frame began.
void SetFrameStamp(bool on);
// The clock the stamp shows; the engine sets it as each frame begins (any thread may log, and a
// worker's line shows the frame the main thread is in).
void SetFrameClock(long long frame, double gameTime);
// Also writes every line from now on, with its time, to `file` (appended, each line at once, so a
// crash or a kill loses none); false with `error` when the file cannot be opened. The console
// keeps its lines either way; a later call replaces the file. Called at start-up, before other
// threads log.
bool AlsoWriteTo(const std::string& file, std::string* error);
// Closes the file AlsoWriteTo opened; the console goes on. Called when no other thread logs.
void StopWritingToFile();
}  // namespace Log

// Records every line written while it lives; several captures may be alive at once.
class LogCapture {
  public:
    // Starts recording; the lines written before are not seen.
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines recorded so far, in order.
    std::vector<LogLine> Lines() const;
    bool Contains(std::string_view text, LogLevel level) const;  // exact line at that level
    // Whether any recorded line, at any level, contains `text`.
    bool ContainsSubstring(std::string_view text) const;
    // How many lines were recorded at `level`.
    size_t Count(LogLevel level) const;
    // Forgets the lines recorded so far.
    void Clear();

  private:
    friend void Log::Write(LogLevel, std::string_view);
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace cs
