#pragma once
// Starts the analytics SDK when its object is created: the SDK checks (and where it can,
// repairs) what it depends on, and on success the default application instance is kept.
//
// The check's continuation runs on a worker of the SDK's task pool. It reaches this component
// only through a shared link that the component cuts when it is destroyed, so a continuation
// that completes afterwards writes nothing into freed memory.
#include <atomic>
#include <memory>
#include <mutex>

#include "platform/analytics/analytics_sdk.h"
#include "platform/core/component.h"

namespace cs {

class FirebaseReset : public Component {
  public:
    // Set by the continuation (on a worker) when the check succeeds; absent otherwise.
    std::atomic<analytics::AnalyticsApp*> app{nullptr};

    ~FirebaseReset() override;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    struct Link {
        std::mutex mutex;
        FirebaseReset* owner = nullptr;
    };
    void Cut();
    std::shared_ptr<Link> link_;
};

}  // namespace cs
