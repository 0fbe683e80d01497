#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "crash_report.h"

namespace cs::crash {
namespace {
volatile std::uintptr_t g_nowhere = 0;
}  // namespace

// Not inlined, so the trace names this function as the place of the crash; cold as a whole, so
// no part of it is split off under a local name that a stripped executable's symbols lack.
[[gnu::noinline, gnu::cold]] void CrashOnPurpose(std::string_view kind) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // a test's crash leaves no core file behind
    if (kind == "segv") {
        // Read at run time: the compiler cannot see the address is null and drop the store.
        *reinterpret_cast<volatile int*>(g_nowhere) = 1;
    } else if (kind == "abort") {
        std::abort();
    } else if (kind == "throw") {
        throw std::runtime_error("crash on purpose");
    }
    std::abort();
}

}  // namespace cs::crash
