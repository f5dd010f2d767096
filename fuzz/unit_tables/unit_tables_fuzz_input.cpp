#include "unit_tables_fuzz_input.h"

#include <cstdio>
#include <string>
#include <vector>

#include "unitconverter/unit_convert.h"
#include "unitconverter/unit_tables.h"

namespace {

// The readers take a FILE: read the input from memory, as from a file.
template <class Read>
void withFile(const std::uint8_t* data, std::size_t size, Read read) {
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back('\n');  // fmemopen wants a non-empty buffer
    std::FILE* file = fmemopen(copy.data(), copy.size(), "r");
    if (!file) return;
    read(file);
    std::fclose(file);
}

}  // namespace

void FuzzUnitTables(const std::uint8_t* data, std::size_t size) {
    CUnits reader;
    std::vector<UnitRecord> units;
    int count = 0;
    // Small capacities too, so the bounds are reached without huge inputs.
    for (int capacity : {4, CUnits::kSectionCapacity}) {
        withFile(data, size, [&](std::FILE* f) { reader.ReadUnitsFrom(f, "S", units, count, capacity); });
    }
    std::vector<UnitGroupRecord> groups;
    withFile(data, size, [&](std::FILE* f) { reader.ReadGroupsFrom(f, groups, count, 3); });
    std::vector<UnitRecord> sizes;
    withFile(data, size, [&](std::FILE* f) { reader.ReadClothingSizesFrom(f, "S", sizes, count, CUnits::kSectionCapacity); });

    // The first units read, as the converter would hold them.
    static CUnitConvert convert;
    convert.ClearUnits();
    if (units.size() > 16) units.resize(16);
    const std::string base = units.empty() ? std::string() : units.front().symbol;
    for (const auto& u : units) convert.AddUnit(u.name, u.symbol, u.factor, u.offset, u.numerators.empty() ? base : u.numerators[0]);
    for (int type : {1, 3}) {
        convert.categoryType = type;
        // Each unit to its neighbour and to the first: every pair kind the
        // algebra has, without a quadratic cost per input.
        for (std::size_t i = 0; i < units.size(); ++i) {
            for (std::size_t j : {std::size_t{0}, (i + 1) % units.size()}) {
                double factor, offset;
                bool inverse;
                if (convert.Convert(units[i].symbol, units[j].symbol, factor, offset, inverse))
                    (void)ApplyConversion(1.5, factor, offset, inverse);
            }
        }
    }
}
