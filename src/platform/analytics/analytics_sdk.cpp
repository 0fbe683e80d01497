/*
 * Answers a dependency check with a configured outcome after a configured delay, using a
 * two-thread pool. CheckAndFixDependenciesAsync posts a job that completes the task and then runs
 * the continuations queued on it; one added later is posted to the pool instead. EndOfFrame hands
 * the pool the engine's unscaled time, against which jobs are scheduled. The task's mutex guards
 * its completion flag, result and queue.
 */
#include "platform/analytics/analytics_sdk.h"

#include <charconv>

#include "platform/core/engine.h"
#include "platform/core/number_text.h"
#include "platform/core/timed_work_pool.h"

namespace cs::analytics {
namespace {

// Indexed by the numeric value of DependencyStatus, so the order must match the enum: 3 gives
// "UnavailableMissing".
constexpr const char* kNames[] = {"Available",           "UnavailableDisabled",   "UnavailableInvalid",
                                  "UnavailableMissing",  "UnavailablePermission", "UnavailableUpdateRequired",
                                  "UnavailableUpdating", "UnavailableOther"};
constexpr int kStatusCount = sizeof(kNames) / sizeof(kNames[0]);
constexpr size_t kPoolThreads = 2;

}  // namespace

const char* StatusName(DependencyStatus s) {
    const int i = static_cast<int>(s);
    return i >= 0 && i < kStatusCount ? kNames[i] : "Unknown";
}

std::optional<DependencyStatus> ParseStatus(std::string_view text) {
    for (int i = 0; i < kStatusCount; ++i)
        if (text == kNames[i]) return static_cast<DependencyStatus>(i);
    int n = -1;
    auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    // The whole text must be one number in range: "3" passes, while "3x", "8" and an empty text do
    // not.
    if (r.ec == std::errc() && r.ptr == text.data() + text.size() && n >= 0 && n < kStatusCount)
        return static_cast<DependencyStatus>(n);
    return std::nullopt;
}

bool AnalyticsConfig::Apply(std::string_view text, std::string* why) {
    // Changes go to a copy that is assigned only at the end, so a valid status followed by a bad
    // delay changes nothing.
    AnalyticsConfig copy = *this;
    const size_t comma = text.find(',');
    const std::string_view status = text.substr(0, comma);
    auto s = ParseStatus(status);
    if (!s) {
        if (why) {
            *why = "unknown status \"" + std::string(status) + "\" (a number 0-" +
                   std::to_string(kStatusCount - 1) + " or a name:";
            for (const char* n : kNames) *why += std::string(" ") + n;
            *why += ")";
        }
        return false;
    }
    copy.outcome = *s;
    if (comma != std::string_view::npos) {
        std::string_view rest = text.substr(comma + 1);
        const std::optional<double> d =
            rest.substr(0, 6) == "delay=" ? ParseFiniteNumber(rest.substr(6)) : std::nullopt;
        if (!d || *d < 0) {
            if (why)
                *why = "after the status only delay=SECONDS may follow, not \"" + std::string(rest) + "\"";
            return false;
        }
        copy.delay = *d;
    }
    *this = copy;
    return true;
}

void DependencyTask::ContinueWith(Continuation next) {
    std::unique_lock lock(mutex_);
    // Tested under the same lock the completing job takes, so a continuation is either queued
    // before the job empties the list or sees the task completed; it is neither lost nor run
    // twice.
    if (!completed_) {
        continuations_.push_back(std::move(next));
        return;
    }
    lock.unlock();
    // Already done: still on a worker, never on the caller's thread.
    pool_->Post(pool_->now(), [self = shared_from_this(), next = std::move(next)] { next(*self); });
}

bool DependencyTask::IsCompleted() const {
    std::lock_guard lock(mutex_);
    return completed_;
}

DependencyStatus DependencyTask::Result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

AnalyticsSdk::AnalyticsSdk(Engine& engine, AnalyticsConfig config)
    : engine_(engine), config_(config), pool_(std::make_unique<TimedWorkPool>(kPoolThreads)) {}

AnalyticsSdk::~AnalyticsSdk() {
    pool_.reset();
}

AnalyticsSdk* AnalyticsSdk::Find() {
    Engine* e = Engine::Current();
    return e ? e->FindService<AnalyticsSdk>() : nullptr;
}

std::shared_ptr<DependencyTask> AnalyticsSdk::CheckAndFixDependenciesAsync() {
    auto task = std::make_shared<DependencyTask>();
    task->pool_ = pool_.get();
    const DependencyStatus outcome = config_.outcome;
    // The job shares ownership of the task, so it can complete even if the caller drops the
    // returned pointer.
    pool_->Post(engine_.time().unscaledTimeAsDouble() + config_.delay, [task, outcome] {
        std::vector<DependencyTask::Continuation> next;
        {
            std::lock_guard lock(task->mutex_);
            task->completed_ = true;
            task->result_ = outcome;
            // Taken out under the lock but run after it is released: a continuation may call
            // Result or ContinueWith, which lock the same non-recursive mutex.
            next.swap(task->continuations_);
        }
        for (auto& fn : next) fn(*task);
    });
    return task;
}

void AnalyticsSdk::Settle() {
    pool_->Settle();
}

bool AnalyticsSdk::OnWorkerThread() const {
    return pool_->OnWorkerThread();
}

void AnalyticsSdk::EndOfFrame() {
    // Time moves first, so that settling covers the work that falls due this frame.
    pool_->AdvanceTo(engine_.time().unscaledTimeAsDouble());
    if (settleEachFrame_) Settle();
}

}  // namespace cs::analytics
