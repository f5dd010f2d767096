#include "equation/equation_solver_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "equation/complex_roots.h"
#include "equation/equation_tokens.h"
#include "foundation/file_system.h"
#include "foundation/user_file.h"
#include "keyboard/key_codes.h"

namespace {

bool isDigit(int code) { return code >= KeyCode::KeyDigit0 && code <= KeyCode::KeyDigit9; }

bool endsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

bool isBlankOnly(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// A text the keys could have typed: coefficients of digits, points, signs
// and fraction bars.
bool isTypedText(const std::string& text, bool allowMany) {
    return text.find_first_not_of("0123456789.-/ ") == std::string::npos &&
           equation::ValidateParameters(text, allowMany);
}

}  // namespace

EquationSolverInput::EquationSolverInput(EquationEditor& editor, EquationSolverInputDelegate& delegate)
    : editor_(editor), delegate_(delegate) {}

char EquationSolverInput::separator() const { return outputMode_ == 0 || outputMode_ == 2 ? ',' : '.'; }

std::string EquationSolverInput::toDisplay(const std::string& stored) const {
    std::string shown = stored;
    if (separator() == ',') std::replace(shown.begin(), shown.end(), '.', ',');
    return shown;
}

std::string EquationSolverInput::fromDisplay(const std::string& shown) const {
    std::string stored = shown;
    if (separator() == ',') std::replace(stored.begin(), stored.end(), ',', '.');
    return stored;
}

void EquationSolverInput::putInEditor(const std::string& stored) {
    editor_.clear();
    if (!stored.empty()) editor_.insertText(toDisplay(stored));
}

void EquationSolverInput::hideResults() {
    m_bShowResult = false;
    m_arrResultStrings.clear();
    delegate_.hideResults();
}

void EquationSolverInput::storeRow(const std::string& text) {
    if (m_nFocusedID < 0 || m_nFocusedID >= static_cast<int>(m_arrExpresssionStrings.size())) return;
    m_arrExpresssionStrings[static_cast<size_t>(m_nFocusedID)] = text;
    delegate_.rowChanged(m_nFocusedID);
}

bool EquationSolverInput::takesTypedCode(int code) {
    using namespace KeyCode;
    return isDigit(code) || code == KeyPoint || code == KeyMinus || code == KeyNegative || code == KeyPlus ||
           code == KeyDivide || code == KeySpace || code == KeyEquals;
}

void EquationSolverInput::didPressKey(int code) {
    if (m_bShowResult) hideResults();
    // A typed "+" or "-" right after a number ends it, as the blank does:
    // "1-2" is the coefficients 1 and -2, never 12. Elsewhere a "+" adds
    // nothing and is refused with a word, and a "-" is the sign.
    const std::string before = editor_.text();
    const bool afterNumber =
        !before.empty() && ((before.back() >= '0' && before.back() <= '9') || before.back() == separator());
    if ((code == KeyCode::KeyMinus || code == KeyCode::KeyPlus) && afterNumber) {
        didPressKey(KeyCode::KeySpace);
        if (code == KeyCode::KeyPlus || editor_.text() == before) return;
    } else if (code == KeyCode::KeyPlus) {
        delegate_.noteKey("kEquationSolver_PlusAddsNothing");
        return;
    }
    switch (code) {
        // The pad's sign key and the desktop keyboard's "-" are one sign.
        case KeyCode::KeyNegative: code = KeyCode::KeyMinusSign; break;
        case KeyCode::KeyMinus: code = KeyCode::KeyMinusSign; break;
        case KeyCode::KeyEquals: onCalc(); return;
        case KeyCode::KeySelectEquation: onSelEquation(); return;
        case KeyCode::KeyMenu: delegate_.pressMenu(); return;
        case KeyCode::KeyDivide: code = KeyCode::KeySlash; break;
        default: break;
    }
    std::string shown = editor_.text();
    const size_t n = shown.size();
    // A blank after a trailing separator first completes the number with 0.
    if (n >= 2 && endsWith(shown, separator()) && code == KeyCode::KeySpace) editor_.sendKey(KeyCode::KeyDigit0);
    // A coefficient is as long as the engine reads one; a key past that is
    // refused with a word, never taken and then cut.
    const size_t lastBlank = shown.rfind(' ');
    const size_t tokenLength = lastBlank == std::string::npos ? n : n - lastBlank - 1;
    if ((isDigit(code) || code == KeyCode::KeyPoint || code == KeyCode::KeySlash) &&
        tokenLength >= equation::kMaxCoefficientLength) {
        delegate_.refuseKey("kEquationSolver_CoefficientTooLong");
        return;
    }
    // A number never starts with its decimal point.
    if (code == KeyCode::KeyPoint && (shown.empty() || endsWith(shown, ' ') || endsWith(shown, '-')))
        editor_.sendKey(KeyCode::KeyDigit0);
    editor_.sendKey(code);
    std::string text = editorText();

    // A key that makes no coefficient where it stands (a second point or
    // fraction bar, a sign inside a number) is taken out and refused.
    const bool putsIn = isDigit(code) || code == KeyCode::KeyPoint || code == KeyCode::KeySlash ||
                        code == KeyCode::KeyMinusSign || code == KeyCode::KeySpace;
    // A sixth coefficient of a polynomial is refused for what it is: one
    // too many, not a key out of place.
    const bool oneTooMany =
        m_nEquationType != kSystem && equation::SplitTokens(text).size() > equation::kMaxPolynomialCoefficients;
    const auto refuseInvalid = [&] {
        editor_.undoLastKey();
        text = editorText();
        if (putsIn) delegate_.refuseKey(oneTooMany ? "kEquationSolver_AtMostFive" : "kEquationSolver_NotInACoefficient");
    };
    if (m_nEquationType == kSystem) {
        delegate_.showHelp("kEquationSolver_InputTap");
        if (!equation::ValidateParameters(text, true)) refuseInvalid();
        if (m_arrExpresssionStrings.empty()) {
            m_arrExpresssionStrings.push_back(" ");
            m_nFocusedID = 0;
            delegate_.rowsChanged();
        }
        storeRow(text);
        return;
    }
    delegate_.showHelp("kEquationSolver_Input");
    if (!equation::ValidateParameters(text, false) || (!text.empty() && text[0] == '.')) refuseInvalid();
    m_sEquation = text;
    showEquation();
}

void EquationSolverInput::restore(const std::string& equation, const std::vector<std::string>& rows, int focusedRow) {
    // Only texts the keys could have typed: a damaged setting is dropped.
    m_sEquation = equation.empty() || isTypedText(equation, false) ? equation : std::string();
    m_arrExpresssionStrings.clear();
    for (const std::string& row : rows)
        m_arrExpresssionStrings.push_back(isBlankOnly(row) || isTypedText(row, true) ? row : " ");
    m_nFocusedID = m_arrExpresssionStrings.empty()
                       ? 0
                       : std::clamp(focusedRow, 0, static_cast<int>(m_arrExpresssionStrings.size()) - 1);
}

void EquationSolverInput::onCalc() {
    if (m_nEquationType == kSystem)
        calculateSystem();
    else
        calculatePolynomial();
}

void EquationSolverInput::calculatePolynomial() {
    std::string shown = editor_.text();
    if (shown.size() > 1 && endsWith(shown, separator())) {
        editor_.clear();
        editor_.insertText(shown + "0");
    }
    std::string text = editorText();
    PolynomialSolution solution = model_.SolvePolynomial(text);
    delegate_.setGraph(solution.graphText);
    m_sEquation = solution.equation;
    showEquation(solution.lines);
}

void EquationSolverInput::calculateSystem() {
    if (m_arrExpresssionStrings.empty()) {
        delegate_.showRowCountAlert();
        return;
    }
    // Every row's trailing points are completed, and the last row, with the
    // focus, goes into the editor.
    for (size_t i = 0; i < m_arrExpresssionStrings.size(); ++i) {
        std::string completed = equation::CompleteTrailingPoints(m_arrExpresssionStrings[i]);
        if (completed != m_arrExpresssionStrings[i]) {
            m_arrExpresssionStrings[i] = completed;
            delegate_.rowChanged(static_cast<int>(i));
        }
    }
    m_nFocusedID = static_cast<int>(m_arrExpresssionStrings.size()) - 1;
    putInEditor(m_arrExpresssionStrings.back());
    delegate_.rowsChanged();

    SystemSolution solution = model_.SolveSystem(m_arrExpresssionStrings);
    if (solution.outcome == SystemSolution::Outcome::NotSquare) {
        delegate_.showRowCountAlert();
        return;
    }
    m_arrResultStrings = solution.lines;
    m_bShowResult = true;
    std::vector<std::string> latex;
    for (const std::string& line : m_arrResultStrings) latex.push_back(model_.ResultLatex(line, outputMode_));
    delegate_.showResults(latex);
}

void EquationSolverInput::onSelEquation() {
    m_nEquationType = m_nEquationType == kSystem ? kPolynomial : kSystem;
    delegate_.showHelp(m_nEquationType == kSystem ? "kEquationSolver_InputTap" : "kEquationSolver_Input");
    changeInterfaceToMode(m_nEquationType);
}

void EquationSolverInput::changeInterfaceToMode(int type) {
    setEquationType(type);
    if (m_bShowResult) hideResults();
    editor_.clear();
    delegate_.showInterface(m_nEquationType);
    if (m_nEquationType == kPolynomial) {
        putInEditor(m_sEquation.find("\\text{") == std::string::npos ? m_sEquation : "");
    } else if (!m_arrExpresssionStrings.empty()) {
        m_nFocusedID = std::clamp(m_nFocusedID, 0, static_cast<int>(m_arrExpresssionStrings.size()) - 1);
        putInEditor(m_arrExpresssionStrings[static_cast<size_t>(m_nFocusedID)]);
    }
}

void EquationSolverInput::onAddExpression() {
    if (m_bShowResult) hideResults();
    for (size_t i = 0; i < m_arrExpresssionStrings.size(); ++i)
        if (isBlankOnly(m_arrExpresssionStrings[i])) {
            m_nFocusedID = static_cast<int>(i);
            editor_.clear();
            delegate_.rowsChanged();
            return;
        }
    if (m_arrExpresssionStrings.empty()) {
        m_nFocusedID = 0;
    } else {
        editor_.clear();
        m_arrExpresssionStrings.push_back(" ");
        m_nFocusedID = static_cast<int>(m_arrExpresssionStrings.size()) - 1;
    }
    delegate_.rowsChanged();
}

void EquationSolverInput::onDelete(int row) {
    m_bShowResult = false;
    if (row < 0 || row >= static_cast<int>(m_arrExpresssionStrings.size())) return;
    if (m_arrExpresssionStrings.size() > 1) {
        m_arrExpresssionStrings.erase(m_arrExpresssionStrings.begin() + row);
        m_nFocusedID = static_cast<int>(m_arrExpresssionStrings.size()) - 1;
        putInEditor(m_arrExpresssionStrings.back());
    } else {
        m_arrExpresssionStrings[0] = "";
        editor_.clear();
        m_nFocusedID = 0;
    }
    m_arrResultStrings.clear();
    delegate_.hideResults();
    delegate_.rowsChanged();
}

void EquationSolverInput::selectRow(int row) {
    if (m_bShowResult && row >= static_cast<int>(std::max<size_t>(m_arrExpresssionStrings.size(), 1))) return;
    m_nFocusedID = row;
    editor_.clear();
    if (row >= 0 && row < static_cast<int>(m_arrExpresssionStrings.size()))
        putInEditor(m_arrExpresssionStrings[static_cast<size_t>(row)]);
    delegate_.rowsChanged();
}

void EquationSolverInput::editorTapped() {
    if (!m_bShowResult) return;
    hideResults();
    editor_.clear();
    if (!m_arrExpresssionStrings.empty()) {
        m_nFocusedID = static_cast<int>(m_arrExpresssionStrings.size()) - 1;
        putInEditor(m_arrExpresssionStrings.back());
    }
    delegate_.rowsChanged();
}

void EquationSolverInput::typedLetters(const std::string& letters) {
    // The line takes no exponent: said, rather than the "e" dropped and
    // 1e-3 read as 1-3.
    delegate_.refuseKey(letters.find_first_of("eE") != std::string::npos ? "kEquationSolver_NoExponent"
                                                                          : "kEquationSolver_NoLetters");
}

void EquationSolverInput::paste(const std::string& pasted) {
    // A number with an exponent (as the other pages copy a large or small
    // value) goes in written out, when it fits a coefficient; otherwise the
    // paste is refused with a word.
    std::string text;
    for (const std::string& word : equation::SplitTokens(pasted)) {
        std::string out = word;
        if (word.find_first_of("eE") != std::string::npos) {
            out = equation::WrittenOut(word, separator());
            if (out.empty()) {
                delegate_.showHelp("kEquationSolver_NoExponent");
                return;
            }
            if (out.size() > equation::kMaxCoefficientLength) {
                delegate_.showHelp("kEquationSolver_CoefficientTooLong");
                return;
            }
        }
        if (!text.empty()) text += ' ';
        text += out;
    }
    if (text.empty()) return;
    editor_.insertText(text);
    std::string stored = editorText();
    if (m_nEquationType == kPolynomial) {
        m_sEquation = stored;
        showEquation();
        return;
    }
    if (m_arrExpresssionStrings.empty()) {
        m_arrExpresssionStrings.push_back(" ");
        m_nFocusedID = 0;
        delegate_.rowsChanged();
    }
    storeRow(stored);
}

void EquationSolverInput::updateSettingChanges(int previousMode) {
    if (previousMode == outputMode_) return;
    std::string shown = editor_.text();
    if (separator() == ',')
        std::replace(shown.begin(), shown.end(), '.', ',');
    else
        std::replace(shown.begin(), shown.end(), ',', '.');
    editor_.clear();
    if (!shown.empty()) editor_.insertText(shown);
    showEquation();
    for (size_t i = 0; i < m_arrExpresssionStrings.size(); ++i) delegate_.rowChanged(static_cast<int>(i));
    delegate_.rowsChanged();
}

std::string EquationSolverInput::equationLatex(const std::vector<std::string>& lines, bool breakRoots) {
    return model_.EquationLatex(m_sEquation, lines, outputMode_, breakRoots);
}

std::string EquationSolverInput::rowLatex(int row) {
    if (row < 0 || row >= static_cast<int>(m_arrExpresssionStrings.size())) return model_.RowLatex("", outputMode_);
    return model_.RowLatex(m_arrExpresssionStrings[static_cast<size_t>(row)], outputMode_);
}

void EquationSolverInput::showEquation(const std::vector<std::string>& lines) {
    polynomialLines_ = lines;
    if (m_sEquation.empty()) delegate_.setGraph("");
    delegate_.showEquation(equationLatex(lines), equationLatex(lines, true));
}

std::vector<std::string> EquationSolverInput::shownRoots() const {
    const bool system = m_nEquationType == kSystem;
    if (system && !m_bShowResult) return {};
    // Each root's line ("X_1=\\frac{1}{2}=0.5") ends in its decimal, a
    // root off the real axis in the text the calculator pages read
    // ("((-1)+(-2)*i)"), shown as on paper ("-1-2i"); any other line is a
    // failure, which has no value to give.
    std::vector<std::string> roots;
    for (const std::string& line : system ? m_arrResultStrings : polynomialLines_) {
        if (line.rfind('X', 0) != 0) return {};
        const std::string value = line.substr(line.rfind('=') + 1);
        const auto complex = equation::ReadComplexRootText(value);
        roots.push_back(complex ? equation::ComplexRootOnPaper(*complex) : value);
    }
    return roots;
}

EquationSolverInfo loadInfo(const std::string& path) {
    EquationSolverInfo info;
    std::int32_t fields[2] = {0, 0};
    // Two fields: the focused row and the equation type, 0 or 1. Anything
    // else is damage, kept aside by the read.
    const auto file = foundation::readUserFile(path, [&](std::span<const std::uint8_t> bytes) {
        if (bytes.size() != sizeof fields) return false;
        std::memcpy(fields, bytes.data(), sizeof fields);
        return fields[0] >= 0 && (fields[1] == 0 || fields[1] == 1);
    });
    if (file.status != foundation::UserFileStatus::Read) return info;
    info.focusedRow = fields[0];
    info.equationType = fields[1] == 1 ? 1 : 0;
    return info;
}

bool saveInfo(const std::string& path, const EquationSolverInfo& info) {
    std::int32_t fields[2] = {info.focusedRow, info.equationType};
    std::vector<std::uint8_t> bytes(sizeof fields);
    std::memcpy(bytes.data(), fields, sizeof fields);
    return foundation::writeUserFile(path, bytes);
}
