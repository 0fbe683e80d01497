// Tween updates and creation. Updates run against the same number of bare tweeny tweens
// stepped in the same program, and count heap allocations made while updating.
#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tweens.h"

// Counting replacement of the global allocator. GCC takes the malloc/free pair inside the
// replaced operators for a mismatch once they are inlined into std::allocator: not one here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr int kRunning = 32000;
constexpr int kCreated = 64000;

void BM_TweenUpdate(benchmark::State& state) {
    cs::Engine engine;
    auto& sys = cs::tween::System(engine);
    std::vector<float> values(kRunning, 0.f);
    for (int i = 0; i < kRunning; ++i) {
        float* v = &values[i];
        cs::tween::To(
            engine, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + (i % 7) * 0.1f)
            .SetEase(i % 2 ? cs::Ease::SineOut : cs::Ease::QuadOut)
            .SetLoops(-1, cs::LoopType::Yoyo);
    }
    double now = 0;
    for (int i = 0; i < 10; ++i) {  // warm-up
        now += 1.0 / 60;
        sys.Advance(now, now);
    }
    const long long before = g_allocations.load();
    for (auto _ : state) {
        now += 1.0 / 60;
        sys.Advance(now, now);
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["allocs_per_update"] = benchmark::Counter(
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["updates_per_ms"] = benchmark::Counter(
        static_cast<double>(kRunning) * state.iterations() / 1000.0, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_TweenUpdate)->Unit(benchmark::kMicrosecond);

// The same work on bare tweeny tweens: step each by one frame and write its value.
void BM_TweenyStep(benchmark::State& state) {
    std::vector<float> values(kRunning, 0.f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(kRunning);
    for (int i = 0; i < kRunning; ++i) {
        auto t = tweeny::from(0.f).to(1.f).during(500 + (i % 7) * 100);
        if (i % 2)
            t.via(tweeny::easing::sinusoidalOut);
        else
            t.via(tweeny::easing::quadraticOut);
        tweens.push_back(t);
    }
    int frame = 0;
    for (auto _ : state) {
        // A frame of 16 or 17 ms; back at the start once a tween has run out, as a loop would.
        const int dt = (++frame % 3) ? 17 : 16;
        for (int i = 0; i < kRunning; ++i) {
            auto& t = tweens[i];
            if (t.progress() >= 1.f) t.seek(0, true);
            values[i] = t.step(dt, true);
        }
        benchmark::DoNotOptimize(values.data());
    }
    state.counters["updates_per_ms"] = benchmark::Counter(
        static_cast<double>(kRunning) * state.iterations() / 1000.0, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * kRunning);
}
BENCHMARK(BM_TweenyStep)->Unit(benchmark::kMicrosecond);

void BM_TweenCreate(benchmark::State& state) {
    cs::Engine engine;
    auto& sys = cs::tween::System(engine);
    std::vector<float> values(kCreated, 0.f);
    for (auto _ : state) {
        for (int i = 0; i < kCreated; ++i) {
            float* v = &values[i];
            cs::tween::To(
                engine, [v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f)
                .SetEase(cs::Ease::SineOut)
                .OnComplete([v] { *v = 2.f; });
        }
        state.PauseTiming();
        sys.KillAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCreated);
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kCreated,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenCreate)->Unit(benchmark::kMillisecond);

}  // namespace
