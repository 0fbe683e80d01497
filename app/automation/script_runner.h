#pragma once
// Runs a script against a host, one frame at a time: call Tick after every engine frame with
// that frame's real duration. A failed step stops the run and says which line failed and why.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "automation/automation_host.h"
#include "automation/script.h"
#include "platform/core/log.h"

namespace cs::automation {

class ScriptRunner {
  public:
    enum class Status { Running, Passed, Failed };

    // Screenshot and dump files go into `outputDir`.
    ScriptRunner(Script script, AutomationHost& host, std::filesystem::path outputDir = ".");

    Status Tick(double dt);
    Status status() const { return status_; }
    // "demo.txt:7: expect-text Canvas/Coins: expected "200", got "180"".
    const std::string& failure() const { return failure_; }
    size_t currentStep() const { return next_; }
    const Script& script() const { return script_; }
    // `file` inside the output folder; nullopt when it would land outside it (an absolute path,
    // "..", or a link inside the folder that leads out).
    std::optional<std::filesystem::path> OutputPath(const std::string& file) const;

  private:
    // Runs the current step; true when it is finished and the next may run this frame.
    bool RunStep(const Step& s);
    void Fail(const Step& s, const std::string& why);

    Script script_;
    AutomationHost& host_;
    std::filesystem::path outputDir_;
    std::unique_ptr<LogCapture> log_;
    size_t next_ = 0;
    double stepElapsed_ = 0.0;
    bool stepStarted_ = false;
    Status status_ = Status::Running;
    std::string failure_;
};

// Process exit codes of the cardsmith executable.
// kExitSaveInUse: another run holds the save (SaveLock); nothing was written.
enum ExitCode : int {
    kExitOk = 0,
    kExitScriptFailed = 1,
    kExitUsage = 2,
    kExitBrokenContent = 3,
    kExitSaveInUse = 4,
};

}  // namespace cs::automation
