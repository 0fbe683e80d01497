// The crash report on the desktop: glibc's backtrace() takes the return addresses and elfutils'
// libdwfl names them. libdwfl reads the symbol tables, and the split-off debug information of an
// installed package (/usr/lib/debug/.build-id), so a stripped executable still gets function
// names and, with the debug package, file and line.
#include <cxxabi.h>
#include <elfutils/libdwfl.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "crash_report.h"

namespace cs::crash {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kMaxFrames = 64;

int g_logFd = -1;
std::atomic_flag g_reporting = ATOMIC_FLAG_INIT;
// A stack overflow leaves no stack for the handler: it runs on this one.
alignas(16) char g_altStack[256 * 1024];

void WriteAll(int fd, const char* text, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= static_cast<std::size_t>(w);
    }
}

void Say(const char* text) {
    const std::size_t n = std::strlen(text);
    WriteAll(STDERR_FILENO, text, n);
    if (g_logFd >= 0) WriteAll(g_logFd, text, n);
}

// One frame: "  #3 cs::Function(int) at file.cpp:42 (cardsmith)". Not async-signal-safe (libdwfl
// allocates), which a process that is dying anyway can afford; the reason was written first.
void DescribeFrame(Dwfl* dwfl, int index, void* address) {
    // A return address points after its call: the call itself is one byte back.
    const auto pc = reinterpret_cast<Dwarf_Addr>(address) - (index == 0 ? 0 : 1);
    Dwfl_Module* module = dwfl ? dwfl_addrmodule(dwfl, pc) : nullptr;
    const char* symbol = module ? dwfl_module_addrname(module, pc) : nullptr;
    int status = -1;
    char* demangled = symbol ? abi::__cxa_demangle(symbol, nullptr, nullptr, &status) : nullptr;
    const char* name = status == 0 ? demangled : symbol ? symbol : "??";

    char line[1024];
    int n = std::snprintf(line, sizeof line, "  #%-2d 0x%012llx %s", index,
                          static_cast<unsigned long long>(pc), name);
    if (Dwfl_Line* source = module ? dwfl_module_getsrc(module, pc) : nullptr) {
        int lineNo = 0;
        if (const char* file = dwfl_lineinfo(source, nullptr, &lineNo, nullptr, nullptr, nullptr))
            n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(std::max(n, 0)), " at %s:%d",
                               file, lineNo);
    }
    const char* moduleName =
        module ? dwfl_module_info(module, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)
               : nullptr;
    if (moduleName && n > 0 && static_cast<std::size_t>(n) < sizeof line) {
        const char* base = std::strrchr(moduleName, '/');
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), " (%s)",
                      base ? base + 1 : moduleName);
    }
    std::free(demangled);
    Say(line);
    Say("\n");
}

void Report(const char* reason) {
    Say("cardsmith crashed: ");
    Say(reason);
    Say("\nStack trace (most recent call first):\n");
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);

    static char* debuginfoPath = nullptr;
    Dwfl_Callbacks callbacks{};
    callbacks.find_elf = dwfl_linux_proc_find_elf;
    callbacks.find_debuginfo = dwfl_standard_find_debuginfo;
    callbacks.debuginfo_path = &debuginfoPath;
    Dwfl* dwfl = dwfl_begin(&callbacks);
    if (dwfl &&
        (dwfl_linux_proc_report(dwfl, getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0)) {
        dwfl_end(dwfl);
        dwfl = nullptr;
    }
    // The first frames are this report and the handler that called it.
    for (int i = 0; i < count; ++i) DescribeFrame(dwfl, i, frames[i]);
    if (dwfl) dwfl_end(dwfl);
    if (g_logFd >= 0) ::fsync(g_logFd);
}

void OnSignal(int signal, siginfo_t*, void*) {
    if (!g_reporting.test_and_set()) {
        char reason[64];
        std::snprintf(reason, sizeof reason, "signal %d (%s)", signal, sigabbrev_np(signal));
        Report(reason);
    }
    // The handler was reset on entry: the signal, raised again, ends the process as it would have.
    ::raise(signal);
}

void OnTerminate() {
    if (!g_reporting.test_and_set()) {
        char reason[512] = "uncaught exception";
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                int status = -1;
                char* type = abi::__cxa_demangle(typeid(x).name(), nullptr, nullptr, &status);
                std::snprintf(reason, sizeof reason, "uncaught exception %s: %s",
                              status == 0 ? type : typeid(x).name(), x.what());
                std::free(type);
            } catch (...) {
            }
        }
        Report(reason);
    }
    std::abort();
}

}  // namespace

void InstallReport(const std::string& logFile) {
    // The sanitizers' own reports say more about a fault than this one: they keep the signals.
    if (kSanitizersReportCrashes) return;
    if (!logFile.empty()) g_logFd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    // The unwinder loads on its first use: load it now, not inside a handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t alt{};
    alt.ss_sp = g_altStack;
    alt.ss_size = sizeof g_altStack;
    sigaltstack(&alt, nullptr);
    struct sigaction action {};
    action.sa_sigaction = OnSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(OnTerminate);
}

}  // namespace cs::crash
