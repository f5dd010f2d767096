// Unit converter timings: the category search over the bundled database, a
// conversion into every unit of a 200-unit category, opening the working
// database and reloading its categories and units from the bundle.
#include <benchmark/benchmark.h>

#include <string>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_defaults.h"
#include "source_tree.h"
#include "unitconverter/unit_convert.h"
#include "unitconverter/unit_converter_db.h"

namespace {

const std::string kBundle =
    testing_support::SourceRoot().string() + "/resources/data/unitConverter.db";

// A working copy of the bundled database in a private home.
struct WorkingCopy {
    foundation::TemporaryFolder home;
    foundation::ScopedHomeRoot useHome{home.path()};
    std::string path = home.str() + "/unitConverter.db";
    WorkingCopy() {
        foundation::writeFileAtomically(path, *foundation::readFileBytes(kBundle));
        foundation::UserDefaults::standard().setInteger(UnitConverterDB::kVersionDefaultsKey,
                                                        UnitConverterDB::kContentVersion);
    }
};

void BM_SearchCategories(benchmark::State& state) {
    WorkingCopy copy;
    UnitConverterDB db(copy.path, kBundle);
    std::size_t found = 0;
    for (auto _ : state) {
        auto categories = db.searchCategories("e");  // a letter most categories hold
        found = categories.size();
        benchmark::DoNotOptimize(categories);
    }
    state.counters["categories"] = static_cast<double>(found);
}
BENCHMARK(BM_SearchCategories)->Unit(benchmark::kMicrosecond);

void BM_ConvertIntoEveryUnitOf200(benchmark::State& state) {
    CUnitConvert units;
    units.AddUnit("Base", "b", 1, 0, "b");
    for (int i = 1; i < 200; ++i)
        units.AddUnit("Unit " + std::to_string(i), "u" + std::to_string(i), 1.0 + i * 0.37, i % 7 == 0 ? 3.5 : 0, "b");
    double sum = 0;
    for (auto _ : state) {
        // What the converter view does on each change of the input.
        for (const auto& to : units.units()) {
            double factor, offset;
            bool inverse;
            if (units.Convert("u57", to.symbol, factor, offset, inverse)) sum += ApplyConversion(12.5, factor, offset, inverse);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ConvertIntoEveryUnitOf200)->Unit(benchmark::kMicrosecond);

void BM_OpenDatabase(benchmark::State& state) {
    WorkingCopy copy;
    for (auto _ : state) {
        UnitConverterDB db(copy.path, kBundle);
        benchmark::DoNotOptimize(db.isOpen());
    }
}
BENCHMARK(BM_OpenDatabase)->Unit(benchmark::kMicrosecond);

void BM_ReloadFromBundle(benchmark::State& state) {
    WorkingCopy copy;
    UnitConverterDB db(copy.path, kBundle);
    for (auto _ : state) benchmark::DoNotOptimize(db.updateCategoriesAndUnitsFromDatabase(kBundle));
}
BENCHMARK(BM_ReloadFromBundle)->Unit(benchmark::kMillisecond);

}  // namespace
