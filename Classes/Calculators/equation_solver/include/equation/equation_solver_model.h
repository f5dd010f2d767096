// What the equation solver computes, without its views: polynomials up to
// degree 4 (exact roots for degrees 1 and 2, decimals for all) and square
// linear systems of any size, and the LaTeX texts of the equation, the rows
// and the results. It owns one engine for all of it.
//
//   EquationSolverModel model;
//   PolynomialSolution s = model.SolvePolynomial("2 -3 1");
//   std::string latex = model.EquationLatex(s.equation, s.lines, 1);
#pragma once

#include <memory>
#include <string>
#include <vector>

class ZorvexCore;

// The lines that stand for failures, in LaTeX.
inline constexpr const char* kInvalidInputLine = "\\rightarrow\\text{Invalid Parameters!}";
inline constexpr const char* kAllZeroLine = "\\rightarrow\\text{Invalid parameters!}";
inline constexpr const char* kCannotSolveLine = "\\rightarrow\\text{Cannot be solved!}";
// After "Row k" in the line of a system row whose coefficients are all zero.
inline constexpr const char* kNoUnknownPhrase = "has no unknown!";
// Shown when the equation is empty.
inline constexpr const char* kEmptyEquationPattern = "aX^4+bX^3+cX^2+dX+e=0";

struct PolynomialSolution {
    // The text the equation picture shows: the coefficients as solved (a
    // trailing point completed), or kInvalidInputLine when they do not pass.
    std::string equation;
    // Result lines under the equation: roots in ascending order, or one of
    // the failure lines.
    std::vector<std::string> lines;
    // The polynomial as a function of x for the graph ("" when none).
    std::string graphText;
    // The decimal values of the roots, in the order of the lines.
    std::vector<double> roots;
};

struct SystemSolution {
    enum class Outcome {
        Solved,        // lines hold one "X_k=fraction=decimal" per unknown
        Failed,        // lines hold one failure line (which row, when a row has no unknown)
        NotSquare,     // the row count does not match the unknowns: an alert
    };
    Outcome outcome = Outcome::Failed;
    std::vector<std::string> lines;
    std::vector<double> values;
    // The rows as solved: each trailing point completed.
    std::vector<std::string> rows;
};

class EquationSolverModel {
public:
    EquationSolverModel();
    ~EquationSolverModel();
    EquationSolverModel(const EquationSolverModel&) = delete;
    EquationSolverModel& operator=(const EquationSolverModel&) = delete;

    ZorvexCore* Core() const { return core_.get(); }

    // ---- solving ----
    PolynomialSolution SolvePolynomial(const std::string& text);
    SystemSolution SolveSystem(const std::vector<std::string>& rows);

    // ---- coefficient values ----
    // Whether a token evaluates, without an engine error, exactly to value.
    bool Compare(const std::string& token, double value);
    // The value of a token; false on an engine error.
    bool EvaluateToken(const std::string& token, double* value);
    // Leading zero coefficients stripped into `out`; the degree that is left
    // (-1 when every coefficient is zero).
    int getEquationDegree(const std::string& text, std::string& out);

    // ---- texts ----
    // The polynomial as an equation ("2 -3 1" -> "(2)X^2-(3)X+(1)=0", blanks
    // removed; the parentheses go once it is LaTeX). Zero terms are left out.
    void toEquationString(std::string& text);
    // A system row as an equation ("1 2 5" -> "X_1+(2)X_2=(5)"; a row of one
    // number is its right-hand side: "5" -> "0=(5)").
    void toFunctionString(std::string& text);
    // The equation picture's LaTeX: the polynomial (or its placeholder, or a
    // failure line) and the result lines under it, a root off the real axis
    // as on paper ("X_1=-1-2i"). With breakRoots each root of two parts
    // takes two lines, the second indented: a root off the real axis its
    // imaginary part, a root written exactly its decimal ("=-999.999999").
    // Output modes 0 and 2 show the decimal point as a comma.
    std::string EquationLatex(const std::string& equation, const std::vector<std::string>& lines, int outputMode,
                              bool breakRoots = false);
    // A row picture's LaTeX ("\text{Empty}" for an empty row).
    std::string RowLatex(const std::string& row, int outputMode);
    // A result line's LaTeX.
    std::string ResultLatex(const std::string& line, int outputMode);
    // The polynomial as a function of x ("" for no coefficient or more than five).
    static std::string MakePolynomialGraphText(const std::string& text);

private:
    std::string ExactRootLatex(const char* exact);
    std::string ToLatex(const std::string& text);
    void SolveQuadraticInto(const std::string& coefficients, PolynomialSolution& out);

    std::unique_ptr<ZorvexCore> core_;
};
