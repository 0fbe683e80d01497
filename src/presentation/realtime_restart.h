#pragma once
// The pause an animated effect waits out, in real time, before its next pass. It runs as a routine
// of the effect, so it ends with the effect and is never resumed after that.
#include <functional>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace cs {

class RealtimeRestart {
  public:
    // True while a restart is waiting out its delay.
    bool Pending() const { return pending_; }
    // Runs `restart` after `seconds` of real time; a restart already waiting is dropped.
    void Schedule(Component& owner, float seconds, std::function<void()> restart);
    // Drops a restart that is waiting.
    void Cancel(Component& owner);

  private:
    Routine Wait(float seconds, std::function<void()> restart);

    RoutineHandle routine_;
    bool pending_ = false;
};

}  // namespace cs
