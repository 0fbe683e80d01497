/*
 * Sends each log line to a shared spdlog logger, which writes to stderr and optionally one file,
 * and then to the registered LogCapture objects, which keep lines in memory for queries. An
 * optional frame and time stamp is read from atomics while a line is formatted.
 */
#include "platform/core/log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <iterator>

namespace cs {
namespace {

// Relaxed atomics let threads log without a lock; a line formatted between the two clock stores
// can pair a new frame with the previous time.
std::atomic<bool> frameStamp{false};
std::atomic<long long> stampFrame{0};
std::atomic<double> stampTime{0.0};

// "%*": the frame and game time, when the stamp is on.
class FrameStampFlag final : public spdlog::custom_flag_formatter {
  public:
    void format(const spdlog::details::log_msg&, const std::tm&, spdlog::memory_buf_t& dest) override {
        if (!frameStamp.load(std::memory_order_relaxed)) return;
        // Frame 12 at time 1.5 prints "[f=12 t=1.500] ".
        fmt::format_to(std::back_inserter(dest), "[f={} t={:.3f}] ",
                       stampFrame.load(std::memory_order_relaxed), stampTime.load(std::memory_order_relaxed));
    }
    // spdlog clones formatters to give sinks their own; the stamp lives in the globals, so a new
    // instance is enough.
    std::unique_ptr<custom_flag_formatter> clone() const override {
        return std::make_unique<FrameStampFlag>();
    }
};

std::unique_ptr<spdlog::formatter> Formatter(const std::string& pattern) {
    auto f = std::make_unique<spdlog::pattern_formatter>();
    // The flag must be added before set_pattern, which compiles the pattern with the flags known
    // by then.
    f->add_flag<FrameStampFlag>('*').set_pattern(pattern);
    return f;
}

std::shared_ptr<spdlog::sinks::sink>& FileSink() {
    static std::shared_ptr<spdlog::sinks::sink> sink;
    return sink;
}

// Guards the list of captures; each capture's own mutex guards its lines and is taken second.
std::mutex& CaptureMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> c;
    return c;
}
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_mt("cardsmith");
        l->set_formatter(Formatter("%*[%l] %v"));
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}
spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return spdlog::level::debug;
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // Passing the text as an argument keeps braces in it from being parsed as a format string.
    Console().log(ToSpd(level), "{}", text);
    // Captures receive lines below the console level too. Holding the lock through Add keeps a
    // capture from being destroyed midway.
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* c : Captures()) c->Add(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    // The level sits on the logger, so it filters the file as well as stderr.
    Console().set_level(ToSpd(level));
}

void Log::SetFrameStamp(bool on) {
    frameStamp.store(on, std::memory_order_relaxed);
}

void Log::SetFrameClock(long long frame, double gameTime) {
    stampFrame.store(frame, std::memory_order_relaxed);
    stampTime.store(gameTime, std::memory_order_relaxed);
}

bool Log::AlsoWriteTo(const std::string& file, std::string* error) {
    try {
        // Opened before the old sink is dropped: if this throws, logging to the previous file goes
        // on.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file);
        sink->set_formatter(Formatter("%Y-%m-%d %H:%M:%S.%e %*[%l] %v"));
        StopWritingToFile();
        Console().sinks().push_back(sink);
        FileSink() = std::move(sink);
        // Flushes at Debug and above, so lines reach the file without waiting for the buffer to
        // fill.
        Console().flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        if (error) *error = e.what();
        return false;
    }
}

void Log::StopWritingToFile() {
    if (!FileSink()) return;
    // Compares pointers, so the stderr sink stays.
    std::erase(Console().sinks(), FileSink());
    FileSink().reset();
}

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write in progress, then removes the raw pointer before the object is gone.
    std::lock_guard lock(CaptureMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    // The copy is made under the lock, so callers can walk it while other threads log.
    std::lock_guard lock(mutex_);
    return lines_;
}

// Needs the whole text and the level to match: "load" does not match "load failed", though
// ContainsSubstring would, at any level.
bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

size_t LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace cs
