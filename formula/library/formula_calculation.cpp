/*
 * Calculates a formula item's rows and fills their fields. displayCaculated prepares the rows for
 * the current item: it sorts them into inputs and calculable ones, sets the focus, and runs a
 * first calculation when the inputs are there. calculateWithLive takes each chosen row through
 * calculateParameter, which picks or derives a formula, checks the needed values, puts them in as
 * text, has the engine calculate and shows the result. One parameter index is shared by the
 * parameter array, the row objects, the box types and the collected values. Live runs take the
 * same path without alerts.
 */
#include "library/formula_calculation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/zorvex_core.h"
#include "library/common.h"
#include "library/module_state.h"
#include "library/refused_values.h"
#include "library/string_helpers.h"
#include "shell/language_manager.h"

using foundation::Array;
using foundation::Value;

namespace {

FormulaParameterDictionary parameterAt(const Array& parameters, std::size_t index) {
    if (const foundation::Dictionary* d = parameters.at(index).asDictionary()) return FormulaParameterDictionary(*d);
    return FormulaParameterDictionary(foundation::Dictionary());
}

std::string formulaOf(const FormulaParameterDictionary& p) { return p.parameterFormula().value_or(""); }
std::string aliasOf(const FormulaParameterDictionary& p) { return ToLowerString(p.parameterAlias().value_or("")); }
bool hasType(const FormulaParameterDictionary& p, const char* type) { return p.parameterType() == std::string(type); }

std::size_t rowLimit(const Array& parameters) {
    return std::min<std::size_t>(parameters.size(), kFormulaRowCount);
}

// Expects protected text: with function names in upper case, the lower-case letters left are the
// parameters. "SIN(b)+a*b" gives "ba".
std::string lettersOf(const std::string& protectedExpression) {
    std::string letters;
    for (char c : protectedExpression)
        if (c >= 'a' && c <= 'z' && letters.find(c) == std::string::npos) letters.push_back(c);
    return letters;
}

std::string protectLower(const std::string& expression) { return ProtectFunctionNames(ToLowerString(expression)); }

// Leading whole number of a "Precision" text, 0 without one.
int leadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    // The cap at 1000 keeps a long run of digits from overflowing. Reading stops at the first
    // other character, so "12abc" gives 12.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = std::min(value * 10 + (text[i] - '0'), 1000L);
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

FormulaCalculation::FormulaCalculation(FormulaCalculationDelegate* delegate)
    : delegate_(delegate), calcCore(std::make_unique<ZorvexCore>()) {}

FormulaCalculation::~FormulaCalculation() = default;

// Form indexes belong to one item, so a new item starts at form 0. The rows and box types still
// describe the former item until displayCaculated rebuilds them.
void FormulaCalculation::setCurNode(std::optional<QMFormulaDictionary> item) {
    curNode = std::move(item);
    curForm = 0;
}

Array FormulaCalculation::currentParameters() const {
    if (!curNode) return Array();
    return curNode->formulaParameterArrayForForm(curForm).value_or(Array());
}

namespace {

// The title of the calculation's alerts, in the interface language.
std::string warningTitle() { return LanguageManager::shared().getText("kFormulaWarning", "Formula", "Warning!"); }

}  // namespace

void FormulaCalculation::alert(bool live, const std::string& title, const std::string& message) {
    if (!live && delegate_) delegate_->showAlert(title, message);
}

// Adds exactly one text per parameter, an empty one where nothing is there, so an index into the
// values is also the parameter's index. checkParametersValid relies on this and takes an empty
// text as a missing input.
void FormulaCalculation::getParameters(std::vector<std::string>* values) const {
    const Array parameters = currentParameters();
    for (std::size_t i = 0; i < rowLimit(parameters); ++i) {
        const FormulaParameterDictionary p = parameterAt(parameters, i);
        const CELL_OBJECT& row = m_arrCellObjects[i];
        if (hasType(p, kParameterTypeCheckBox)) {
            values->push_back((row.m_nCheck ? p.parameterValueForCheckedState() : p.parameterValueForUncheckedState())
                                  .value_or(""));
        } else if (hasType(p, kParameterTypeValueList)) {
            values->push_back(row.m_nValueIndex < 0 ? std::string()
                                                    : p.valueForParameterValuesAtIndex(row.m_nValueIndex).value_or(""));
        } else {
            values->push_back(row.m_pLEDView ? row.m_pLEDView->parsedText() : std::string());
        }
    }
}

// Works in two passes, because the type of a row depends on how many rows qualify. With inputs a
// and b and formulas c = "a+b" and d = "a*b", both pass and start as kBoxTogetherOn; with c alone
// it starts as kBoxNotChosen. The types are also copied to the row objects, whose check mark and
// list choice are reset.
std::vector<int> FormulaCalculation::getAllParamCalculateAtTheSameTime(const std::optional<QMFormulaDictionary>& item) {
    std::vector<int> result;
    if (!item) return result;
    const Array parameters = item->formulaParameterArray().value_or(Array());
    const std::size_t count = rowLimit(parameters);
    std::vector<bool> independent(count, false);
    int passed = 0;
    for (std::size_t j = 0; j < count; ++j) {
        if (formulaOf(parameterAt(parameters, j)).empty()) continue;
        if (isIndependentParameter(static_cast<int>(j), parameters, nullptr)) {
            independent[j] = true;
            ++passed;
        }
    }
    // A lone independent parameter is treated like any other calculable one.
    if (passed < 2) std::fill(independent.begin(), independent.end(), false);
    for (std::size_t j = 0; j < count; ++j) {
        int type = formulaOf(parameterAt(parameters, j)).empty() ? kBoxInputOnly
                   : independent[j]                              ? kBoxTogetherOn
                                                                 : kBoxNotChosen;
        result.push_back(type);
        m_arrCellObjects[j].m_nBoxType = type;
        m_arrCellObjects[j].m_nCheck = 0;
        m_arrCellObjects[j].m_nValueIndex = 0;
    }
    return result;
}

// Tells whether the row can be worked out from inputs alone, by replacing the letters of
// calculable parameters with their formulas until none is left. With input a, b = "a*2" and c =
// "b+a", asking for c turns "b+a" into "(a*2)+a", which is returned as the derived formula.
// Formulas that lead back to each other, such as b = "c-a" and c = "b+a", keep bringing calculable
// letters back, and the limits end the loop with false.
bool FormulaCalculation::isIndependentParameter(int index, const Array& parameters, std::string* derivedFormula) const {
    if (derivedFormula) derivedFormula->clear();
    const std::size_t count = rowLimit(parameters);
    if (index < 0 || static_cast<std::size_t>(index) >= count) return false;
    const std::string formula = formulaOf(parameterAt(parameters, index));
    if (formula.empty()) return false;

    // Aliases and formulas of the calculable parameters, by index.
    std::vector<std::pair<std::string, std::string>> calculable;
    for (std::size_t i = 0; i < count; ++i) {
        const FormulaParameterDictionary p = parameterAt(parameters, i);
        if (!formulaOf(p).empty()) calculable.emplace_back(aliasOf(p), formulaOf(p));
    }
    auto isCalculableAlias = [&](char letter) {
        for (const auto& [alias, f] : calculable)
            if (!alias.empty() && alias[0] == letter) return true;
        return false;
    };

    std::string visited = aliasOf(parameterAt(parameters, index));
    std::string expression = protectLower(formula);
    std::string letters = lettersOf(expression);
    int iterations = 0, repeats = 0, revisits = 0;
    for (;;) {
        if (++iterations > 10) return false;
        for (char letter : letters) {
            const std::string alias(1, letter);
            auto found = std::find_if(calculable.begin(), calculable.end(),
                                      [&](const auto& entry) { return entry.first == alias; });
            if (found == calculable.end()) continue;
            // The brackets keep the order of operations: b = "a+1" put into "b*2" must give
            // "(a+1)*2".
            expression = ReplaceAll(expression, alias, "(" + found->second + ")");
            if (visited.find(letter) == std::string::npos)
                visited.push_back(letter);
            else if (++repeats >= 30)
                return false;
            // The formula just put in brings its own function names unprotected; they must be
            // raised before the next letter is replaced, or an alias s would be replaced inside
            // "sin(".
            expression = protectLower(expression);
        }
        if (expression.size() > 500) return false;
        letters = lettersOf(expression);
        bool succeeded = true;
        for (char letter : letters) {
            if (visited.find(letter) != std::string::npos) {
                succeeded = false;
                if (++revisits >= 30) return false;
                continue;
            }
            // A calculable letter not yet expanded needs another round; letters that match no
            // calculable parameter are inputs and may stay.
            if (isCalculableAlias(letter)) {
                succeeded = false;
                break;
            }
        }
        if (succeeded) {
            if (derivedFormula) *derivedFormula = UnprotectFunctionNames(expression);
            return true;
        }
    }
}

// Returns the index of the first parameter that the formula uses and that has no value, or -1. The
// row being calculated is skipped, and so are parameters the formula does not mention: for "a*b"
// with aliases a, b, c, values "2", "", "" and row 2 being calculated, the answer is 1.
int FormulaCalculation::checkParametersValid(const std::vector<std::string>& values, int calcIndex,
                                             const std::string& calcFormula) const {
    const std::string letters = CCommon::getParametersFromExpression(calcFormula, nullptr, nullptr);
    const Array parameters = currentParameters();
    for (std::size_t i = 0; i < rowLimit(parameters); ++i) {
        if (static_cast<int>(i) == calcIndex) continue;
        // Aliases are compared lower-cased, as the substitution uses them.
        const std::string alias = aliasOf(parameterAt(parameters, i));
        if (alias.size() != 1 || letters.find(alias[0]) == std::string::npos) continue;
        if (i >= values.size() || values[i].empty()) return static_cast<int>(i);
    }
    return -1;
}

int FormulaCalculation::checkParametersValid(const std::vector<std::string>& values, int calcIndex) const {
    const Array parameters = currentParameters();
    if (calcIndex < 0 || static_cast<std::size_t>(calcIndex) >= parameters.size()) return -1;
    return checkParametersValid(values, calcIndex, formulaOf(parameterAt(parameters, calcIndex)));
}

// Looks at input boxes alone: check boxes and lists do not hold a calculation back, while an input
// row without a field does. An item with no input boxes passes.
bool FormulaCalculation::canPerformLiveCalculate() const {
    const Array parameters = currentParameters();
    for (std::size_t i = 0; i < rowLimit(parameters); ++i) {
        if (!hasType(parameterAt(parameters, i), kParameterTypeInputBox)) continue;
        const FormulaValueField* field = m_arrCellObjects[i].m_pLEDView;
        if (!field || field->parsedText().empty()) return false;
    }
    return true;
}

void FormulaCalculation::calculateWithLive(bool live) {
    const bool anyChosen = std::any_of(m_arrBoxType.begin(), m_arrBoxType.end(),
                                       [](int t) { return t == kBoxChosen || t == kBoxTogetherOn; });
    if (!anyChosen) {
        alert(live, warningTitle(),
              LanguageManager::shared().getText("kFormulaChooseField", "Formula",
                                                "Please check the field you want to calculate."));
        return;
    }
    // Rows are calculated in index order and the first refusal ends the run, so the rows after it
    // are not calculated and one run raises at most one alert.
    for (std::size_t i = 0; i < m_arrBoxType.size() && i < static_cast<std::size_t>(kFormulaRowCount); ++i) {
        const int type = m_arrBoxType[i];
        if (type != kBoxChosen && type != kBoxTogetherOn) continue;
        if (!calculateParameter(static_cast<int>(i), live)) return;
    }
}

bool FormulaCalculation::calculateParameter(int index, bool live) {
    const Array parameters = currentParameters();
    // The cast turns a negative index into a huge one, so this one comparison refuses both ends.
    if (static_cast<std::size_t>(index) >= rowLimit(parameters)) {
        alert(live, warningTitle(), LanguageManager::shared().getText("kFormulaFieldNotCalculable", "Formula",
                                                                     "Not support calculation of this field."));
        return false;
    }
    const FormulaParameterDictionary parameter = parameterAt(parameters, index);
    std::string expression;
    // Rows calculated together cannot take each other's values as given, so such a row uses the
    // formula derived down to inputs. The test short-circuits: a singly chosen row keeps its own
    // formula, and so does a row whose derivation fails.
    if (m_arrBoxType[index] != kBoxTogetherOn || !isIndependentParameter(index, parameters, &expression))
        expression = ToLowerString(formulaOf(parameter));
    if (expression.empty()) {
        alert(live, warningTitle(), LanguageManager::shared().getText("kFormulaFieldNotCalculable", "Formula",
                                                                     "Not support calculation of this field."));
        return false;
    }

    std::vector<std::string> values;
    getParameters(&values);
    // The check runs on the expression that will be calculated, so a derived formula asks for its
    // inputs and not for the rows it replaced.
    const int missing = checkParametersValid(values, index, expression);
    if (missing >= 0) {
        if (!live) {
            if (delegate_) delegate_->scrollRowToTop(missing);
            if (FormulaValueField* field = m_arrCellObjects[missing].m_pLEDView) {
                for (CELL_OBJECT& row : m_arrCellObjects)
                    if (row.m_pLEDView) row.m_pLEDView->setSelected(row.m_pLEDView == field);
                if (delegate_) delegate_->showKeyboard();
            }
            const LanguageManager& texts = LanguageManager::shared();
            alert(live, texts.getText("kParameter", "Formula", "Parameter") + " " + std::to_string(missing + 1) + ":",
                  texts.getText("kFillInParameter", "Formula", "Please fill-in this input parameter."));
        }
        return false;
    }

    bool degrees = false;
    // The formula with its letters is kept because refusal needs them to look for a zero divisor
    // and name it.
    const std::string formula = expression;
    expression = withValues(formula, values, &degrees);

    // The engine object is reused for each calculation, so the old error and angle mode must be
    // replaced first; otherwise GetError could report an earlier failure.
    calcCore->ClearError();
    calcCore->SetAngleMode(degrees ? kAngleDegrees : kAngleRadians);
    REG result = calcCore->Calculate(expression.c_str(), 0, 10);
    if (int code = calcCore->GetError()) {
        alert(live, warningTitle(), refusal(index, formula, values, EngineErrorInLanguage(ErrorText(code))));
        return false;
    }
    double imaginary = 0;
    qtoe(&result.imgVal, &imaginary);
    // An imaginary part under 1e-16 is ignored: 3+1e-17i shows as 3, while 3+1e-10i is refused. A
    // matrix result's buffer has to be freed here, since the result is dropped.
    if (result.nType == kValueMatrix || (result.nType == kValueComplex && std::fabs(imaginary) >= 1e-16)) {
        if (result.nType == kValueMatrix && result.nsVal.pData) std::free(result.nsVal.pData);
        alert(live, warningTitle(),
              refusal(index, formula, values,
                      LanguageManager::shared().getText("kFormulaResultNotReal", "Formula", "the result is not a real number")));
        return false;
    }
    double real = 0;
    qtoe(&result.dblVal, &real);
    CELL_OBJECT& row = m_arrCellObjects[index];
    row.m_dResult = real;
    if (row.m_pLEDView) showResultWhole(*row.m_pLEDView, &result.dblVal, parameter);
    if (!live && delegate_) delegate_->scrollRowToTop(index);
    return true;
}

// Puts each value in brackets in place of its letter and expects a lower-case formula. With a = 2
// and b = 3, "a(b+1)" becomes "(2)((3)+1)" and then "(2)*((3)+1)", since neighbouring brackets
// mean a product. A parameter's unit counts whether or not the formula uses that parameter;
// `degrees` is set to true but not cleared, so the caller must start it at false.
std::string FormulaCalculation::withValues(const std::string& formula, const std::vector<std::string>& values,
                                           bool* degrees) const {
    const Array parameters = currentParameters();
    std::string expression = ProtectFunctionNames(formula);
    for (std::size_t p = 0; p < rowLimit(parameters); ++p) {
        const FormulaParameterDictionary other = parameterAt(parameters, p);
        const std::string value = p < values.size() ? values[p] : std::string();
        // Values go in upper-cased so that a later alias cannot match inside them: "1e5" becomes
        // "(1E5)", out of reach of a parameter e.
        expression = ReplaceAll(expression, aliasOf(other), ToUpperString("(" + value + ")"));
        const std::string unit = ToLowerString(other.parameterUnit().value_or(""));
        if (degrees && (unit == "^o" || unit == "^0")) *degrees = true;
    }
    return ReplaceAll(UnprotectFunctionNames(expression), ")(", ")*(");
}

std::string FormulaCalculation::shownParameterName(std::size_t index) const {
    const Array parameters = currentParameters();
    if (index >= rowLimit(parameters)) return {};
    const FormulaParameterDictionary p = parameterAt(parameters, index);
    const std::string description = p.parameterDescription().value_or("");
    return description.empty() ? p.parameterName().value_or(p.parameterAlias().value_or("")) : description;
}

// Builds the message for a failed calculation. The divisors of the formula are calculated in turn
// with the same values, and the first that comes to exactly zero replaces the given reason: for a
// divisor b-c with b and c both 4, the text names that divisor in the parameters' words.
std::string FormulaCalculation::refusal(int index, const std::string& formula, const std::vector<std::string>& values,
                                        const std::string& reason) {
    const LanguageManager& texts = LanguageManager::shared();
    const Array parameters = currentParameters();
    std::string why;
    // A divisor the values make zero is the usual cause, and the one the
    // user can see in the formula: it is named in the parameters' words.
    for (const std::string& divisor : DivisorsOf(formula)) {
        bool degrees = false;
        const std::string expression = withValues(divisor, values, &degrees);
        calcCore->ClearError();
        calcCore->SetAngleMode(degrees ? kAngleDegrees : kAngleRadians);
        REG value = calcCore->Calculate(expression.c_str(), 0, 10);
        // Freed before the test below, whose continue would otherwise lose the buffer.
        if (value.nType == kValueMatrix && value.nsVal.pData) std::free(value.nsVal.pData);
        if (calcCore->GetError() != 0 || value.nType != kValueReal) continue;
        double real = 1;
        qtoe(&value.dblVal, &real);
        if (real != 0) continue;
        const std::string words = InParameterWords(divisor, [&](char letter) -> std::optional<std::string> {
            for (std::size_t p = 0; p < rowLimit(parameters); ++p)
                if (aliasOf(parameterAt(parameters, p)) == std::string(1, letter)) return shownParameterName(p);
            return std::nullopt;
        });
        why = texts.getText("kFormulaDividesByZero", "Formula", "it divides by %s, which is zero");
        if (const std::size_t at = why.find("%s"); at != std::string::npos) why.replace(at, 2, words);
        break;
    }
    calcCore->ClearError();
    std::string text = texts.getText("kFormulaCannotCalculate", "Formula", "%s cannot be calculated from these values: %s.");
    const std::string name = shownParameterName(static_cast<std::size_t>(std::max(index, 0)));
    // The fillers go in by position, the name into the first "%s" and the reason into the next, so
    // a translation has to keep that order.
    for (const std::string* filler : {&name, why.empty() ? &reason : &why})
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, *filler);
    return text;
}

// The field does not scroll, so a result must fit it whole. In exponent form
// the exponent is the part that must never be lost: the mantissa gives up
// digits (each text rounded afresh from the value) until the text fits.
void FormulaCalculation::showResultWhole(FormulaValueField& field, const void* realPart,
                                         const FormulaParameterDictionary& parameter) const {
    for (int digits = kResultSignificantDigits;; --digits) {
        const std::string text = formatResult(realPart, parameter, digits);
        // The text is shown before it is measured, as showsWhole asks about what the field holds
        // now. Fixed-form text leaves on the first pass whether it fits or not.
        field.showResult(text);
        if (digits <= kFewestExponentDigits || text.find("*10^(") == std::string::npos || field.showsWhole()) return;
    }
}

std::string FormulaCalculation::formatResult(const void* realPart, const FormulaParameterDictionary& parameter,
                                             int exponentDigits) const {
    int digits = formulaModuleState().m_nDefaultPrecision;
    const std::string precision = parameter.parameterPrecision().value_or("");
    // The parameter's own precision wins over the default: "3" gives 3, "40" is clamped to 15, and
    // a text without a leading number gives 0.
    if (!precision.empty()) digits = leadingInteger(precision);
    digits = std::clamp(digits, 0, kMaxResultPrecision);

    // Twelve significant digits, but never fewer than the whole part and the
    // decimals shown: a positional value of 10^7 or more would otherwise be
    // cut to 12 digits and its last decimals padded with false zeros.
    // (Beyond 10^12 and below 10^-12 the value shows in exponent form, with
    // `exponentDigits` digits.)
    int significant = exponentDigits;
    double magnitude = 0;
    qtoe(static_cast<const QNumber*>(realPart), &magnitude);
    magnitude = std::fabs(magnitude);
    // For 12345678.9 with 5 decimals the whole part has floor(7.09) + 1 = 8 digits, so 13
    // significant digits are asked for. The lower bound of 1 also keeps zero away from the
    // logarithm.
    if (magnitude >= 1 && magnitude < 1e12)
        significant = std::max(kResultSignificantDigits, static_cast<int>(std::floor(std::log10(magnitude))) + 1 + digits);
    // A value whose first digit lies past the decimals shown would read as
    // nothing but zeros ("0.00000" for 6.7e-8): it shows in exponent form.
    // So does a small value the decimals would leave with fewer than four
    // digits ("0.00001" for 1.0417e-5), so that results just above and just
    // below the decimals' reach keep their digits alike; from 0.001 up the
    // fixed form stays, as amounts with few decimals want.
    const bool belowTheDecimals =
        magnitude > 0 && (magnitude < std::pow(10.0, -digits) ||
                          (magnitude < kSmallResultLimit && magnitude < std::pow(10.0, kFewestFixedDigits - 1 - digits)));
    char mantissa[512] = {};
    char exponent[512] = {};
    calcCore->FormatRegister(mantissa, exponent, kBaseDecimal, 32, static_cast<const QNumber*>(realPart),
                             belowTheDecimals ? kNotationScientific : kNotationFixed, significant, digits);
    // The mantissa comes with a blank where a sign would go: in a field that
    // holds a number at its left edge it only takes room from the digits.
    std::string text = TrimCopy(mantissa, " ");
    std::string power = exponent;
    // An exponent text such as "E-8" becomes "*10^(-8)". showResultWhole searches for this same
    // "*10^(", so the two must change together.
    if (!power.empty()) text += "*10^(" + TrimCopy(power, "Ee") + ")";
    return text;
}

// Sets the page up for the current item, and the order matters: the fields are emptied first, then
// the box types are worked out, because the lone-row choice, the focus and the live calculation
// read them. The table is reloaded once the row objects are final.
void FormulaCalculation::displayCaculated() {
    if (delegate_) delegate_->onCalculate();
    for (CELL_OBJECT& row : m_arrCellObjects) {
        if (!row.m_pLEDView) continue;
        row.m_pLEDView->clear();
        row.m_pLEDView->setSelected(false);
        row.m_pLEDView->setTouchesEnabled(true);
        row.m_dResult.reset();
    }
    if (delegate_ && curNode) delegate_->addHistory(*curNode);
    m_arrBoxType = getAllParamCalculateAtTheSameTime(curNode);

    const auto type = curNode ? curNode->formulaType() : std::nullopt;
    if (!curNode || type == std::string(kFormulaTypeUncalculableLeaf) || type == std::string(kFormulaTypeCheatsheetLeaf)) {
        if (delegate_) delegate_->showUncalculableContentView();
    } else {
        if (delegate_) delegate_->showCalculableContentView();
        // With a single calculable row there is nothing to choose, so it starts chosen; left as
        // kBoxNotChosen, calculateWithLive would find no row to work on. The type is held in both
        // the list and the row object, and both are updated.
        if (std::count_if(m_arrBoxType.begin(), m_arrBoxType.end(), [](int t) { return t != 0; }) == 1) {
            auto lone = std::find_if(m_arrBoxType.begin(), m_arrBoxType.end(), [](int t) { return t != 0; });
            *lone = kBoxChosen;
            m_arrCellObjects[lone - m_arrBoxType.begin()].m_nBoxType = kBoxChosen;
        }
        const Array parameters = currentParameters();
        bool focused = false, anyInputBox = false;
        for (std::size_t i = 0; i < rowLimit(parameters); ++i) {
            const FormulaParameterDictionary p = parameterAt(parameters, i);
            const std::string fixed = p.parameterValue().value_or("");
            // A value counts as fixed when it reads as a nonzero number: "9.81" locks the field,
            // while an empty text or "0" leaves it open.
            const bool isFixed = std::strtod(fixed.c_str(), nullptr) != 0;
            // A locked constant is no input the keyboard could serve.
            if (hasType(p, kParameterTypeInputBox) && !isFixed) anyInputBox = true;
            FormulaValueField* field = m_arrCellObjects[i].m_pLEDView;
            if (!field) continue;
            // A fixed constant is shown locked and never takes the focus.
            if (isFixed) {
                field->showResult(fixed);
                field->setTouchesEnabled(false);
                continue;
            }
            // A calculable row takes typing as long as it is not itself being calculated; the
            // first row that takes typing gets the focus.
            const int box = i < m_arrBoxType.size() ? m_arrBoxType[i] : kBoxInputOnly;
            const bool typed = hasType(p, kParameterTypeInputBox) ||
                               (hasType(p, kParameterTypeCalculable) && box != kBoxChosen && box != kBoxTogetherOn);
            if (!focused && typed) {
                field->setSelected(true);
                if (delegate_) delegate_->showKeyboard();
                focused = true;
            }
        }
        if (parameters.empty() || (!anyInputBox && !focused)) {
            if (delegate_) delegate_->hideKeyboard();
        }
        // Run as live, so a calculation that is refused here opens the page without a warning.
        if (canPerformLiveCalculate()) calculateWithLive(true);
    }
    if (delegate_) {
        delegate_->reloadTable();
        delegate_->updateButtonState();
    }
}
