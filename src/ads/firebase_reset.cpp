/*
 * Awake starts an asynchronous dependency check, and its continuation stores the application
 * instance if the check succeeds. The continuation and Cut take the same mutex, so either the
 * result is written while the component still exists or the owner is already null and the write is
 * skipped.
 */
#include "ads/firebase_reset.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace cs {

void FirebaseReset::Awake() {
    // Without an SDK the link is never created, which Cut accepts.
    auto* sdk = analytics::AnalyticsSdk::Find();
    if (!sdk) {
        Log::Error(fmt::format("Could not resolve all Firebase dependencies: {}",
                               analytics::StatusName(analytics::DependencyStatus::UnavailableMissing)));
        Log::Info("Firebase Analytics not initialized");
        return;
    }
    // The link is complete before the continuation is attached, because a worker may run it
    // straight away.
    link_ = std::make_shared<Link>();
    link_->owner = this;
    analytics::AnalyticsApp* defaultApp = sdk->DefaultInstance();
    sdk->CheckAndFixDependenciesAsync()->ContinueWith(
        [link = link_, defaultApp](const analytics::DependencyTask& task) {
            const analytics::DependencyStatus status = task.Result();
            if (status == analytics::DependencyStatus::Available) {
                {
                    // The lock covers both the test and the write. A destructor on another thread
                    // waits in Cut until the write is done.
                    std::lock_guard lock(link->mutex);
                    if (link->owner) link->owner->app = defaultApp;
                }
                Log::Info("Firebase Analytics initialized");
            } else {
                Log::Error(fmt::format("Could not resolve all Firebase dependencies: {}",
                                       analytics::StatusName(status)));
                Log::Info("Firebase Analytics not initialized");
            }
        });
}

void FirebaseReset::Cut() {
    if (!link_) return;
    std::lock_guard lock(link_->mutex);
    link_->owner = nullptr;
}

void FirebaseReset::OnDestroy() {
    Cut();
}

// Also when the component goes without its destroy callback (an engine torn down mid-check).
FirebaseReset::~FirebaseReset() {
    Cut();
}

}  // namespace cs
