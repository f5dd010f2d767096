/*
 * Builds the input of the formula tests: formula items for the library and raw bytes of old
 * favourites records. MakeFormula turns each setup into a parameter through MakeParameter, and
 * MakeCategory nests finished items as children. The LegacyWriter methods all append to one byte
 * vector and return the writer, so calls chain and their order is the order in the file.
 */
#include "test_support.h"

using foundation::Array;
using foundation::Dictionary;

namespace formula_test {

FormulaParameterDictionary MakeParameter(const ParameterSetup& setup) {
    FormulaParameterDictionary p;
    // The name is the first letter of the alias in upper case, so "side" gives "S"; an empty alias
    // gives "?".
    p.setParameterName(setup.alias.empty() ? "?" : std::string(1, static_cast<char>(std::toupper(setup.alias[0]))));
    // An explicit type wins; otherwise a parameter with a formula is calculable and one without is
    // an input box.
    p.setParameterType(!setup.type.empty()      ? setup.type
                       : setup.formula.empty() ? kParameterTypeInputBox
                                              : kParameterTypeCalculable);
    p.setParameterAlias(setup.alias);
    p.setParameterDescription("parameter " + setup.alias);
    if (!setup.formula.empty()) p.setParameterFormula(setup.formula);
    p.setParameterUnit(setup.unit);
    if (!setup.precision.empty()) p.setParameterPrecision(setup.precision);
    if (!setup.value.empty()) p.setParameterValue(setup.value);
    return p;
}

QMFormulaDictionary MakeFormula(const std::string& name, const std::vector<ParameterSetup>& parameters,
                                const char* type) {
    QMFormulaDictionary item;
    item.setFormulaName(name);
    item.setFormulaType(type);
    // A new UUID per call, so two items with equal names stay distinct.
    item.setFormulaUUID(CreateUUIDString());
    Array list;
    for (const ParameterSetup& setup : parameters) list.append(MakeParameter(setup).dictionary());
    item.setFormulaMime(name);
    item.setFormulaParameterArray(list);
    return item;
}

QMFormulaDictionary MakeCategory(const std::string& name, const std::vector<QMFormulaDictionary>& children) {
    QMFormulaDictionary item;
    item.setFormulaName(name);
    item.setFormulaType(kFormulaTypeList);
    item.setFormulaUUID(CreateUUIDString());
    Array list;
    for (const QMFormulaDictionary& child : children) list.append(child.dictionary());
    item.setFormulaChildArray(list);
    return item;
}

LegacyWriter& LegacyWriter::u32(std::uint32_t v) {
    // Lowest byte first: 0x01010000 is stored as 00 00 01 01.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

LegacyWriter& LegacyWriter::text(const std::string& s) {
    u32(static_cast<std::uint32_t>(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
}

LegacyWriter& LegacyWriter::rawLength(std::uint32_t length) { return u32(length); }

LegacyWriter& LegacyWriter::favorite(const std::string& book, const std::string& name, std::uint32_t type,
                                     bool withData) {
    // The trace is fixed to "/Geometry/" whatever the book.
    text(book).u32(2).text(name).u32(type).text("/Geometry/").u32(withData ? 1 : 0);
    if (withData) {
        // description: id, name, description, mime, images
        u32(0x01010000).text(name).text("about " + name).text("A = a^2").u32(1).text("square.PNG");
        // detail: id, count, 5 texts per parameter, formulas
        u32(0x01010000).u32(1).text("Side").text("side length").text("a").text("m").text("");
        u32(1).text("a");
    }
    return *this;
}

}  // namespace formula_test
