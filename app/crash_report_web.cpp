// In the browser a crash is the page's to show: the console has the exception and its stack.
#include "crash_report.h"

namespace cs::crash {

void InstallReport(const std::string&) {}

}  // namespace cs::crash
