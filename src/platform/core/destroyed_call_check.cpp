/*
 * Counts calls that reach doomed objects and keeps a description of the first one. Note does the
 * filtering and the recording; the count and the text share one mutex, so that readers and Reset
 * see them change together, while the on/off flag is a separate atomic.
 */
#include "platform/core/destroyed_call_check.h"

#include <mutex>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace cs::DestroyedCallCheck {
namespace {

std::mutex& ReportMutex() {
    static std::mutex m;
    return m;
}
std::uint64_t g_count = 0;
std::string g_first;

const GameObject* ObjectOf(const Object& target) {
    if (auto* c = dynamic_cast<const Component*>(&target)) return &c->gameObject();
    return dynamic_cast<const GameObject*>(&target);
}

}  // namespace

void Enable(bool on) {
    detail::enabled.store(on, std::memory_order_relaxed);
}

void Note(const Object& target, const char* what) {
    if (!IsDoomed(target)) return;
    std::lock_guard lock(ReportMutex());
    // Only the call that finds the count at zero goes on to build the text; later ones just raise
    // the count.
    if (g_count++ > 0) return;
    const GameObject* go = ObjectOf(target);
    std::string type = "an object";
    if (auto* c = dynamic_cast<const Component*>(&target)) type = c->TypeName();
    g_first = std::string(what) + " reached " + type + " on " + (go ? go->Path() : std::string("?"));
}

std::uint64_t Count() {
    std::lock_guard lock(ReportMutex());
    return g_count;
}

std::string FirstReport() {
    std::lock_guard lock(ReportMutex());
    return g_first;
}

void Reset() {
    std::lock_guard lock(ReportMutex());
    g_count = 0;
    g_first.clear();
}

}  // namespace cs::DestroyedCallCheck
