#include "platform/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace cs {
namespace {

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
        l->set_pattern("[%l] %v");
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
    Console().log(ToSpd(level), "{}", text);
    std::lock_guard lock(CaptureMutex());
    for (LogCapture* c : Captures()) c->Add(level, text);
}

void Log::SetConsoleLevel(LogLevel level) {
    Console().set_level(ToSpd(level));
}

bool Log::AlsoWriteTo(const std::string& file, std::string* error) {
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(file);
        sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        Console().sinks().push_back(std::move(sink));
        Console().flush_on(spdlog::level::debug);
        return true;
    } catch (const spdlog::spdlog_ex& e) {
        if (error) *error = e.what();
        return false;
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(CaptureMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(CaptureMutex());
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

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
