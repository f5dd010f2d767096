// Conversion between the units of one category.
//
// A unit is defined against a unit expression: v in the unit equals
// v * factor + offset in the product of its numerator units divided by the
// product of its denominator units. A unit with no lists is simple (a base).
// Converting expands both sides down to simple units, cancels equal names and
// compares what is left.
//
//   CUnitConvert units;
//   units.AddUnit("Celsius", "°C", 1, 0, "°C");
//   units.AddUnit("Kelvin", "K", 1, -273.15, "°C");
//   double factor, offset; bool inverse;
//   if (units.Convert("K", "°C", factor, offset, inverse))
//       result = ApplyConversion(value, factor, offset, inverse);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct UnitRecord {
    std::string name;
    std::string symbol;
    double factor = 0;
    double offset = 0;
    std::vector<std::string> numerators;
    std::vector<std::string> denominators;
    // As written in a unit table (the readers fill them; empty otherwise).
    std::string factorText;
    std::string offsetText;
    std::string lineText;  // the rest of a clothing-size line
    int line = 0;          // line of the table it came from, for error messages

    int numeratorCount() const { return static_cast<int>(numerators.size()); }
    int denominatorCount() const { return static_cast<int>(denominators.size()); }
};

void InitUnitRecord(UnitRecord& record);
void FreeUnitRecord(UnitRecord& record);

class CUnitConvert {
public:
    static constexpr int kCapacity = 3200;
    // Numerator and denominator lists are bounded, and so is the depth of
    // expansion: deeper definitions are taken for a loop (self-reference).
    static constexpr int kMaxListEntries = 20;
    static constexpr int kMaxExpansionDepth = 16;

    static constexpr int kErrorUnitNotFound = -3;
    static constexpr int kErrorNotConvertible = -2;

    CUnitConvert();
    virtual ~CUnitConvert();

    void ClearUnits();
    // False when the category is full (kCapacity units).
    bool AddUnit(const std::string& name, const std::string& symbol, double factor, double offset,
                 const std::string& baseUnit);
    // 1-based position of the first unit whose name, or else symbol, equals
    // `text`; 0 when none does.
    int FindUnit(const std::string& text) const;
    bool IsSimpleUnit(const std::string& text) const;
    static void CopyUnit(UnitRecord& dst, const UnitRecord& src);
    void CopyUnitAt(UnitRecord& dst, int index) const;
    static void FreeUnit(UnitRecord& record);
    static std::size_t ReplaceChar(std::string& text, char from, char to);

    // The unit algebra. ExpandUnit and ComputeFactor return false when a
    // definition is too deep or too long, or a zero factor would divide.
    bool ExpandUnit(UnitRecord& record, int depth = 0) const;
    static void CancelUnits(UnitRecord& record);
    static bool MatchNumerators(const UnitRecord& a, const UnitRecord& b);
    static bool MatchDenominators(const UnitRecord& a, const UnitRecord& b);
    bool ComputeFactor(const UnitRecord& from, const UnitRecord& to, double& factor,
                       double& offset) const;

    // Fills factor, offset and inverse, or returns false with `error` set.
    bool Convert(const std::string& fromText, const std::string& toText, double& factor,
                 double& offset, bool& inverse);

    // The first line of a text file (at most 255 bytes, with its line break
    // when it fits) into a 256-byte buffer; the empty text when unreadable.
    static void ReadFirstLine(const std::string& path, char* buffer);

    const std::vector<UnitRecord>& units() const { return units_; }
    int count() const { return static_cast<int>(units_.size()); }

    int categoryType = 1;
    int error = 0;

private:
    bool ExpandList(UnitRecord& record, bool numerators, int depth) const;
    std::vector<UnitRecord> units_;
};

// The converted value from Convert's results: value * factor + offset, or
// factor / value for a reciprocal pair, where 0 has no value: infinity.
double ApplyConversion(double value, double factor, double offset, bool inverse);
