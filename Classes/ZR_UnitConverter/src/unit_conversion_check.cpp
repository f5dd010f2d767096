#include "unitconverter/unit_conversion_check.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Points every scale of a category must agree on, in the category's base
// unit and in each unit known to it: water freezing and boiling at normal
// pressure (SI Brochure for the kelvin and the Celsius scale, NIST SP 811
// for Fahrenheit and Rankine, the older scales by their definitions).
struct FixedPoint {
    const char* symbol;
    double freezing, boiling;
};
struct CategoryPoints {
    const char* category;
    std::vector<FixedPoint> points;  // the base unit first
};
const std::vector<CategoryPoints>& KnownCategoryPoints() {
    static const std::vector<CategoryPoints> table = {
        {"Temperature",
         {{"\u00B0C", 0, 100}, {"K", 273.15, 373.15}, {"\u00B0F", 32, 212}, {"\u00B0R", 491.67, 671.67},
          {"\u00B0De", 150, 0}, {"\u00B0N", 0, 33}, {"\u00B0R\u00E9", 0, 80}, {"\u00B0R\u00F8", 7.5, 60}}},
    };
    return table;
}

const CategoryPoints* PointsOf(const std::string& category) {
    for (const CategoryPoints& c : KnownCategoryPoints())
        if (category == c.category) return &c;
    return nullptr;
}

// A unit the category's points name converts them to the base unit's and
// back.
const char* fixedPointProblem(CUnitConvert& units, const UnitRow& unit, const std::string& base,
                              const CategoryPoints& known) {
    const FixedPoint& basePoints = known.points.front();
    for (const FixedPoint& p : known.points) {
        if (unit.symbol != p.symbol || p.symbol == base) continue;
        double there = 0, thereOffset = 0, back = 0, backOffset = 0;
        bool thereInverse = false, backInverse = false;
        if (!units.Convert(unit.name, base, there, thereOffset, thereInverse) ||
            !units.Convert(base, unit.name, back, backOffset, backInverse))
            return "a unit does not convert to its category's base";
        const std::pair<double, double> pairs[] = {{p.freezing, basePoints.freezing}, {p.boiling, basePoints.boiling}};
        for (const auto& [inUnit, inBase] : pairs) {
            if (!roundTripHolds(ApplyConversion(inUnit, there, thereOffset, thereInverse), inBase) ||
                !roundTripHolds(ApplyConversion(inBase, back, backOffset, backInverse), inUnit))
                return "a unit does not convert its scale's fixed points";
        }
    }
    return nullptr;
}

// The category's range is what a conversion between its two farthest units
// multiplies by (its largest factor over its smallest). Every factor times
// that range, and over it, must stay a normal double: a hostile update's
// kilometre of 1e308 metres overflows converting a kilometre or two, while
// the widest of our own categories spans about 1e72.
const char* rangeProblem(const std::vector<const UnitRow*>& rows) {
    double largest = 0, smallest = std::numeric_limits<double>::infinity();
    for (const UnitRow* unit : rows) {
        const double factor = std::fabs(LeadingNumber(unit->factor));
        largest = std::max(largest, factor);
        smallest = std::min(smallest, factor);
    }
    const double range = largest / smallest;
    if (!std::isfinite(range) || !std::isfinite(largest * range) || !std::isnormal(smallest / range))
        return "a unit's factor times its category's range overflows";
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
        const CategoryPoints* known = category.type == kReciprocalCategory ? nullptr : PointsOf(category.name);
        for (const UnitRow* unit : rows) {
            const double factor = LeadingNumber(unit->factor);
            const double offset = LeadingNumber(unit->offset);
            // A factor so small the double holds it only in part (1e-320)
            // loses the value's digits, and a zero one all of them.
            if (!std::isnormal(factor)) return "a unit's factor is not a normal number";
            if (known != nullptr)
                if (const char* problem = fixedPointProblem(units, *unit, base, *known)) return problem;
            if (category.type == kReciprocalCategory || offset == 0) {
                if (!(factor > 0)) return "a unit's factor is not above 0";
                continue;
            }
            // Only a scale has an offset: a kilometre of 1,005 metres is
            // no scale, whatever it converts back to.
            if (known == nullptr) return "a unit of a category without a scale has an offset";
            if (const char* problem = offsetUnitProblem(units, *unit, base)) return problem;
        }
        if (const char* problem = rangeProblem(rows)) return problem;
    }
    return nullptr;
}
