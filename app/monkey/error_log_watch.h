#pragma once
// Watches the engine's error log: every error line is a fault, except the advertising lines that
// the simulated SDK's behaviour provokes (a load that found no fill, a showing that failed to
// open, an ad asked for before it was ready).
#include <optional>
#include <string>

#include "platform/core/log.h"

namespace cs::monkey {

class ErrorLogWatch {
  public:
    static bool IsAllowed(const std::string& errorLine);

    // The first error line written since the last call that is not allowed; the lines seen are
    // dropped either way.
    std::optional<std::string> TakeFault();
    long long allowedLines() const { return allowed_; }

  private:
    LogCapture capture_;
    long long allowed_ = 0;
};

}  // namespace cs::monkey
