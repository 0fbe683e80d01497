#pragma once
// What the fuzz targets share: a quiet log, and a private copy of the shipped content to read from.
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"

namespace cs::fuzz {

// Bad input is logged line by line; at fuzzing speed that is millions of lines nobody reads.
inline void SilenceLog() {
    Log::SetConsoleLevel(LogLevel::Error);  // makes the console logger
    if (auto logger = spdlog::get("cardsmith")) logger->set_level(spdlog::level::off);
}

// A copy of the shipped content folder, made once per process and removed at its end, so a target
// may overwrite files in it; content/ itself is never written.
inline const std::filesystem::path& ContentCopy() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        fs::path base = fs::temp_directory_path() / ("cardsmith-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base);
        fs::copy(CS_CONTENT_DIR, base, fs::copy_options::recursive);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(ContentCopy(), ec);
        });
        return base;
    }();
    return dir;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace cs::fuzz
