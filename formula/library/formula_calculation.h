// The arithmetic behind the calculate screen, without views. Opening a
// formula (displayCaculated) decides which parameters can be calculated and
// how (their box types), fills and locks fixed values and gives the first
// typed row the focus; calculateWithLive() takes each chosen parameter,
// substitutes the other rows' values for their one-letter aliases in its
// formula, evaluates it with this object's own engine and writes the
// formatted result into the row. An explicit run reports problems in alerts;
// a live run is silent.
//
// The screen plugs in a FormulaValueField per row and a
// FormulaCalculationDelegate for the side effects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/value.h"
#include "library/formula_dictionary.h"

class ZorvexCore;

// A row's value editor.
class FormulaValueField {
public:
    virtual ~FormulaValueField() = default;
    // The input as expression text for the engine; "" when empty.
    virtual std::string parsedText() const = 0;
    virtual void clear() = 0;
    // Replaces the text by `text`, caret at the start.
    virtual void showResult(const std::string& text) = 0;
    virtual void setSelected(bool selected) = 0;
    virtual bool isSelected() const = 0;
    virtual void setTouchesEnabled(bool enabled) = 0;
    // Whether the text shown now fits the field whole, nothing scrolled out
    // of sight (the field cannot be scrolled by a drag).
    virtual bool showsWhole() { return true; }
};

class FormulaCalculationDelegate {
public:
    virtual ~FormulaCalculationDelegate() = default;
    // An alert with the one button "OK".
    virtual void showAlert(const std::string& title, const std::string& message) = 0;
    virtual void scrollRowToTop(int row) = 0;
    virtual void showKeyboard() = 0;
    virtual void hideKeyboard() = 0;
    virtual void onCalculate() = 0;
    virtual void addHistory(const QMFormulaDictionary& item) = 0;
    virtual void showCalculableContentView() = 0;
    virtual void showUncalculableContentView() = 0;
    virtual void reloadTable() = 0;
    virtual void updateButtonState() = 0;
};

// Box types of a parameter row.
enum FormulaBoxType : int {
    kBoxInputOnly = 0,        // no formula
    kBoxChosen = 1,           // the unknown to calculate (radio on)
    kBoxNotChosen = 2,        // calculable, radio off
    kBoxTogetherOn = 3,       // calculated together with others, check box on
    kBoxTogetherOff = 4,      // calculated together, check box off
};

// One parameter row.
struct CELL_OBJECT {
    FormulaValueField* m_pLEDView = nullptr;  // not owned
    std::int32_t m_nBoxType = 0;
    std::int32_t m_nCheck = 0;       // check-box state, 0 = off
    std::int32_t m_nValueIndex = 0;  // chosen entry of a value list
    // The value last calculated into this row.
    std::optional<double> m_dResult;
};

constexpr int kFormulaRowCount = 26;

class FormulaCalculation {
public:
    explicit FormulaCalculation(FormulaCalculationDelegate* delegate = nullptr);
    ~FormulaCalculation();
    FormulaCalculation(const FormulaCalculation&) = delete;
    FormulaCalculation& operator=(const FormulaCalculation&) = delete;

    void setDelegate(FormulaCalculationDelegate* delegate) { delegate_ = delegate; }

    // Opening a formula shows form 0.
    void setCurNode(std::optional<QMFormulaDictionary> item);

    void getParameters(std::vector<std::string>* values) const;
    std::vector<int> getAllParamCalculateAtTheSameTime(const std::optional<QMFormulaDictionary>& item);
    bool isIndependentParameter(int index, const foundation::Array& parameters, std::string* derivedFormula) const;
    int checkParametersValid(const std::vector<std::string>& values, int calcIndex, const std::string& calcFormula) const;
    int checkParametersValid(const std::vector<std::string>& values, int calcIndex) const;
    void calculateWithLive(bool live);
    void displayCaculated();
    // Every "InputBox" of the current form has a field holding text.
    bool canPerformLiveCalculate() const;

    // The current form's parameters (empty when none).
    foundation::Array currentParameters() const;

    std::optional<QMFormulaDictionary> curNode;
    std::uint32_t curForm = 0;
    std::vector<int> m_arrBoxType;
    std::array<CELL_OBJECT, kFormulaRowCount> m_arrCellObjects;

private:
    // Calculates row `index`; false when the run must stop.
    bool calculateParameter(int index, bool live);
    // `formula` (lower case) with each parameter's letter replaced by its
    // value in brackets, ready for the engine; `degrees` is set when a
    // parameter is an angle in degrees.
    std::string withValues(const std::string& formula, const std::vector<std::string>& values, bool* degrees) const;
    // The name a row's parameter is shown by: its description, else its name.
    std::string shownParameterName(std::size_t index) const;
    // Why row `index` cannot be calculated from `values`: the parameter
    // named, and the divisor of its formula that the values make zero, or
    // else `reason`.
    std::string refusal(int index, const std::string& formula, const std::vector<std::string>& values,
                        const std::string& reason);
    // `exponentDigits` is the mantissa's significant digits in exponent form.
    std::string formatResult(const void* realPart, const FormulaParameterDictionary& parameter,
                             int exponentDigits = kResultSignificantDigits) const;
    // Shows the result in the row's field, whole: see the definition.
    void showResultWhole(FormulaValueField& field, const void* realPart, const FormulaParameterDictionary& parameter) const;

    static constexpr int kResultSignificantDigits = 12;
    static constexpr int kFewestExponentDigits = 3;
    // A result below kSmallResultLimit shows at least this many digits in
    // fixed form, else it goes to exponent form.
    static constexpr int kFewestFixedDigits = 4;
    static constexpr double kSmallResultLimit = 1e-3;
    void alert(bool live, const std::string& title, const std::string& message);

    FormulaCalculationDelegate* delegate_;
    std::unique_ptr<ZorvexCore> calcCore;
};
