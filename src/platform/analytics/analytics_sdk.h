#pragma once
// The analytics SDK stand-in, an engine service installed by the host: an asynchronous check
// (and repair) of the services it depends on, answered on a worker of a small task pool, and
// the default application instance. The check completes `delay` seconds of the engine's real
// time after it was started; its outcome is configuration.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_system.h"

namespace cs {
class Engine;
class TimedWorkPool;
}  // namespace cs

namespace cs::analytics {

// Available (0) means every dependency is there.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// "Available", "UnavailableMissing", ...: the status as configuration and logs write it.
const char* StatusName(DependencyStatus s);
// A name ("UnavailableMissing") or a number ("3").
std::optional<DependencyStatus> ParseStatus(std::string_view text);

class AnalyticsApp {
  public:
    // The app's name ("[DEFAULT]").
    const std::string& name() const { return name_; }

  private:
    std::string name_ = "[DEFAULT]";
};

struct AnalyticsConfig {
    DependencyStatus outcome = DependencyStatus::Available;
    double delay = 0.25;  // seconds of real time
    // "STATUS" or "STATUS,delay=S"; false with the reason, leaving it unchanged.
    bool Apply(std::string_view text, std::string* why);
};

// An operation that completes later on a pool worker.
class DependencyTask : public std::enable_shared_from_this<DependencyTask> {
  public:
    using Continuation = std::function<void(const DependencyTask&)>;
    // Runs on a pool worker once the task has completed (at once, on a worker, if it has).
    void ContinueWith(Continuation next);
    // Whether the check has finished.
    bool IsCompleted() const;
    // What the check found; UnavailableOther until it has finished.
    DependencyStatus Result() const;

  private:
    friend class AnalyticsSdk;
    TimedWorkPool* pool_ = nullptr;
    mutable std::mutex mutex_;
    bool completed_ = false;
    DependencyStatus result_ = DependencyStatus::UnavailableOther;
    std::vector<Continuation> continuations_;
};

class AnalyticsSdk : public EngineSystem {
  public:
    static constexpr bool kInstalledByHost = true;

    // The stand-in SDK for `engine`; its dependency check answers as `config` says.
    AnalyticsSdk(Engine& engine, AnalyticsConfig config);
    ~AnalyticsSdk() override;
    // The SDK of the current engine; null when the host installed none.
    static AnalyticsSdk* Find();

    // Starts the dependency check; it completes on a worker after the configured delay of real time.
    std::shared_ptr<DependencyTask> CheckAndFixDependenciesAsync();
    // The default app the game reports through.
    AnalyticsApp* DefaultInstance() { return &app_; }

    // How the dependency check answers.
    const AnalyticsConfig& config() const { return config_; }
    // Settles at the end of every frame (see Settle): headless runs see each answer in the same frame.
    void SetSettleEachFrame(bool on) { settleEachFrame_ = on; }
    // Blocks until every check and continuation due by now has run.
    void Settle();
    // Whether the caller is one of the SDK's workers.
    bool OnWorkerThread() const;
    void EndOfFrame() override;

  private:
    Engine& engine_;
    AnalyticsConfig config_;
    AnalyticsApp app_;
    bool settleEachFrame_ = false;
    std::unique_ptr<TimedWorkPool> pool_;  // last: stopped first
};

}  // namespace cs::analytics
