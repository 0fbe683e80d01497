#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "crash_report.h"

namespace cs::crash {

// Not inlined, so the trace names this function as the place of the crash.
[[gnu::noinline]] void CrashOnPurpose(std::string_view kind) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a test's crash leaves no core file behind
    if (kind == "segv") {
        int* volatile nowhere = nullptr;  // volatile: the compiler cannot see it is null
        *nowhere = 1;
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "throw") {
        throw std::runtime_error("crash on purpose");
    }
    std::raise(SIGSEGV);  // a fault that did not fault
    std::abort();
}

}  // namespace cs::crash
