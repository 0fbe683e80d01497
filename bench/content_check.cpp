// The screens' part of `cardsmith validate-content` on the shipped content: every template and
// scene built on an engine set up as a run's, every machine's graph resolved. It runs on every
// check of the content, so it stays well under a second.
#include "content_check.h"

#include <benchmark/benchmark.h>

namespace cs {
namespace {

void BM_CheckShippedScreens(benchmark::State& state) {
    for (auto _ : state) {
        const LoadReport report = CheckScreens(CS_CONTENT_DIR);
        if (!report.ok()) state.SkipWithError(report.ToString().c_str());
        benchmark::DoNotOptimize(report.size());
    }
}
BENCHMARK(BM_CheckShippedScreens)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cs
