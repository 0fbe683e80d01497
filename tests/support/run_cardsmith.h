#pragma once
// Runs the built cardsmith executable as a player would, with standard output and error together.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace cs::test {

struct Result {
    int code = -1;
    std::string out;  // standard output and error together
};

inline const std::string kBinary = std::string(CS_BINARY_DIR) + "/app/cardsmith";

// Where the runs write their log files unless a test names its own: never the user's state folder.
inline const std::string kTestStateHome = std::string(CS_BINARY_DIR) + "/test-state";

// A run that does not end (a regression of a bound) fails with code 124 instead of hanging.
// `env` is prefixed to the command (variable assignments for the child).
inline Result RunCardsmith(const std::string& args, const std::string& env = "", int timeoutSeconds = 120) {
    const std::string state =
        env.find("XDG_STATE_HOME=") == std::string::npos ? "XDG_STATE_HOME='" + kTestStateHome + "' " : "";
    std::string cmd =
        state + env + " timeout " + std::to_string(timeoutSeconds) + " '" + kBinary + "' " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace cs::test
