// Shared helpers of the formula tests: small item builders, an in-memory row
// field, a delegate that records what the evaluation asked for, and a writer
// of legacy favourite records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/formula_calculation.h"
#include "library/formula_dictionary.h"

namespace formula_test {

struct ParameterSetup {
    std::string alias = {};
    std::string formula = {};  // "" for none
    std::string type = {};     // "" picks Calculable / InputBox from the formula
    std::string unit = {};
    std::string value = {};    // entry 0's value ("" for none)
    std::string precision = {};
};

FormulaParameterDictionary MakeParameter(const ParameterSetup& setup);
QMFormulaDictionary MakeFormula(const std::string& name, const std::vector<ParameterSetup>& parameters,
                                const char* type = kFormulaTypeCalculableLeaf);
QMFormulaDictionary MakeCategory(const std::string& name, const std::vector<QMFormulaDictionary>& children = {});

class MemoryField : public FormulaValueField {
public:
    std::string text;
    bool selected = false;
    bool touches = true;
    int clears = 0;

    std::string parsedText() const override { return text; }
    void clear() override {
        text.clear();
        ++clears;
    }
    void showResult(const std::string& value) override { text = value; }
    void setSelected(bool s) override { selected = s; }
    bool isSelected() const override { return selected; }
    void setTouchesEnabled(bool enabled) override { touches = enabled; }
};

class RecordingDelegate : public FormulaCalculationDelegate {
public:
    std::vector<std::pair<std::string, std::string>> alerts;
    std::vector<int> scrolledRows;
    int keyboardShown = 0, keyboardHidden = 0, calculateTabs = 0, reloads = 0, buttonUpdates = 0;
    int calculableViews = 0, uncalculableViews = 0;
    std::vector<QMFormulaDictionary> history;

    void showAlert(const std::string& title, const std::string& message) override { alerts.emplace_back(title, message); }
    void scrollRowToTop(int row) override { scrolledRows.push_back(row); }
    void showKeyboard() override { ++keyboardShown; }
    void hideKeyboard() override { ++keyboardHidden; }
    void onCalculate() override { ++calculateTabs; }
    void addHistory(const QMFormulaDictionary& item) override { history.push_back(item); }
    void showCalculableContentView() override { ++calculableViews; }
    void showUncalculableContentView() override { ++uncalculableViews; }
    void reloadTable() override { ++reloads; }
    void updateButtonState() override { ++buttonUpdates; }
};

// Little-endian writer of the old favourites file format.
class LegacyWriter {
public:
    std::vector<std::uint8_t> bytes;
    LegacyWriter& u32(std::uint32_t v);
    LegacyWriter& text(const std::string& s);
    LegacyWriter& rawLength(std::uint32_t length);  // a count without its bytes
    // One whole favourite with has-data 0 or 1 (one parameter, one formula).
    LegacyWriter& favorite(const std::string& book, const std::string& name, std::uint32_t type, bool withData);
};

}  // namespace formula_test
