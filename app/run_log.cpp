/*
 * Makes room in a folder for a new run's log and starts it: the oldest matching files go first,
 * then a new file gets its header line. RunFileName and IsRunFile share one prefix and suffix, so
 * pruning recognises what naming produces. Start closes the file again before it returns; a RunLog
 * carries only the path.
 */
#include "run_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

namespace cs {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "cardsmith-";
constexpr std::string_view kSuffix = ".log";

// A run's file name sorts by its start time (UTC, so a clock change keeps the order); the
// process id tells apart runs that start in the same second.
std::string RunFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    return std::string(kPrefix) + stamp + "-" + std::to_string(getpid()) + std::string(kSuffix);
}

// The size test asks for at least one character between prefix and suffix, so a bare
// "cardsmith-.log" is left alone.
bool IsRunFile(const fs::directory_entry& e) {
    const std::string name = e.path().filename().string();
    std::error_code ec;
    return e.is_regular_file(ec) && name.size() > kPrefix.size() + kSuffix.size() &&
           name.starts_with(kPrefix) && name.ends_with(kSuffix);
}

}  // namespace

fs::path RunLog::DefaultFolder() {
    // A relative XDG_STATE_HOME is passed over and HOME is tried instead.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state == '/')
        return fs::path(state) / "cardsmith";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/state/cardsmith";
    return {};
}

std::optional<RunLog> RunLog::Start(const fs::path& folder, int keep, const std::string& header,
                                    std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RunLog> {
        if (error) *error = why;
        return std::nullopt;
    };
    if (folder.empty()) return fail("neither XDG_STATE_HOME nor HOME is set");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        return fail("cannot make " + folder.string() + ": " + (ec ? ec.message() : "not a folder"));

    std::vector<fs::path> runs;
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec))
        if (IsRunFile(e)) runs.push_back(e.path());
    std::sort(runs.begin(), runs.end());
    // Another run may be pruning at the same moment: a file already gone is no trouble.
    const std::size_t kept = static_cast<std::size_t>(std::max(keep - 1, 0));
    // With keep 5 and 7 old files, kept is 4, so indexes 0 to 2 go and the new file makes 5.
    // Adding kept to i, not subtracting it from the size, avoids unsigned wrap-around when there
    // are few files.
    for (std::size_t i = 0; i + kept < runs.size(); ++i) fs::remove(runs[i], ec);

    fs::path file = folder / RunFileName();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return fail("cannot write " + file.string() + ": " + std::strerror(errno));
    const std::string first = header + "\n";
    // A short write counts as a failure too.
    const bool written = ::write(fd, first.data(), first.size()) == static_cast<ssize_t>(first.size());
    ::close(fd);
    if (!written) return fail("cannot write " + file.string());
    return RunLog(std::move(file));
}

}  // namespace cs
