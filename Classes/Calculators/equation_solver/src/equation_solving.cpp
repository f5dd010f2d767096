// Solving: polynomials up to degree 4 and square linear systems, through the
// model's own engine.
#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/zorvex_core.h"
#include "equation/complex_roots.h"
#include "equation/equation_solver_model.h"
#include "equation/equation_tokens.h"
#include "equation/exact_linear_system.h"
#include "equation/exact_numbers.h"
#include "equation/real_roots.h"
#include "keyboard/led/engine_text.h"

using equation::CompleteTrailingPoints;
using equation::SplitTokens;
using equation::TrimmedDecimal;

namespace {

constexpr const char* kPolynomialDecimals = "%.12lf";
using equation::kLongestExactNumber;

struct Root {
    double value;
    std::string exact;  // LaTeX of the exact form, or empty
};

// ---- exact rationals: decimal coefficients are exact fractions ----

struct Integer {
    mpz_t v;
    Integer() { mpz_init(v); }
    ~Integer() { mpz_clear(v); }
    Integer(const Integer&) = delete;
    Integer& operator=(const Integer&) = delete;
    std::string text() const {
        std::string out(mpz_sizeinbase(v, 10) + 2, '\0');
        mpz_get_str(out.data(), 10, v);
        out.resize(std::strlen(out.c_str()));
        return out;
    }
    size_t digits() const { return mpz_sizeinbase(v, 10); }
};

struct Rational {
    mpq_t v;
    Rational() { mpq_init(v); }
    ~Rational() { mpq_clear(v); }
    Rational(const Rational&) = delete;
    Rational& operator=(const Rational&) = delete;
};

// A coefficient exactly, for the whole-number work below.
bool CoefficientValue(const std::string& token, mpq_t out) {
    mpq_class value;
    if (!equation::ExactCoefficient(token, &value)) return false;
    mpq_set(out, value.get_mpq_t());
    return true;
}

// A rational as the engine writes one: "3", "-1/3"; "" when too long to read.
std::string RationalText(const mpq_t value) { return equation::FractionText(mpq_class(value)); }

// (p + q·√m) / s with s > 0 and m > 1, as the engine writes it.
std::string SurdText(const Integer& p, const Integer& q, const Integer& s, const Integer& m) {
    for (const Integer* n : {&p, &q, &s, &m})
        if (n->digits() > kLongestExactNumber) return "";
    const std::string root = "sqrt(" + m.text() + ")";
    Integer absQ;
    mpz_abs(absQ.v, q.v);
    const bool oneQ = mpz_cmp_ui(absQ.v, 1) == 0;
    const bool oneS = mpz_cmp_ui(s.v, 1) == 0;
    const bool negativeQ = mpz_sgn(q.v) < 0;
    const std::string term = oneQ ? root : absQ.text() + "*" + root;
    std::string top;
    if (mpz_sgn(p.v) != 0)
        top = "(" + p.text() + (negativeQ ? "-" : "+") + term + ")";
    else
        top = std::string("(") + (negativeQ ? "-" : "") + term + ")";
    return oneS ? top : top + "/(" + s.text() + ")";
}

// The exact real roots of a·x² + b·x + c, lowest first, as engine texts
// (an empty text where a root is too long to read). False for complex
// roots or coefficients that are not exact numbers. Every form is exactly
// the root: the discriminant is worked out in whole numbers, never in
// doubles.
bool ExactQuadraticRoots(const std::vector<std::string>& tokens, std::string* low, std::string* high) {
    if (tokens.size() != 3) return false;
    Rational coefficient[3];
    for (int k = 0; k < 3; ++k)
        if (!CoefficientValue(tokens[static_cast<size_t>(k)], coefficient[k].v)) return false;
    if (mpq_sgn(coefficient[0].v) == 0) return false;
    // Whole numbers A, B, C with no common factor.
    Integer common, whole[3];
    mpz_set_ui(common.v, 1);
    for (auto& c : coefficient) mpz_lcm(common.v, common.v, mpq_denref(c.v));
    for (int k = 0; k < 3; ++k) {
        mpz_divexact(whole[k].v, common.v, mpq_denref(coefficient[k].v));
        mpz_mul(whole[k].v, whole[k].v, mpq_numref(coefficient[k].v));
    }
    Integer divisor;
    mpz_gcd(divisor.v, whole[0].v, whole[1].v);
    mpz_gcd(divisor.v, divisor.v, whole[2].v);
    for (auto& w : whole) mpz_divexact(w.v, w.v, divisor.v);
    // D = B² − 4AC.
    Integer d, fourAC;
    mpz_mul(d.v, whole[1].v, whole[1].v);
    mpz_mul(fourAC.v, whole[0].v, whole[2].v);
    mpz_mul_ui(fourAC.v, fourAC.v, 4);
    mpz_sub(d.v, d.v, fourAC.v);
    if (mpz_sgn(d.v) < 0) return false;
    Integer p, s;
    mpz_neg(p.v, whole[1].v);
    mpz_mul_ui(s.v, whole[0].v, 2);
    if (mpz_perfect_square_p(d.v)) {
        Integer r, top;
        mpz_sqrt(r.v, d.v);
        Rational roots[2];
        for (int k = 0; k < 2; ++k) {
            k == 0 ? mpz_sub(top.v, p.v, r.v) : mpz_add(top.v, p.v, r.v);
            mpq_set_num(roots[k].v, top.v);
            mpq_set_den(roots[k].v, s.v);
            // mpq wants a positive denominator.
            if (mpz_sgn(s.v) < 0) {
                mpz_neg(mpq_numref(roots[k].v), mpq_numref(roots[k].v));
                mpz_neg(mpq_denref(roots[k].v), mpq_denref(roots[k].v));
            }
            mpq_canonicalize(roots[k].v);
        }
        const bool ordered = mpq_cmp(roots[0].v, roots[1].v) <= 0;
        *low = RationalText(roots[ordered ? 0 : 1].v);
        *high = RationalText(roots[ordered ? 1 : 0].v);
        return true;
    }
    // D = k²·m: the square factors that small divisors find come out of the
    // root (what stays under it may keep a large one: still exact).
    Integer k, m, square;
    mpz_set_ui(k.v, 1);
    mpz_set(m.v, d.v);
    for (unsigned long f = 2; f <= 100000; ++f) {
        mpz_set_ui(square.v, f * f);
        if (mpz_cmp(square.v, m.v) > 0) break;
        while (mpz_divisible_p(m.v, square.v)) {
            mpz_divexact(m.v, m.v, square.v);
            mpz_mul_ui(k.v, k.v, f);
        }
    }
    if (mpz_sgn(s.v) < 0) {
        mpz_neg(s.v, s.v);
        mpz_neg(p.v, p.v);
    }
    Integer g;
    mpz_gcd(g.v, p.v, k.v);
    mpz_gcd(g.v, g.v, s.v);
    mpz_divexact(p.v, p.v, g.v);
    mpz_divexact(k.v, k.v, g.v);
    mpz_divexact(s.v, s.v, g.v);
    // With s > 0 the root with −k√m is the lower one.
    Integer minusK;
    mpz_neg(minusK.v, k.v);
    *low = SurdText(p, minusK, s, m);
    *high = SurdText(p, k, s, m);
    return true;
}

// Every coefficient's value (exact where typed in digits); false when one
// has none. *exact tells whether all of them are exact.
bool CoefficientValues(ZorvexCore& core, const std::vector<std::string>& tokens, std::vector<mpq_class>* values,
                       bool* exact) {
    values->clear();
    *exact = true;
    for (const std::string& token : tokens) {
        mpq_class value;
        if (!equation::CoefficientValue(core, equation::EngineCoefficients(token), token, &value)) return false;
        *exact = *exact && equation::ExactCoefficient(token, &value);
        values->push_back(value);
    }
    return true;
}

// A root's decimals: twelve places, fewer for a large root (a double holds
// fifteen digits, and digits past them would be noise), more for a small
// one so that its twelve leading digits show; never "-0" for a root that
// is not zero.
std::string RootDecimal(double value) {
    if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : TrimmedDecimal(value, kPolynomialDecimals);
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int places = magnitude >= 0 ? std::clamp(14 - magnitude, 0, 12) : std::min(11 - magnitude, 330);
    char format[16];
    std::snprintf(format, sizeof format, "%%.%dlf", places);
    return TrimmedDecimal(value, format);
}

// The same from the engine's 40-digit text of a root (" 6.5063...E2"), so
// that the digits shown are the root's own, not a double's: printing a
// double to fifteen digits rounds twice and can miss the last digit where
// the root lies near a half. The text's places follow RootDecimal's rule.
std::string RootDecimalText(const std::string& scientific, double value) {
    const size_t e = scientific.find('E');
    if (e == std::string::npos) return RootDecimal(value);
    std::string digits;
    for (size_t i = 0; i < e; ++i)
        if (scientific[i] >= '0' && scientific[i] <= '9') digits += scientific[i];
    const bool negative = scientific.find('-') < e;
    const long exponent = std::strtol(scientific.c_str() + e + 1, nullptr, 10);
    if (digits.empty() || digits.find_first_not_of('0') == std::string::npos) return "0";
    const long places = exponent >= 0 ? std::clamp(14L - exponent, 0L, 12L) : std::min(11L - exponent, 330L);
    // value·10^places = digits·10^(exponent - (n - 1) + places), rounded
    // half away from zero.
    Integer scaled, power;
    mpz_set_str(scaled.v, digits.c_str(), 10);
    const long shift = exponent - static_cast<long>(digits.size() - 1) + places;
    if (shift >= 0) {
        mpz_ui_pow_ui(power.v, 10, static_cast<unsigned long>(shift));
        mpz_mul(scaled.v, scaled.v, power.v);
    } else {
        mpz_ui_pow_ui(power.v, 10, static_cast<unsigned long>(-shift));
        Integer remainder;
        mpz_tdiv_qr(scaled.v, remainder.v, scaled.v, power.v);
        mpz_mul_ui(remainder.v, remainder.v, 2);
        if (mpz_cmp(remainder.v, power.v) >= 0) mpz_add_ui(scaled.v, scaled.v, 1);
    }
    std::string text = scaled.text();
    if (places > 0) {
        if (text.size() <= static_cast<size_t>(places)) text.insert(0, static_cast<size_t>(places) + 1 - text.size(), '0');
        text.insert(text.size() - static_cast<size_t>(places), ".");
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "0") return text;
    return negative ? "-" + text : text;
}

}  // namespace

namespace equation {

std::string EngineCoefficients(const std::string& text) {
    std::vector<std::string> tokens = SplitTokens(text);
    // Each coefficient is read as every line is read (a pasted 2^-2 or 5. as
    // on the calculators); a fraction's parts go in parentheses: the engine
    // reads "-1/-2" only as (-1)/(-2).
    for (std::string& token : tokens) {
        const size_t slash = token.find('/');
        token = slash == std::string::npos ? ConvertExpressionToEngineText(token)
                                           : "(" + ConvertExpressionToEngineText(token.substr(0, slash)) + ")/(" +
                                                 ConvertExpressionToEngineText(token.substr(slash + 1)) + ")";
    }
    return JoinTokens(tokens);
}

}  // namespace equation

EquationSolverModel::EquationSolverModel() : core_(std::make_unique<ZorvexCore>()) {}
EquationSolverModel::~EquationSolverModel() = default;

bool EquationSolverModel::EvaluateToken(const std::string& token, double* value) {
    core_->ClearError();
    double v = core_->EvaluateAt(0, equation::EngineCoefficients(token).c_str());
    if (core_->GetError() != 0) return false;
    *value = v;
    return true;
}

bool EquationSolverModel::Compare(const std::string& token, double value) {
    // Exactly as typed: 1.0000000000000001 is no 1, though its double is.
    mpq_class exact;
    if (equation::ExactCoefficient(token, &exact)) return exact == mpq_class(value);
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
        std::vector<mpq_class> values;
        bool exact = false;
        if (!CoefficientValues(*core_, SplitTokens(coefficients), &values, &exact) || values.size() != 2 ||
            values[0] == 0) {
            out.lines.push_back(kCannotSolveLine);
            return out;
        }
        const mpq_class root = -values[1] / values[0];
        // A fraction only where it is the root itself.
        const std::string fraction = exact ? equation::FractionText(root) : "";
        std::string line = "X=";
        if (!fraction.empty()) line += ExactRootLatex(fraction.c_str()) + "=";
        out.lines.push_back(line + equation::ShownDecimal(root));
        out.roots.push_back(equation::ShownValue(root).get_d());
        return out;
    }
    if (degree == 2) {
        SolveQuadraticInto(coefficients, out);
        return out;
    }
    if (degree >= 3) {
        // Every root, each to the digits shown, from the exact
        // coefficients: closed formulas in floating point lose roots that lie
        // far apart or near zero, and the digits of the ones they keep.
        std::vector<mpq_class> values;
        bool exact = false;
        std::vector<equation::ShownRoot> roots;
        std::vector<equation::ShownComplexRoot> complexRoots;
        if (CoefficientValues(*core_, SplitTokens(coefficients), &values, &exact)) {
            roots = equation::RealRoots(values);
            complexRoots = equation::NonRealRoots(values);
        }
        if (roots.empty() && complexRoots.empty()) {
            out.lines.push_back(kCannotSolveLine);
            return out;
        }
        int k = 1;
        for (const equation::ShownRoot& root : roots) {
            out.lines.push_back("X_" + std::to_string(k++) + "=" + root.decimal);
            out.roots.push_back(root.value);
        }
        // Then the roots off the real axis, which the graph does not mark.
        for (const equation::ShownComplexRoot& root : complexRoots)
            out.lines.push_back("X_" + std::to_string(k++) + "=" + equation::ComplexRootText(root));
        return out;
    }
    out.lines.push_back(kAllZeroLine);
    return out;
}

void EquationSolverModel::SolveQuadraticInto(const std::string& coefficients, PolynomialSolution& out) {
    // The decimals are the engine's, worked in its extended precision; the
    // exact forms are worked in whole numbers, so each equals its root.
    double r1 = 0;
    double r2 = 0;
    std::string text1;
    std::string text2;
    core_->ClearError();
    if (core_->SolveQuadratic(equation::EngineCoefficients(coefficients).c_str(), &r1, &r2, &text1, &text2) != 1) {
        // No real root: the complex pair, as degrees 3 and 4 show theirs
        // (x^2 + 2x + 5 has -1 - 2i and -1 + 2i, not no roots at all).
        out.lines.clear();
        out.roots.clear();
        std::vector<mpq_class> values;
        bool exact = false;
        if (CoefficientValues(*core_, SplitTokens(coefficients), &values, &exact)) {
            int k = 1;
            for (const equation::ShownComplexRoot& root : equation::NonRealRoots(values))
                out.lines.push_back("X_" + std::to_string(k++) + "=" + equation::ComplexRootText(root));
        }
        if (out.lines.empty()) out.lines.push_back(kCannotSolveLine);
        return;
    }
    std::string low;
    std::string high;
    if (!ExactQuadraticRoots(SplitTokens(coefficients), &low, &high)) low = high = "";
    if (r2 < r1) {
        std::swap(r1, r2);
        std::swap(text1, text2);
    }
    const Root roots[2] = {{r1, low}, {r2, high}};
    const std::string* texts[2] = {&text1, &text2};
    int k = 1;
    for (const Root& r : roots) {
        std::string line = "X_" + std::to_string(k) + "=";
        if (!r.exact.empty()) line += ExactRootLatex(r.exact.c_str()) + "=";
        out.lines.push_back(line + RootDecimalText(*texts[k - 1], r.value));
        out.roots.push_back(r.value);
        ++k;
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

    // Every row must be complete and every coefficient must evaluate: a
    // failing one must not be solved with whatever value it left behind.
    // The values are exact (as typed), so the solution is too.
    std::vector<std::vector<mpq_class>> matrix;
    bool exact = true;
    for (size_t i = 0; i < m; ++i) {
        const std::vector<std::string>& tokens = split[i];
        bool valid = tokens.empty() || equation::FinalValidateParameters(equation::JoinTokens(tokens), true);
        double ignored = 0;
        for (const std::string& token : tokens)
            if (valid && !EvaluateToken(token, &ignored)) valid = false;
        std::vector<mpq_class> values;
        bool rowExact = true;
        if (valid) valid = CoefficientValues(*core_, tokens, &values, &rowExact);
        if (!valid) {
            out.lines.push_back("\\rightarrow\\text{Row " + std::to_string(i + 1) + ": Invalid Parameters!}");
            return out;
        }
        exact = exact && rowExact;
        // An empty row is all zeros; a row of one token its right-hand side.
        std::vector<mpq_class> row(longest, mpq_class(0));
        if (!values.empty()) {
            row.back() = values.back();
            for (size_t j = 0; j + 1 < values.size(); ++j) row[j] = values[j];
        }
        matrix.push_back(std::move(row));
    }
    // A row whose coefficients are all zero (a row of one number among
    // them) leaves no single solution: the failure names it.
    for (size_t i = 0; i < m; ++i)
        if (std::all_of(matrix[i].begin(), matrix[i].end() - 1, [](const mpq_class& c) { return c == 0; })) {
            out.lines.push_back("\\rightarrow\\text{Row " + std::to_string(i + 1) + " " + kNoUnknownPhrase + "}");
            return out;
        }
    const std::optional<std::vector<mpq_class>> solution = equation::SolveExactly(std::move(matrix));
    if (!solution) {
        out.lines.push_back(kCannotSolveLine);
        return out;
    }
    for (size_t k = 0; k < m; ++k) {
        const mpq_class& v = (*solution)[k];
        // A fraction only where it is the value itself and stays readable.
        std::string f = exact ? equation::MixedFractionText(v) : "";
        std::string latex;
        if (!f.empty()) {
            equation::processFraction(f);
            latex = ToLatex(f);
            equation::ReplaceAll(latex, "(", "");
            equation::ReplaceAll(latex, ")", "");
            latex += "=";
        }
        // Indices from 10 on go in braces, or only their first digit is
        // set as the subscript ("X_10" would read X₁0).
        const std::string index = k + 1 <= 9 ? std::to_string(k + 1) : "{" + std::to_string(k + 1) + "}";
        out.lines.push_back("X_" + index + "=" + latex + equation::ShownDecimal(v));
        out.values.push_back(equation::ShownValue(v).get_d());
    }
    out.outcome = SystemSolution::Outcome::Solved;
    return out;
}
