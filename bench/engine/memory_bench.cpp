// Memory of an engine: many views each own one, so an idle engine must stay
// small. Measured as the heap growth of creating one (glibc's counters), with
// and after a first evaluation; the time is that of creating and deleting.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

#include "engine/zorvex_core.h"

namespace {

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and mapped blocks
}

void BM_IdleEngineMemory(benchmark::State& state) {
    std::size_t idleBytes = 0;
    std::size_t afterUseBytes = 0;
    for (auto _ : state) {
        const std::size_t before = HeapInUse();
        auto* engine = new ZorvexCore();
        engine->ClearError();
        idleBytes = HeapInUse() - before;
        int status = 0;
        engine->EvaluateExpression("sin 30+2^10", &status, nullptr, nullptr, 10);
        afterUseBytes = HeapInUse() - before;
        delete engine;
    }
    state.counters["idle_KiB"] = static_cast<double>(idleBytes) / 1024;
    state.counters["after_evaluation_KiB"] = static_cast<double>(afterUseBytes) / 1024;
    state.counters["object_KiB"] = static_cast<double>(sizeof(ZorvexCore)) / 1024;
    state.counters["limit_KiB"] = 256;
}
BENCHMARK(BM_IdleEngineMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
