// The texts of the equation solver: the polynomial and the system rows as
// equations, and the LaTeX of the equation, row and result pictures.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/zorvex_core.h"
#include "equation/complex_roots.h"
#include "equation/equation_solver_model.h"
#include "equation/equation_tokens.h"

using equation::ReplaceAll;

namespace {

constexpr size_t kLongestText = 4096;

bool ContainsTextCommand(const std::string& text, bool ignoreCase) {
    if (!ignoreCase) return text.find("\\text{") != std::string::npos;
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("\\text{") != std::string::npos;
}

void RemoveBlanks(std::string& text) { text.erase(std::remove(text.begin(), text.end(), ' '), text.end()); }

void RemoveParentheses(std::string& text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '(' || c == ')'; }), text.end());
}

// The comma goes in braces: bare, LaTeX sets it as punctuation with a space
// after it, so 0,5 would read "0, 5".
void ShowDecimalComma(std::string& text, int outputMode) {
    if (outputMode == 0 || outputMode == 2) ReplaceAll(text, ".", "{,}");
}

// A result line as the picture draws it: a root off the real axis as on
// paper ("X_1=-1-2i"), its imaginary part on a line of its own when broken;
// a root written exactly and as a decimal ("X_1=\frac{1}{2}=0.5"), its
// decimal on a line of its own when broken.
std::string DrawnLine(const std::string& line, bool broken) {
    const size_t equals = line.find('=');
    if (line.rfind('X', 0) != 0 || equals == std::string::npos) return line;
    const auto root = equation::ReadComplexRootText(line.substr(equals + 1));
    if (root) return line.substr(0, equals + 1) + equation::ComplexRootLatex(*root, broken);
    const size_t decimal = line.rfind('=');
    if (!broken || decimal == equals) return line;
    return line.substr(0, decimal) + equation::kRootBreak + line.substr(decimal);
}

}  // namespace

std::string EquationSolverModel::ToLatex(const std::string& text) {
    std::vector<char> buffer(ZorvexCore::kLatexTextSize, '\0');
    std::strncpy(buffer.data(), text.c_str(), buffer.size() - 1);
    core_->ExpressionToLatex(buffer.data());
    core_->SpecialFunctionToLatex(buffer.data());
    return buffer.data();
}

std::string EquationSolverModel::ExactRootLatex(const char* exact) {
    std::string text = exact;
    equation::processFraction(text);
    // "sqrt" in any case becomes the LaTeX command.
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (lower.compare(i, 4, "sqrt") == 0) {
            out += "\\sqrt";
            i += 4;
        } else {
            out += text[i++];
        }
    }
    // A factor before a root is written beside it, as on paper: 2*sqrt(2)
    // reads 2√2, not with a multiplication star.
    ReplaceAll(out, "*\\sqrt", "\\sqrt");
    std::string latex = ToLatex(out);
    std::replace(latex.begin(), latex.end(), '(', '{');
    std::replace(latex.begin(), latex.end(), ')', '}');
    return latex;
}

namespace {

// A coefficient as the LaTeX writer is to read it. A denominator typed with
// its sign ("1/-2") goes in parentheses: bare, the sign ends the fraction
// bar's operand, leaving an empty denominator and the rest as a term of its
// own (and the power over both).
std::string Coefficient(const std::string& typed) {
    const size_t bar = typed.find('/');
    if (bar == std::string::npos || bar + 1 >= typed.size()) return typed;
    if (typed[bar + 1] != '-' && typed[bar + 1] != '+') return typed;
    return typed.substr(0, bar + 1) + "(" + typed.substr(bar + 1) + ")";
}

// One term of an equation: "X^p", "+X^p", "-X^p", "(c)X^p" or "+(c)X^p".
std::string Term(bool first, bool one, bool minusOne, const std::string& coefficient, const std::string& variable) {
    if (one) return (first ? "" : "+") + variable;
    if (minusOne) return "-" + variable;
    return (first ? "(" : "+(") + Coefficient(coefficient) + ")" + variable;
}

}  // namespace

void EquationSolverModel::toEquationString(std::string& text) {
    std::vector<std::string> tokens = equation::SplitTokens(equation::CompleteTrailingPoints(text));
    if (tokens.empty()) return;
    size_t n = tokens.size();
    size_t terms = n == 1 ? 1 : n - 1;
    std::string out;
    for (size_t i = 0; i < terms; ++i) {
        const std::string& c = tokens[i];
        if (Compare(c, 0)) continue;  // zero terms are left out
        size_t power = n == 1 ? 1 : n - 1 - i;
        std::string variable = power > 1 ? "X^" + std::to_string(power) : "X";
        out += Term(out.empty(), Compare(c, 1), Compare(c, -1), c, variable);
    }
    if (n > 1 && !Compare(tokens[n - 1], 0)) out += (out.empty() ? "(" : "+(") + Coefficient(tokens[n - 1]) + ")";
    if (out.empty()) out = "0";
    out += " *=* 0";
    RemoveBlanks(out);
    ReplaceAll(out, "+(-", "-(");
    text = out;
}

void EquationSolverModel::toFunctionString(std::string& text) {
    std::vector<std::string> tokens = equation::SplitTokens(equation::CompleteTrailingPoints(text));
    if (tokens.empty()) return;
    // A row of one number is its right-hand side alone, as it is solved:
    // drawn "0 = 5", never as a coefficient with an unknown side.
    size_t n = tokens.size();
    size_t coefficients = n - 1;
    std::string out;
    for (size_t k = 1; k <= coefficients; ++k) {
        const std::string& c = tokens[k - 1];
        if (Compare(c, 0)) continue;
        std::string variable = k <= 9 ? "X_" + std::to_string(k) : "X_{" + std::to_string(k) + "}";
        out += Term(out.empty(), Compare(c, 1), Compare(c, -1), c, variable);
    }
    if (out.empty()) out = "0";
    out += " = (" + Coefficient(tokens[n - 1]) + ")";
    RemoveBlanks(out);
    ReplaceAll(out, "+(-", "-(");
    text = out;
}

std::string EquationSolverModel::EquationLatex(const std::string& equation, const std::vector<std::string>& lines,
                                               int outputMode, bool breakRoots) {
    std::string q = equation;
    if (q.empty())
        q = kEmptyEquationPattern;
    else if (q.size() < kLongestText && !ContainsTextCommand(q, true))
        toEquationString(q);
    else if (q.size() >= kLongestText)
        q = "\\text{Overlength!}";
    std::string latex = ToLatex(q);
    RemoveParentheses(latex);
    ReplaceAll(latex, "*=*", "=");
    for (const std::string& line : lines) latex += "\\\\" + DrawnLine(line, breakRoots);
    ShowDecimalComma(latex, outputMode);
    return latex;
}

std::string EquationSolverModel::RowLatex(const std::string& row, int outputMode) {
    std::string text = row;
    toFunctionString(text);
    if (equation::SplitTokens(text).empty())
        text = "\\text{Empty}";
    else if (text.size() >= kLongestText)
        text = "\\text{Overlength}";
    std::string latex = ToLatex(text);
    RemoveParentheses(latex);
    ShowDecimalComma(latex, outputMode);
    return latex;
}

std::string EquationSolverModel::ResultLatex(const std::string& line, int outputMode) {
    std::string text = line;
    if (text.empty())
        text = "\\text{Empty}";
    else if (text.size() >= kLongestText)
        text = "\\text{Overlength}";
    std::string latex = ContainsTextCommand(text, false) ? text : ToLatex(text);
    RemoveParentheses(latex);
    ShowDecimalComma(latex, outputMode);
    return latex;
}

std::string EquationSolverModel::MakePolynomialGraphText(const std::string& text) {
    std::vector<std::string> t = equation::SplitTokens(equation::EngineCoefficients(text));
    switch (t.size()) {
        case 1: return t[0] + "*x";
        case 2: return t[0] + "*x + (" + t[1] + ")";
        case 3: return t[0] + "*x^2 + (" + t[1] + ")*x + (" + t[2] + ")";
        case 4: return t[0] + "*x^3 + (" + t[1] + ")*x^2 + (" + t[2] + ")*x + (" + t[3] + ")";
        case 5:
            return t[0] + "*x^4 + (" + t[1] + ")*x^3 + (" + t[2] + ")*x^2 + (" + t[3] + ")*x + (" + t[4] + ")";
        default: return "";
    }
}
