#include "build_info.h"

#include <array>
#include <system_error>

namespace cs {

const char* BuildVersion() {
    return CS_VERSION;
}

std::filesystem::path DefaultContentDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path exeDir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    // Relative to the executable's folder; an absolute candidate (the web build's preloaded
    // folder) is taken as it is.
    std::array<fs::path, 2> candidates = {fs::path(CS_CONTENT_FROM_EXE_INSTALLED),
                                          fs::path(CS_CONTENT_FROM_EXE_BUILD)};
    for (fs::path& c : candidates) {
        if (!c.is_absolute() && !exeDir.empty()) c = (exeDir / c).lexically_normal();
        if (fs::is_directory(c, ec)) return c;
    }
    return candidates[0];  // named in the message that no content was found
}

}  // namespace cs
