#pragma once
// Watches the engine's error log: every error line is a fault, except the advertising lines that
// the simulated SDK's behaviour provokes (a load that found no fill, a showing that failed to
// open, an ad asked for before it was ready).
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace cs::monkey {

class ErrorLogWatch {
  public:
    static bool IsAllowed(const std::string& errorLine);

    // The first error line written since the last call that is not allowed; the lines seen are
    // dropped either way. `loading`: the game has just loaded the save it was given, whose repairs
    // ("Saved 'KEY' ...", each saved repaired) describe that save rather than a fault of play: they are kept,
    // not faults.
    std::optional<std::string> TakeFault(bool loading = false);
    long long allowedLines() const { return allowed_; }
    const std::vector<std::string>& loadRepairs() const { return loadRepairs_; }

  private:
    LogCapture capture_;
    long long allowed_ = 0;
    std::vector<std::string> loadRepairs_;
};

}  // namespace cs::monkey
