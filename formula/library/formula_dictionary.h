// The vocabulary of the formula trees: items (categories, formulas, cheat
// sheets), their forms, parameters and value entries, kept as property-list
// dictionaries so that keys this code does not know survive a read and a
// write. The two classes are thin handles over a foundation::Dictionary:
// copying one shares the dictionary (a favourite IS the library's item);
// formulaByCopying() makes a separate tree. Absent values are std::nullopt.
//
//   QMFormulaDictionary item;
//   item.setFormulaName("Ohm's law");
//   item.setFormulaType(kFormulaTypeCalculableLeaf);
//   item.setFormulaMime("V = I R");            // form 0, created on demand
//   for (auto& p : item.formulaParameterArray().value_or(foundation::Array{})) ...
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/value.h"

// "Type" texts of an item, with the legacy FormulaNodeType codes 0 to 3.
inline constexpr const char* kFormulaTypeUncalculableLeaf = "UncalculableLeaf";  // 0
inline constexpr const char* kFormulaTypeCalculableLeaf = "CalculableLeaf";      // 1
inline constexpr const char* kFormulaTypeList = "List";                          // 2
inline constexpr const char* kFormulaTypeCheatsheetLeaf = "CheatsheetLeaf";      // 3

// "Type" texts of a parameter.
inline constexpr const char* kParameterTypeInputBox = "InputBox";
inline constexpr const char* kParameterTypeCalculable = "Calculable";
inline constexpr const char* kParameterTypeValueList = "ValueList";
inline constexpr const char* kParameterTypeCheckBox = "CheckBox";

// A new random identifier: 36 upper-case hexadecimal characters and hyphens.
std::string CreateUUIDString();

// True when a check-box entry's "Name" reads as "yes": after leading blanks it
// begins with Y, y, T, t or a digit 1-9 (a sign and leading zeros skipped).
bool CheckBoxNameReadsAsTrue(const std::optional<std::string>& name);

class QMFormulaDictionary {
public:
    QMFormulaDictionary();  // a new, empty item
    explicit QMFormulaDictionary(foundation::Dictionary dictionary);

    foundation::Dictionary& dictionary() { return dict_; }
    const foundation::Dictionary& dictionary() const { return dict_; }
    bool sameObject(const QMFormulaDictionary& other) const { return dict_.sameObject(other.dict_); }

    std::optional<std::string> formulaName() const;
    void setFormulaName(std::string_view name);
    std::optional<std::string> formulaType() const;
    void setFormulaType(std::string_view type);
    std::optional<std::string> formulaUUID() const;
    void setFormulaUUID(std::string_view uuid);
    std::optional<std::string> formulaDescription() const;
    void setFormulaDescription(std::string_view description);
    std::optional<foundation::Array> formulaChildArray() const;
    void setFormulaChildArray(foundation::Array children);
    std::optional<foundation::Array> formulaFormArray() const;
    void setFormulaFormArray(foundation::Array forms);

    // Keys of form `form`: absent when the index is not below the number of
    // forms. Setters create "Forms" when missing, append a form when the
    // index equals the count, and do nothing for an index beyond the end.
    std::optional<std::string> formulaMimeForForm(std::uint32_t form) const;
    std::optional<foundation::Array> formulaParameterArrayForForm(std::uint32_t form) const;
    std::optional<foundation::Array> formulaImageArrayForForm(std::uint32_t form) const;
    void setFormulaMime(std::string_view mime, std::uint32_t form = 0);
    void setFormulaParameterArray(foundation::Array parameters, std::uint32_t form = 0);
    void setFormulaImageArray(foundation::Array images, std::uint32_t form = 0);
    std::optional<std::string> formulaMime() const { return formulaMimeForForm(0); }
    std::optional<foundation::Array> formulaParameterArray() const { return formulaParameterArrayForForm(0); }
    std::optional<foundation::Array> formulaImageArray() const { return formulaImageArrayForForm(0); }

    bool isMultiForm() const;
    // A deep copy that shares nothing with this item.
    QMFormulaDictionary formulaByCopying() const;

    // Whole trees to and from scrambled files (formula_file.h).
    bool writeFormulaToFile(const std::filesystem::path& path, bool atomically) const;
    // The scrambled file's bytes, for a caller that writes them itself.
    std::optional<std::vector<std::uint8_t>> formulaFileBytes() const;
    static std::optional<QMFormulaDictionary> initFormulaWithContentsOfFile(const std::filesystem::path& path);
    // The tree a scrambled file's bytes hold, for a caller that read them.
    static std::optional<QMFormulaDictionary> initFormulaWithFileBytes(std::vector<std::uint8_t> bytes);

private:
    void setFormKey(std::string_view key, foundation::Value value, std::uint32_t form);
    std::optional<foundation::Dictionary> formAt(std::uint32_t form) const;

    foundation::Dictionary dict_;
};

// A parameter of a form; the value-entry and form members act on the
// receiver itself ("Name", "Value", "Mime").
class FormulaParameterDictionary {
public:
    FormulaParameterDictionary();
    explicit FormulaParameterDictionary(foundation::Dictionary dictionary);

    foundation::Dictionary& dictionary() { return dict_; }
    const foundation::Dictionary& dictionary() const { return dict_; }

    std::optional<std::string> parameterName() const;
    void setParameterName(std::string_view name);
    std::optional<std::string> parameterType() const;
    void setParameterType(std::string_view type);
    std::optional<std::string> parameterAlias() const;
    void setParameterAlias(std::string_view alias);
    std::optional<std::string> parameterDescription() const;
    void setParameterDescription(std::string_view description);
    std::optional<std::string> parameterFormula() const;
    void setParameterFormula(std::string_view formula);
    std::optional<std::string> parameterUnit() const;
    void setParameterUnit(std::string_view unit);
    std::optional<std::string> parameterPrecision() const;
    void setParameterPrecision(std::string_view precision);
    std::optional<foundation::Array> parameterValueArray() const;
    void setParameterValueArray(foundation::Array values);

    // "Value" / "Name" of entry 0; the setters create "Values" and entry 0.
    std::optional<std::string> parameterValue() const;
    void setParameterValue(std::string_view value);
    std::optional<std::string> parameterValueName() const;
    void setParameterValueName(std::string_view name);

    // Entry `index`: getters absent past the end; setters append when the
    // index equals the count and otherwise never create anything.
    std::optional<std::string> valueForParameterValuesAtIndex(std::uint32_t index) const;
    void setValue(std::string_view value, std::uint32_t index);
    std::optional<std::string> nameForParameterValuesAtIndex(std::uint32_t index) const;
    void setName(std::string_view name, std::uint32_t index);

    // Check boxes: the "Value" of the first entry whose "Name" reads as true
    // (checked) or false (unchecked).
    std::optional<std::string> parameterValueForCheckedState() const;
    void setParameterValueForCheckedState(std::string_view value);
    std::optional<std::string> parameterValueForUncheckedState() const;
    void setParameterValueForUncheckedState(std::string_view value);

    std::optional<std::string> valueName() const;
    void setValueName(std::string_view name);
    std::optional<std::string> valueValue() const;
    void setValueValue(std::string_view value);
    std::optional<std::string> formMime() const;
    void setFormMime(std::string_view mime);

private:
    std::optional<std::string> entryKey(std::uint32_t index, std::string_view key) const;
    void setEntryKey(std::uint32_t index, std::string_view key, std::string_view text);
    void setEntryZeroKey(std::string_view key, std::string_view text);
    void setCheckState(std::string_view value, bool checked);

    foundation::Dictionary dict_;
};

// A string value of a dictionary, or absent when missing or of another kind.
std::optional<std::string> FormulaStringForKey(const foundation::Dictionary& dictionary, std::string_view key);
