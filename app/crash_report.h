#pragma once
// What a crash leaves behind: the reason and a stack trace with function names, on standard
// error and in the run's log file.
#include <string>
#include <string_view>

namespace cs::crash {

// A build under AddressSanitizer leaves fatal signals to the sanitizer's report.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizersReportCrashes = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizersReportCrashes = true;
#else
inline constexpr bool kSanitizersReportCrashes = false;
#endif
#else
inline constexpr bool kSanitizersReportCrashes = false;
#endif

// From now on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught exception
// writes "cardsmith crashed: <reason>" and the stack to standard error and appends them to
// `logFile` (none when empty); the process then ends as the signal would have ended it.
// Desktop only: in the browser the page's console shows a crash.
void InstallReport(const std::string& logFile);

// Crashes the process the way `kind` names ("segv", "abort", "throw"), so tests can see what a
// crash leaves.
[[noreturn]] void CrashOnPurpose(std::string_view kind);

}  // namespace cs::crash
