// Costs of the services every screen leans on: property-list files of the
// size the formula library and histories reach, deep copies, JSON replies,
// notification posts and run-loop timers.
#include <benchmark/benchmark.h>

#include "foundation/json.h"
#include "foundation/notification_center.h"
#include "foundation/property_list.h"
#include "foundation/run_loop.h"

using namespace foundation;

namespace {

// Concatenation kept out of operator+ (GCC 12 warns falsely on "x" + str).
std::string numbered(const char* prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

// A library-like tree: `items` formula records with a few parameters each.
Dictionary makeLibrary(int items) {
    // Each record mixes strings, an integer, reals and a nested array, so the encoders meet
    // several value kinds. Item 5, for example, has the key "item5" and type 1, and its four
    // parameters hold 0, 1.5, 3 and 4.5.
    Dictionary library;
    for (int i = 0; i < items; ++i) {
        Array parameters;
        for (int p = 0; p < 4; ++p)
            parameters.append(Dictionary{{"name", numbered("p", p)}, {"unit", "m/s"}, {"value", 1.5 * p}});
        library.set(numbered("item", i),
                    Dictionary{{"title", numbered("Formula number ", i)},
                               {"type", i % 4},
                               {"latex", "\\frac{a}{b}+c^{2}"},
                               {"parameters", parameters}});
    }
    return library;
}

// The first argument is the number of items, the second the format: 0 for XML, anything else for
// binary. The tree is built ahead of the loop and stays out of the time.
void BM_PlistSerialize(benchmark::State& state) {
    const Value library(makeLibrary(static_cast<int>(state.range(0))));
    const auto format = state.range(1) ? PlistFormat::Binary : PlistFormat::Xml;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto out = serializePropertyList(library, format);
        bytes = out->size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PlistSerialize)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

void BM_PlistParse(benchmark::State& state) {
    const auto format = state.range(1) ? PlistFormat::Binary : PlistFormat::Xml;
    // The input is written once, in the same format that is then parsed, so the loop times parsing
    // alone.
    const auto bytes = *serializePropertyList(Value(makeLibrary(static_cast<int>(state.range(0)))), format);
    for (auto _ : state) benchmark::DoNotOptimize(parsePropertyList(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_PlistParse)->Args({1000, 0})->Args({1000, 1})->Unit(benchmark::kMillisecond);

void BM_DeepCopy(benchmark::State& state) {
    const Dictionary library = makeLibrary(static_cast<int>(state.range(0)));
    // The copy is a temporary that dies at the end of the statement, so the figure covers freeing
    // it as well as making it.
    for (auto _ : state) benchmark::DoNotOptimize(library.deepCopy());
}
BENCHMARK(BM_DeepCopy)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_JsonParse(benchmark::State& state) {
    const std::string text = toJson(Value(makeLibrary(static_cast<int>(state.range(0)))));
    for (auto _ : state) benchmark::DoNotOptimize(parseJson(text));
    // Total bytes over all passes, from which the library reports a rate that can be compared
    // across input sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_JsonParse)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NotificationPost(benchmark::State& state) {
    NotificationCenter centre;
    std::vector<ObserverToken> tokens;
    // Only the addresses are used, as a distinct identity for each observer; the values are never
    // read. The array bounds the benchmark argument, which must not exceed 64.
    int observers[64];
    long heard = 0;
    // Odd indices register for the name posted below and even ones for another. With 64 observers
    // 32 match, with 8 only 4, so a post also pays for telling the two groups apart.
    for (int i = 0; i < state.range(0); ++i)
        tokens.push_back(centre.addObserver(&observers[i], i % 2 ? "NotifyUpdateLEDSettingChanged" : "other",
                                            [&](const Notification&) { ++heard; }));
    for (auto _ : state) centre.post("NotifyUpdateLEDSettingChanged");
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_NotificationPost)->Arg(8)->Arg(64);

// Many timers firing through a virtual clock: the cost of a timer fire.
void BM_RunLoopTimers(benchmark::State& state) {
    const int timers = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // Clock and loop are new in each pass, so no timer carries over. Building them and adding
        // the timers is part of the measured time.
        VirtualClock clock;
        RunLoop loop(clock);
        long fired = 0;
        // Delays run from 0 to 0.996 s and then repeat: timers 0, 997 and 1994 are all due at 0.
        // With 10000 timers, ten or eleven share each delay. The two seconds run below reach past
        // the longest one.
        for (int i = 0; i < timers; ++i) loop.addTimer(0.001 * (i % 997), [&] { ++fired; });
        loop.runFor(2);
        benchmark::DoNotOptimize(fired);
    }
    state.SetItemsProcessed(state.iterations() * timers);
}
BENCHMARK(BM_RunLoopTimers)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
