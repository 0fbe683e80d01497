#pragma once
// What a crash leaves behind: the reason and a stack trace with function names, on standard
// error and in the run's log file.
#include <string>
#include <string_view>

namespace cs::crash {

// From now on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception
// writes "cardsmith crashed: <reason>" and the stack to standard error and appends them to
// `logFile` (none when empty); the process then ends as the signal would have ended it.
// Desktop only: in the browser the page's console shows a crash.
void InstallReport(const std::string& logFile);

// Crashes the process the way `kind` names ("segv", "abort", "throw"), so tests can see what a
// crash leaves.
[[noreturn]] void CrashOnPurpose(std::string_view kind);

}  // namespace cs::crash
