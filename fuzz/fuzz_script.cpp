// Automation scripts: any text parses into steps or fails with "NAME:LINE: reason"; a parsed
// script never writes outside the output folder and never waits beyond the limit.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "automation/script.h"

using cs::automation::Step;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = cs::automation::ParseScript(text, "fuzz.txt", &error);
    if (!script) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();
        return 0;
    }
    for (const Step& s : script->steps) {
        if (!(s.seconds >= 0.0 && s.seconds <= cs::automation::kMaxWaitSeconds)) std::abort();
        if (s.kind == Step::Kind::DumpState || s.kind == Step::Kind::Screenshot) {
            const std::filesystem::path p = std::filesystem::path(s.path).lexically_normal();
            if (p.has_root_path() || (!p.empty() && *p.begin() == "..")) std::abort();
        }
        if ((s.kind == Step::Kind::Tap || s.kind == Step::Kind::WaitActive) && s.path.empty()) std::abort();
    }
    return 0;
}
