/*
 * Keeps at most one delayed restart per object, replacing a waiting one on each Schedule.
 */
#include "presentation/realtime_restart.h"

namespace cs {

void RealtimeRestart::Schedule(Component& owner, float seconds, std::function<void()> restart) {
    Cancel(owner);
    pending_ = true;
    routine_ = owner.StartRoutine(Wait(seconds, std::move(restart)));
}

void RealtimeRestart::Cancel(Component& owner) {
    if (pending_) owner.StopRoutine(routine_);
    routine_ = {};
    pending_ = false;
}

Routine RealtimeRestart::Wait(float seconds, std::function<void()> restart) {
    co_await WaitRealtime(seconds);
    // Cleared before the call because `restart` may schedule again; clearing afterwards would wipe
    // the new wait's state.
    pending_ = false;
    routine_ = {};
    restart();
}

}  // namespace cs
