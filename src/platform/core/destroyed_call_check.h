#pragma once
// A debug check for calls that reach an object once it has been destroyed (Destroy was called,
// even if it is freed only at the end of the frame): a notification delivered to a listener bound
// to it, a routine it owns resumed, a per-frame call made on it. A destroyed screen should be
// silent; a count above zero names the first such call so that the fault can be found.
// Off by default: each delivery point then pays one test of a flag.
#include <atomic>
#include <cstdint>
#include <string>

namespace cs {

class Object;

namespace DestroyedCallCheck {

namespace detail {
inline std::atomic<bool> enabled{false};
}

// Whether calls are being counted.
inline bool Enabled() {
    return detail::enabled.load(std::memory_order_relaxed);
}
// Starts or stops the counting (the count is kept).
void Enable(bool on);

// Counts a call of kind `what` ("a notification", "a routine", "Update", ...) when `target` is
// destroyed, or under a destroyed object (IsDoomed). Callers test Enabled() first.
void Note(const Object& target, const char* what);

// Calls counted since the last Reset.
std::uint64_t Count();
// The first call counted since the last Reset, as "<what> reached <type> on <path>"; empty if none.
std::string FirstReport();
// Forgets the count and the first report.
void Reset();

}  // namespace DestroyedCallCheck
}  // namespace cs
