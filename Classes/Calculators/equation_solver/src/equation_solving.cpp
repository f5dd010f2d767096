// Solving: polynomials up to degree 4 and square linear systems, through the
// model's own engine.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/zorvex_core.h"
#include "equation/equation_solver_model.h"
#include "equation/equation_tokens.h"

using equation::CompleteTrailingPoints;
using equation::SplitTokens;
using equation::TrimmedDecimal;

namespace {

constexpr const char* kPolynomialDecimals = "%.12lf";
constexpr const char* kSystemDecimals = "%.6lf";
constexpr int kLargestDenominator = 1000000000;

// An engine text the caller frees with free().
struct EngineText {
    char* text = nullptr;
    ~EngineText() { std::free(text); }
    bool hasText() const { return text != nullptr && text[0] != '\0'; }
};

struct Root {
    double value;
    std::string exact;  // LaTeX of the exact form, or empty
};

}  // namespace

EquationSolverModel::EquationSolverModel() : core_(std::make_unique<ZorvexCore>()) {}
EquationSolverModel::~EquationSolverModel() = default;

bool EquationSolverModel::EvaluateToken(const std::string& token, double* value) {
    core_->ClearError();
    double v = core_->EvaluateAt(0, token.c_str());
    if (core_->GetError() != 0) return false;
    *value = v;
    return true;
}

bool EquationSolverModel::Compare(const std::string& token, double value) {
    double v = 0;
    return !token.empty() && EvaluateToken(token, &v) && v == value;
}

int EquationSolverModel::getEquationDegree(const std::string& text, std::string& out) {
    std::vector<std::string> tokens = SplitTokens(text);
    size_t zeros = 0;
    while (zeros < tokens.size() && Compare(tokens[zeros], 0)) ++zeros;
    out = equation::JoinTokens(std::vector<std::string>(tokens.begin() + static_cast<long>(zeros), tokens.end()));
    return static_cast<int>(tokens.size() - zeros) - 1;
}

PolynomialSolution EquationSolverModel::SolvePolynomial(const std::string& text) {
    PolynomialSolution out;
    std::string typed = CompleteTrailingPoints(text);
    out.graphText = MakePolynomialGraphText(typed);
    // Every coefficient must be complete and evaluate: a coefficient such as
    // 1/0 must not count as zero and lower the degree.
    bool valid = equation::FinalValidateParameters(typed, false);
    double ignored = 0;
    for (const std::string& token : SplitTokens(typed))
        if (valid && !EvaluateToken(token, &ignored)) valid = false;
    if (!valid) {
        out.equation = kInvalidInputLine;
        return out;
    }
    out.equation = typed;

    std::string coefficients;
    int degree = getEquationDegree(typed, coefficients);
    std::vector<Root> roots;
    bool solved = true;
    if (degree == 0) {
        // Zero coefficients before a constant c leave c = 0, which holds for
        // no X. A single coefficient c alone is read as c X = 0.
        if (SplitTokens(typed).size() > 1) {
            out.lines.push_back(kCannotSolveLine);
            return out;
        }
        coefficients += " 0";
        degree = 1;
    }
    if (degree == 1) {
        int count = 0;
        EngineText exact{core_->GetExactText(coefficients.c_str(), 0, &count)};
        std::vector<std::string> tokens = SplitTokens(coefficients);
        double a = 0;
        double b = 0;
        if (exact.hasText()) {
            core_->ClearError();
            roots.push_back({core_->EvaluateAt(0, exact.text), ExactRootLatex(exact.text)});
        } else if (tokens.size() == 2 && EvaluateToken(tokens[0], &a) && EvaluateToken(tokens[1], &b) && a != 0) {
            roots.push_back({-b / a, ""});
        } else {
            solved = false;
        }
        if (solved) {
            const Root& r = roots.front();
            std::string line = "X=";
            if (!r.exact.empty()) line += r.exact + "=";
            out.lines.push_back(line + TrimmedDecimal(r.value, kPolynomialDecimals));
            out.roots.push_back(r.value);
        } else {
            out.lines.push_back(kCannotSolveLine);
        }
        return out;
    }
    if (degree == 2) {
        SolveQuadraticInto(coefficients, out);
        return out;
    }
    if (degree == 3 || degree == 4) {
        char texts[4][256] = {};
        int mask = degree == 3 ? core_->SolveCubic(coefficients.c_str(), texts[0], texts[1], texts[2])
                               : core_->SolveQuartic(coefficients.c_str(), texts[0], texts[1], texts[2], texts[3]);
        for (int i = 0; i < degree; ++i)
            if (mask & (1 << i)) roots.push_back({std::strtod(texts[i], nullptr), ""});
        if (roots.empty()) {
            out.lines.push_back(kCannotSolveLine);
            return out;
        }
        std::stable_sort(roots.begin(), roots.end(), [](const Root& l, const Root& r) { return l.value < r.value; });
        int k = 1;
        for (const Root& r : roots) {
            out.lines.push_back("X_" + std::to_string(k++) + "=" + TrimmedDecimal(r.value, "%.10lf"));
            out.roots.push_back(r.value);
        }
        return out;
    }
    out.lines.push_back(kAllZeroLine);
    return out;
}

void EquationSolverModel::SolveQuadraticInto(const std::string& coefficients, PolynomialSolution& out) {
    std::vector<Root> roots;
    for (int i = 0; i < 2; ++i) {
        int count = 0;
        EngineText exact{core_->GetExactText(coefficients.c_str(), i, &count)};
        if (i == 0 && count == 2) {
            // The engine found the leading coefficient to be zero: one root.
            if (!exact.hasText()) {
                out.lines.push_back(kCannotSolveLine);
                return;
            }
            core_->ClearError();
            double value = core_->EvaluateAt(0, exact.text);
            out.lines.push_back("X=" + ExactRootLatex(exact.text) + "=" + TrimmedDecimal(value, kPolynomialDecimals));
            out.roots.push_back(value);
            return;
        }
        if (exact.hasText()) {
            core_->ClearError();
            roots.push_back({core_->EvaluateAt(0, exact.text), ExactRootLatex(exact.text)});
            continue;
        }
        double r1 = 0;
        double r2 = 0;
        core_->ClearError();
        if (core_->SolveQuadratic(coefficients.c_str(), &r1, &r2) != 1) {
            out.lines.assign(1, kCannotSolveLine);
            out.roots.clear();
            return;
        }
        roots.push_back({i == 0 ? r1 : r2, ""});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Root& l, const Root& r) { return l.value < r.value; });
    int k = 1;
    for (const Root& r : roots) {
        std::string line = "X_" + std::to_string(k++) + "=";
        if (!r.exact.empty()) line += r.exact + "=";
        out.lines.push_back(line + TrimmedDecimal(r.value, kPolynomialDecimals));
        out.roots.push_back(r.value);
    }
}

SystemSolution EquationSolverModel::SolveSystem(const std::vector<std::string>& rows) {
    SystemSolution out;
    std::vector<std::vector<std::string>> split;
    size_t longest = 0;
    for (const std::string& row : rows) {
        split.push_back(SplitTokens(CompleteTrailingPoints(row)));
        longest = std::max(longest, split.back().size());
    }
    // Short rows get zero coefficients before their right-hand side; a row
    // of one token is its right-hand side alone, an empty row all zeros.
    for (std::vector<std::string>& tokens : split) {
        if (tokens.size() == 1) continue;
        while (tokens.size() < longest) tokens.insert(tokens.end() - (tokens.empty() ? 0 : 1), "0");
    }
    for (const std::vector<std::string>& tokens : split) out.rows.push_back(equation::JoinTokens(tokens));
    size_t m = rows.size();
    if (longest < 2 || m != longest - 1) {
        out.outcome = SystemSolution::Outcome::NotSquare;
        return out;
    }
    size_t n = longest - 1;

    REG a{};
    REG b{};
    REG c{};
    a.nType = 1;
    a.nsVal.m = static_cast<std::uint16_t>(m);
    a.nsVal.n = static_cast<std::uint16_t>(n);
    a.nsVal.pData = static_cast<double*>(std::calloc(m * n, sizeof(double)));
    b.nType = 1;
    b.nsVal.m = static_cast<std::uint16_t>(m);
    b.nsVal.n = 1;
    b.nsVal.pData = static_cast<double*>(std::calloc(m, sizeof(double)));
    auto release = [&] {
        ZorvexCore::FreeRegister(&a);
        ZorvexCore::FreeRegister(&b);
        ZorvexCore::FreeRegister(&c);
    };

    // Every row must be complete and every coefficient must evaluate: a
    // failing one must not be solved with whatever value it left behind.
    for (size_t i = 0; i < m; ++i) {
        const std::vector<std::string>& tokens = split[i];
        bool valid = tokens.empty() || equation::FinalValidateParameters(equation::JoinTokens(tokens), true);
        std::vector<double> values;
        for (const std::string& token : tokens) {
            double v = 0;
            if (valid && !EvaluateToken(token, &v)) valid = false;
            values.push_back(v);
        }
        if (!valid) {
            out.lines.push_back("\\rightarrow\\text{Row " + std::to_string(i + 1) + ": Invalid Parameters!}");
            release();
            return out;
        }
        if (values.empty()) continue;  // an empty row is all zeros
        b.nsVal.pData[i] = values.back();
        for (size_t j = 0; j + 1 < values.size(); ++j) a.nsVal.pData[i * n + j] = values[j];
    }

    core_->ClearError();
    bool solved = core_->InvertMatrix(&a) != 0;
    if (solved) {
        core_->MultiplyMatrices(&a, &b, &c);
        solved = core_->GetError() == 0 && c.nType == 1 && c.nsVal.pData != nullptr && c.nsVal.m == m;
    }
    if (!solved) {
        core_->ClearError();
        out.lines.push_back(kCannotSolveLine);
        release();
        return out;
    }
    for (size_t k = 0; k < m; ++k) {
        double v = c.nsVal.pData[k];
        EngineText fraction{CFraction(v).NewString(kLargestDenominator)};
        std::string f = fraction.text != nullptr ? fraction.text : "";
        equation::processFraction(f);
        std::string latex = ToLatex(f);
        equation::ReplaceAll(latex, "(", "");
        equation::ReplaceAll(latex, ")", "");
        std::string decimal = TrimmedDecimal(v, kSystemDecimals);
        if (latex == "-0") latex = "0";
        // Indices from 10 on go in braces, or only their first digit is
        // set as the subscript ("X_10" would read X₁0).
        const std::string index = k + 1 <= 9 ? std::to_string(k + 1) : "{" + std::to_string(k + 1) + "}";
        out.lines.push_back("X_" + index + "=" + latex + "=" + decimal);
        out.values.push_back(v);
    }
    out.outcome = SystemSolution::Outcome::Solved;
    release();
    return out;
}
