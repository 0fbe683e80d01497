#pragma once
// Whether an app-open advertisement can be shown now. The loading overlay holds the first scene
// back for one; the ad manager that knows sits above the frame, so whoever puts the game
// together hands the question in. With nothing handed in, no advertisement is ever ready and the
// overlay waits out its time limit.
#include <functional>
#include <utility>

namespace cs {

class AppOpenAdCheck {
public:
    void Set(std::function<bool()> canShow) { canShow_ = std::move(canShow); }
    bool CanShow() const { return canShow_ && canShow_(); }

private:
    std::function<bool()> canShow_;
};

}  // namespace cs
