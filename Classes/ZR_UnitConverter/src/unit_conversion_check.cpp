#include "unitconverter/unit_conversion_check.h"

#include <cmath>
#include <map>

#include "unitconverter/unit_convert.h"
#include "unitconverter/unit_value_text.h"

namespace {

// The category types whose rows the page converts by factor (not sizes).
constexpr std::int64_t kSizeListCategory = 2;
constexpr std::int64_t kReciprocalCategory = 3;

// Values on both sides of a scale's zero, far and near.
constexpr double kConversionProbes[] = {-1000, -1, 0, 0.5, 1, 100, 1000};

bool roundTripHolds(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// The unit converted to the base and back at the probe values.
const char* offsetUnitProblem(CUnitConvert& units, const UnitRow& unit, const std::string& base) {
    double there = 0, thereOffset = 0, back = 0, backOffset = 0;
    bool thereInverse = false, backInverse = false;
    if (!units.Convert(unit.name, base, there, thereOffset, thereInverse) ||
        !units.Convert(base, unit.name, back, backOffset, backInverse))
        return "a unit with an offset does not convert to its category's base";
    int direction = 0;
    double previous = 0;
    for (std::size_t i = 0; i < std::size(kConversionProbes); ++i) {
        const double value = kConversionProbes[i];
        const double inBase = ApplyConversion(value, there, thereOffset, thereInverse);
        const double again = ApplyConversion(inBase, back, backOffset, backInverse);
        if (!std::isfinite(inBase) || !std::isfinite(again)) return "a unit with an offset converts to no finite value";
        if (!roundTripHolds(again, value)) return "a unit with an offset does not convert back to the value";
        if (i > 0) {
            const int step = inBase > previous ? 1 : inBase < previous ? -1 : 0;
            if (step == 0 || (direction != 0 && step != direction))
                return "a unit with an offset converts values out of order";
            direction = step;
        }
        previous = inBase;
    }
    return nullptr;
}

}  // namespace

const char* FirstUnitConversionProblem(const UnitDatabaseContent& content) {
    std::map<std::int64_t, std::vector<const UnitRow*>> unitsOf;
    for (const UnitRow& unit : content.units) unitsOf[unit.cateid].push_back(&unit);
    for (const UnitCategoryRow& category : content.categories) {
        if (category.type == kSizeListCategory) continue;
        const std::vector<const UnitRow*>& rows = unitsOf[category.id];
        if (rows.empty()) continue;
        CUnitConvert units;
        units.categoryType = static_cast<int>(category.type);
        const std::string base = category.baseunit.empty() ? rows.front()->symbol : category.baseunit;
        for (const UnitRow* unit : rows)
            units.AddUnit(unit->name, unit->symbol, LeadingNumber(unit->factor), LeadingNumber(unit->offset), base);
        for (const UnitRow* unit : rows) {
            const double offset = LeadingNumber(unit->offset);
            if (category.type == kReciprocalCategory || offset == 0) {
                if (!(LeadingNumber(unit->factor) > 0)) return "a unit's factor is not above 0";
                continue;
            }
            if (const char* problem = offsetUnitProblem(units, *unit, base)) return problem;
        }
    }
    return nullptr;
}
