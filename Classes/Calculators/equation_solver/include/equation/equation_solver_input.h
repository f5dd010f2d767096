// The equation solver page without its views: the equation type, the
// polynomial text, the rows of a system, the focused row and the results,
// and what each key, tap and button does to them. The page gives it the
// editor (through EquationEditor) and shows what it reports (through
// EquationSolverInputDelegate).
//
// Texts are stored with "." as the decimal point; the editor shows "," in
// output modes 0 and 2.
#pragma once

#include <string>
#include <vector>

#include "equation/equation_solver_model.h"

// The one-line editor the page types into.
class EquationEditor {
public:
    virtual ~EquationEditor() = default;
    // The display text (decimal separator of the output mode).
    virtual std::string text() const = 0;
    virtual void sendKey(int keyCode) = 0;
    // Takes out the character the last key put in.
    virtual void undoLastKey() = 0;
    virtual void clear() = 0;
    // Inserts display text at the caret, "/" and "-" as they are.
    virtual void insertText(const std::string& text) = 0;
};

class EquationSolverInputDelegate {
public:
    virtual ~EquationSolverInputDelegate() = default;
    // The help line's language key (module "EquationSolver").
    virtual void showHelp(const char* key) { (void)key; }
    // A key the line does not take: its reason (a language key of the
    // module) is said, and the keys typed after it are held back until the
    // user takes it back, so that they are not read as another number.
    virtual void refuseKey(const char* key) { showHelp(key); }
    // A key taken that changes nothing (a "+" before a coefficient): said
    // until the next key, holding nothing back.
    virtual void noteKey(const char* key) { showHelp(key); }
    // The polynomial picture: the equation and the lines under it, and the
    // same with each root off the real axis on two lines, for a page too
    // narrow for the first (the same text when no root is off the axis).
    virtual void showEquation(const std::string& latex, const std::string& narrower) { (void)latex, (void)narrower; }
    // The rows' pictures: one row changed, or the whole list.
    virtual void rowChanged(int row) { (void)row; }
    virtual void rowsChanged() {}
    // The system's results appear, or go.
    virtual void showResults(const std::vector<std::string>& latexLines) { (void)latexLines; }
    virtual void hideResults() {}
    // The views of a type (0 polynomial, 1 system).
    virtual void showInterface(int type) { (void)type; }
    // The polynomial as a function of x for the graph ("" clears it).
    virtual void setGraph(const std::string& functionText) { (void)functionText; }
    // The row count does not match the unknowns.
    virtual void showRowCountAlert() {}
    virtual void pressMenu() {}
};

class EquationSolverInput {
public:
    enum Type { kPolynomial = 0, kSystem = 1 };

    EquationSolverInput(EquationEditor& editor, EquationSolverInputDelegate& delegate);

    EquationSolverModel& model() { return model_; }
    void setOutputMode(int mode) { outputMode_ = mode; }
    int outputMode() const { return outputMode_; }

    // ---- state ----
    int equationType() const { return m_nEquationType; }
    void setEquationType(int type) { m_nEquationType = type == kSystem ? kSystem : kPolynomial; }
    const std::string& equation() const { return m_sEquation; }
    const std::vector<std::string>& rows() const { return m_arrExpresssionStrings; }
    int focusedRow() const { return m_nFocusedID; }
    bool showsResults() const { return m_bShowResult; }
    const std::vector<std::string>& results() const { return m_arrResultStrings; }
    // The roots the pictures show now, in order, as the page shows them (a
    // real root's decimal, a root off the real axis as on paper, "-1-2i"),
    // a point for the decimal mark; none while no roots show (the equation
    // being typed, a line that says it cannot be solved).
    std::vector<std::string> shownRoots() const;

    // The polynomial and the system's rows as the last run left them; the
    // focus is clamped to the rows.
    void restore(const std::string& equation, const std::vector<std::string>& rows, int focusedRow);

    // ---- what the user does ----
    void didPressKey(int keyCode);
    // Whether a typed key's code means something on the line: digits, the
    // point, the signs, the fraction bar, "=" (the other signs are refused).
    static bool takesTypedCode(int keyCode);
    void onCalc();
    void onSelEquation();
    void changeInterfaceToMode(int type);
    void onAddExpression();
    void onDelete(int row);
    void selectRow(int row);
    void editorTapped();
    void paste(const std::string& text);
    // Letters typed on the desktop keyboard: refused, an "e" with the word
    // that coefficients have no exponent.
    void typedLetters(const std::string& letters);
    // The output mode changed from `previous` to the current one.
    void updateSettingChanges(int previousMode);

    // ---- texts for the pictures ----
    std::string equationLatex(const std::vector<std::string>& lines, bool breakRoots = false);
    std::string rowLatex(int row);
    void showEquation(const std::vector<std::string>& lines = {});

    // Display form of a stored text and back.
    std::string toDisplay(const std::string& stored) const;
    std::string fromDisplay(const std::string& shown) const;

private:
    char separator() const;
    std::string editorText() const { return fromDisplay(editor_.text()); }
    void putInEditor(const std::string& stored);
    void hideResults();
    void storeRow(const std::string& text);
    void calculatePolynomial();
    void calculateSystem();

    EquationEditor& editor_;
    EquationSolverInputDelegate& delegate_;
    EquationSolverModel model_;
    int outputMode_ = 1;

    int m_nEquationType = kPolynomial;
    std::string m_sEquation;
    std::vector<std::string> m_arrExpresssionStrings;
    std::vector<std::string> m_arrResultStrings;
    // The lines under the polynomial's picture, as last shown.
    std::vector<std::string> polynomialLines_;
    bool m_bShowResult = false;
    int m_nFocusedID = 0;
};

// The page's small file: the focused row and the equation type, 4 bytes each.
inline constexpr const char* kEquationSolverInfoFile = "EquationSolverInfo.inf";
struct EquationSolverInfo {
    int focusedRow = 0;
    int equationType = 0;
};
// Missing, short or unreadable: type 0, focus 0.
EquationSolverInfo loadInfo(const std::string& path);
bool saveInfo(const std::string& path, const EquationSolverInfo& info);
