// Real roots of equations of degree 3 and 4 from the closed formulas
// (Cardano, Ferrari). The coefficient texts are pasted into formula templates,
// intermediate values are evaluated in complex extended precision and pasted
// back as complex number texts, and a root counts as real when its imaginary
// part stays below a tolerance that is raised step by step until one does.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "roots_detail.h"

using namespace engine_detail;

namespace {

// Solves cubics and quartics by building formula texts and letting the expression evaluator
// compute them. SolveCubic and SolveQuartic call their Flags counterparts, pass the texts and
// flags through CheckRealRoots and then clear the error state. A Flags method splits the
// coefficients, evaluates the named intermediates, pastes their values into the root templates and
// keeps each outcome in a FormulaResult. Formulas are evaluated in the first tolerance pass only;
// later passes test the stored results again. Bit k of the returned flags says that root text k +
// 1 holds a real root, so a text must not be used without its bit.
struct NamedTemplate {
    const char* name;
    const char* text;
};

// a x^3 + b x^2 + c x + d = 0
const NamedTemplate kCubicIntermediates[] = {
    {"A1", "(-b)/(3*a)"},
    {"A2", "((-2)*b^3 + 9*a*c*b - 27*a^2*d + (4*(3*a*c-b^2)^3+((-2)*b^3+9*a*c*b-27*a^2*d)^2)^(1/2))^(1/3)"},
    {"A3", "a"},
    {"A4", "(3*a*c-b^2)"},
    {"A5", "1/(6*2^(1/3)*a)"},
};
// A2 stands in a denominator in all three formulas, hence the separate branch for A2 near zero.
// The "i" is the imaginary unit and survives SubstituteLetters because it lies beyond the
// coefficient letters.
const char* const kCubicRoots[] = {
    "A1 + A2/(3*2^(1/3)*A3) - (2^(1/3)*A4)/(3*A3*A2)",
    "A1 - A5*((1-i*sqrt(3))*A2) + ((1+i*sqrt(3))*A4/(3*2^(2/3)*A3*A2))",
    "A1 - A5*((1+i*sqrt(3))*A2) + ((1-i*sqrt(3))*A4/(3*2^(2/3)*A3*A2))",
};
// A triple root r satisfies r^3 = -d/a.
constexpr char kCubicA2NearZero[] = "(-d/a)^(1/3)";
// When 3ac = b^2 the cubic is a*(x + b/(3a))^3 plus a constant, so one cube root solves it. For
// x^3 + 3x^2 + 3x - 7 this is (-3 + 216^(1/3))/3 = 1.
constexpr char kCubicA4NearZero[] = "(-b+(b^3-27*a^2*d)^(1/3))/(3*a)";
constexpr double kCubicLadder[] = {1e-16, 1e-14, 1e-12, 1e-10, 1e-8, 1e-6, 1e-5, 1e-4, 1e-2, 0.1, 1};
// The order must match kCubicIntermediates, since the same index selects the template and its
// result in inter.
enum CubicIntermediate { kA1, kA2, kA3, kA4, kA5, kCubicIntermediateCount };

// a x^4 + b x^3 + c x^2 + d x + e = 0
const NamedTemplate kQuarticIntermediates[] = {
    {"B1",
     "(2*c^3-9*b*c*d-72*a*e*c+27*a*d^2+sqrt((2*c^3-9*b*d*c-72*a*e*c+27*a*d^2+27*b^2*e)^2-4*(c^2-3*b*d+12*a*e)^3) "
     "+ 27*b^2*e)^(1/3)"},
    {"B2", "(c^2-3*b*d+12*a*e)"},
    {"B3", "(b^2/(4*a^2) - 2*c/(3*a))"},
    {"B4", "(-b)/(4*a)"},
    {"B5", "((-b^3)/a^3+4*c*b/a^2-8*d/a)"},
    {"B6", "1/(3*2^(1/3)*a)"},
    {"B7", ""},
    {"B8",
     "2^(1/3)*(c^2-3*b*d+12*a*e)/(3*a*(2*c^3-9*b*c*d-72*a*e*c+27*a*d^2+sqrt((2*c^3-9*b*d*c-72*a*e*c+27*a*d^2+27*"
     "b^2*e)^2-4*(c^2-3*b*d+12*a*e)^3) + 27*b^2*e)^(1/3))"},
};
enum QuarticIntermediate { kB1, kB2, kB3, kB4, kB5, kB6, kB7, kB8, kQuarticIntermediateCount };
// Computed once and shared by the four root formulas, which divide by sqrt(C1); that is why C1
// near zero is handled apart.
constexpr char kQuarticC1[] = "B3+B6*B1+B8";
const char* const kQuarticRoots[] = {
    "B4-(1/2)*sqrt(C1)-(1/2)*sqrt(2*B3-B6*B1-B8-B5/(4*sqrt(C1)))",
    "B4-(1/2)*sqrt(C1)+(1/2)*sqrt(2*B3-B6*B1-B8-B5/(4*sqrt(C1)))",
    "B4+(1/2)*sqrt(C1)-(1/2)*sqrt(2*B3-B6*B1-B8+B5/(4*sqrt(C1)))",
    "B4+(1/2)*sqrt(C1)+(1/2)*sqrt(2*B3-B6*B1-B8+B5/(4*sqrt(C1)))",
};
// For a x^4 + e = 0, the case left when B3, B4 and B5 vanish, because then b, c and d are zero.
// With x^4 - 16 = 0 the two texts give 2 and -2.
const char* const kFourthRoots[] = {"(-e/a)^(1/4)", "-(-e/a)^(1/4)"};
// Four equal roots r give e/a = r^4 and e/d = -r/4, so a positive e/d means a negative root. For
// (x + 2)^4, e/d = 16/32 and the root is -(16)^(1/4) = -2.
constexpr char kSpecialFourthRootPositive[] = "-(e/a)^(1/4)";  // when e/d > 0
constexpr char kSpecialFourthRootOther[] = "(e/a)^(1/4)";
// The quadratic formula gives x^2, and each value yields a root of either sign. For x^4 - 5x^2 + 4
// the inner root is 3, x^2 is 4 or 1, and the texts give 2, 1, -2, -1.
const char* const kBiquadraticRoots[] = {
    "sqrt((-c+sqrt(c^2-4*a*e))/(2*a))",
    "sqrt((-c-sqrt(c^2-4*a*e))/(2*a))",
    "-sqrt((-c+sqrt(c^2-4*a*e))/(2*a))",
    "-sqrt((-c-sqrt(c^2-4*a*e))/(2*a))",
};
constexpr double kQuarticFirstTolerance = 1e-16;
constexpr double kQuarticLadder[] = {1e-14, 1e-12, 1e-10, 1e-8, 1e-6, 1e-5, 1e-4, 1e-2, 0.1};
// The first tolerance plus all nine ladder steps, ending at 0.1. Raising this count would index
// past the ladder.
constexpr int kBiquadraticPasses = 10;
// The first tolerance plus eight ladder steps, ending at 1e-2; the step 0.1 is used only after a
// failed biquadratic attempt.
constexpr int kGeneralPasses = 9;

constexpr int kComplexDigits = 64;
constexpr int kRootDecimals = 10;

// The coefficient letters of tmpl replaced by their texts in one pass, so
// that a letter inside a pasted coefficient ("e" for Euler's number, the "c"
// of "cos") is never replaced again.
std::string SubstituteLetters(const char* tmpl, const std::vector<std::string>& wrapped) {
    std::string out;
    for (const char* p = tmpl; *p != '\0'; ++p) {
        // Letters past the last coefficient are copied unchanged, which keeps "sqrt" and "i"
        // intact. New templates must not use function names containing a coefficient letter.
        const int index = *p - 'a';
        if (index >= 0 && index < static_cast<int>(wrapped.size())) {
            out += wrapped[static_cast<std::size_t>(index)];
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace

bool ZorvexCore::ReplaceAllInPlace(char* text, std::size_t capacity, const char* pattern, const char* replacement) {
    // An empty pattern would match without moving forward, and the search below would never end.
    if (text == nullptr || pattern == nullptr || replacement == nullptr || pattern[0] == '\0' || capacity == 0) {
        return false;
    }
    const std::string source(text, strnlen(text, capacity));
    const std::size_t patternLength = std::strlen(pattern);
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = source.find(pattern); at != std::string::npos; at = source.find(pattern, from)) {
        result.append(source, from, at - from);
        result += replacement;
        // The search resumes behind the match in the source, so inserted text is never searched
        // for the pattern.
        from = at + patternLength;
    }
    result.append(source, from, std::string::npos);
    // The terminator needs a byte as well, so a result of exactly capacity characters does not
    // fit.
    if (result.size() >= capacity) return false;  // left as it was: the caller gives up
    std::memcpy(text, result.c_str(), result.size() + 1);
    return true;
}

bool ZorvexCore::EvaluateClamped(const char* text, ComplexQ* out) {
    const ComplexQ zero = ComplexZero();
    int status = 0;
    ComplexQ value = EvaluateExpression(text, &status, m_pszVariableName, &zero, 10);
    // An error left from earlier work would count as a failure here, so the caller has to clear it
    // first, as EvaluateFormula does.
    const bool ok = GetError() == 0 && status == 1;
    if (!ok) value = zero;
    // Parts within the tolerance become exact zeros, so rounding noise is not carried into the
    // next formula.
    if (IsBelowTolerance(value.r)) qzero(&value.r);
    if (IsBelowTolerance(value.i)) qzero(&value.i);
    *out = value;
    return ok;
}

// The return value is false only for a text that is too long. A failed evaluation still returns
// true, with ok false and a text built from the value 0, so callers can choose whether to go on.
bool ZorvexCore::EvaluateFormula(const std::string& text, FormulaResult* result) {
    *result = FormulaResult{};
    if (text.size() >= static_cast<std::size_t>(kWorkTextSize)) return false;  // too long: the solve gives up
    ClearError();
    result->ok = EvaluateClamped(text.c_str(), &result->value);
    if (result->ok) {
        // A part beyond the double range is no usable root either.
        result->re = std::fabs(DoubleFromQ(result->value.r));
        result->im = std::fabs(DoubleFromQ(result->value.i));
        result->ok = std::isfinite(result->re) && std::isfinite(result->im);
    }
    ClearError();
    char re[kFormatTextSize];
    char im[kFormatTextSize];
    FormatPositional(re, kBaseDecimal, 0, &result->value.r, kNotationNormal, kComplexDigits, 0);
    FormatPositional(im, kBaseDecimal, 0, &result->value.i, kNotationNormal, kComplexDigits, 0);
    // The outer parentheses make the pasted number a single operand, so a division by it covers
    // both parts. The inner ones allow a negative part: 2 - 3i takes the form ((2)+(-3)*i).
    result->text = Printf("((%s)+(%s)*i)", re, im);
    return true;
}

void ZorvexCore::WriteRootText(char* out, const ComplexQ& root) {
    // Only the real part is written; whether the imaginary part is small enough is told by the
    // flags alone.
    FormatPositional(out, kBaseDecimal, 0, &root.r, kNotationFixed, kComplexDigits, kRootDecimals);
}

int ZorvexCore::SolveCubic(const char* coefficients, char* root1, char* root2, char* root3) {
    int flags = SolveCubicFlags(coefficients, root1, root2, root3);
    char* const texts[] = {root1, root2, root3};
    flags = CheckRealRoots(coefficients, 3, texts, flags);
    ClearError();  // evaluation errors inside the formulas are never reported
    return flags;
}

int ZorvexCore::SolveCubicFlags(const char* coefficients, char* root1, char* root2, char* root3) {
    char* texts[] = {root1, root2, root3};
    std::vector<std::string> slots;
    if (!SplitCoefficients(coefficients, &slots, 4) || slots.size() < 4) return 0;
    const double a = EvaluateCoefficient(slots[0]);
    // The templates divide by a, so a zero leading coefficient ends the solve. The result 0 does
    // not tell bad input from finding no real root.
    if (m_nError != 0 || a == 0) return 0;
    std::vector<std::string> wrapped;
    // The parentheses keep each coefficient whole inside a template: with b = -2, b^3 must read
    // (-2)^3, and with a = 1+1, 3*a must read 3*(1+1).
    for (const std::string& slot : slots) wrapped.push_back("(" + slot + ")");

    FormulaResult inter[kCubicIntermediateCount];
    bool allIntermediates = true;
    for (int k = 0; k < kCubicIntermediateCount; ++k) {
        if (!EvaluateFormula(SubstituteLetters(kCubicIntermediates[k].text, wrapped), &inter[k])) return 0;
        allIntermediates = allIntermediates && inter[k].ok;
    }

    FormulaResult roots[3];
    int flags = 0;
    bool first = true;
    for (double t : kCubicLadder) {
        if (inter[kA4].NearZero(t)) {
            if (first && !EvaluateFormula(SubstituteLetters(kCubicA4NearZero, wrapped), &roots[0])) return 0;
            if (roots[0].RealAt(t)) flags |= 1;
            if (first) WriteRootText(texts[0], roots[0].value);
            // Leaving at once keeps the root just found; in the first pass the branches below
            // would overwrite roots[0] and its text.
            if (flags != 0) break;
        }
        if (inter[kA2].NearZero(t)) {
            if (first && !EvaluateFormula(SubstituteLetters(kCubicA2NearZero, wrapped), &roots[0])) return 0;
            if (roots[0].RealAt(t)) flags |= 1;
            if (first) WriteRootText(texts[0], roots[0].value);
        } else {
            for (int k = 0; k < 3; ++k) {
                if (first) {
                    char work[kWorkTextSize] = {};
                    const std::string letters = SubstituteLetters(kCubicRoots[k], wrapped);
                    // Checked before the copy because work has a fixed size; the intermediates
                    // pasted next are checked by ReplaceAllInPlace.
                    if (letters.size() >= sizeof work) return 0;
                    std::memcpy(work, letters.c_str(), letters.size() + 1);
                    for (int n = 0; n < kCubicIntermediateCount; ++n) {
                        if (!ReplaceAllInPlace(work, sizeof work, kCubicIntermediates[n].name, inter[n].text.c_str())) {
                            return 0;
                        }
                    }
                    if (!EvaluateFormula(work, &roots[k])) return 0;
                    // A root built on an intermediate that failed is no root.
                    roots[k].ok = roots[k].ok && allIntermediates;
                }
                // Real first and third roots give 1 + 4 = 5.
                if (roots[k].RealAt(t)) flags |= 1 << k;
                if (first) WriteRootText(texts[k], roots[k].value);
            }
        }
        // The search ends at the strictest tolerance that accepts a root, so a root needing a
        // looser one is not added to those found.
        if (flags != 0) break;
        first = false;
    }
    return flags;
}

int ZorvexCore::SolveQuartic(const char* coefficients, char* root1, char* root2, char* root3, char* root4) {
    int flags = SolveQuarticFlags(coefficients, root1, root2, root3, root4);
    char* const texts[] = {root1, root2, root3, root4};
    flags = CheckRealRoots(coefficients, 4, texts, flags);
    ClearError();
    return flags;
}

int ZorvexCore::SolveQuarticFlags(const char* coefficients, char* root1, char* root2, char* root3, char* root4) {
    char* texts[] = {root1, root2, root3, root4};
    std::vector<std::string> slots;
    if (!SplitCoefficients(coefficients, &slots, 5) || slots.size() < 5) return 0;
    const double a = EvaluateCoefficient(slots[0]);
    if (m_nError != 0 || a == 0) return 0;
    const double e = EvaluateCoefficient(slots[4]);
    if (m_nError != 0) return 0;
    if (e == 0) {
        // x = 0 is a root; the others solve a x^3 + b x^2 + c x + d = 0.
        const ComplexQ zero = ComplexZero();
        WriteRootText(root1, zero);
        // The cubic's bits move up one place to make room for the root 0: cubic flags 5 become 10,
        // and with bit 0 the result is 11. Calling the Flags method leaves CheckRealRoots to run
        // once, in SolveQuartic, on the full quartic.
        return 1 | (SolveCubicFlags(coefficients, root2, root3, root4) << 1);
    }
    std::vector<std::string> wrapped;
    for (const std::string& slot : slots) wrapped.push_back("(" + slot + ")");

    FormulaResult roots[4];
    int flags = 0;
    bool afterBiquadratic = false;
    const double d = EvaluateCoefficient(slots[3]);
    if (m_nError != 0) return 0;
    const double b = EvaluateCoefficient(slots[1]);
    if (m_nError != 0) return 0;
    if (d == 0 && b == 0) {
        // a x^4 + c x^2 + e = 0: a quadratic in x^2.
        for (int pass = 0; pass < kBiquadraticPasses; ++pass) {
            // Pass 0 takes the separate first tolerance, so pass n reads ladder entry n - 1.
            const double t = pass == 0 ? kQuarticFirstTolerance : kQuarticLadder[pass - 1];
            for (int k = 0; k < 4; ++k) {
                if (pass == 0 && !EvaluateFormula(SubstituteLetters(kBiquadraticRoots[k], wrapped), &roots[k])) {
                    return 0;
                }
                if (roots[k].RealAt(t)) flags |= 1 << k;
                if (pass == 0) WriteRootText(texts[k], roots[k].value);
            }
            if (flags != 0) return flags;
        }
        afterBiquadratic = true;
    }

    // A failed intermediate keeps the value 0 and the solve goes on: with
    // several equal roots B1 is 0 and B8 divides 0 by 0, and it is then the
    // branch for C1 near zero that finds the root.
    FormulaResult inter[kQuarticIntermediateCount];
    for (int k = 0; k < kQuarticIntermediateCount; ++k) {
        if (!EvaluateFormula(SubstituteLetters(kQuarticIntermediates[k].text, wrapped), &inter[k])) return 0;
        inter[k].ok = true;
    }
    FormulaResult c1;
    {
        char work[kWorkTextSize] = {};
        std::strcpy(work, kQuarticC1);
        for (int k : {kB1, kB3, kB6, kB8}) {
            if (!ReplaceAllInPlace(work, sizeof work, kQuarticIntermediates[k].name, inter[k].text.c_str())) return 0;
        }
        if (!EvaluateFormula(work, &c1)) return 0;
        c1.ok = true;
    }

    // After a biquadratic attempt only the last tolerance is tried.
    std::vector<double> ladder;
    if (afterBiquadratic) {
        ladder.push_back(kQuarticLadder[8]);
    } else {
        ladder.push_back(kQuarticFirstTolerance);
        for (int k = 0; k + 1 < kGeneralPasses; ++k) ladder.push_back(kQuarticLadder[k]);
    }
    bool first = true;
    for (double t : ladder) {
        if (c1.NearZero(t)) {
            if (inter[kB1].NearZero(t)) {
                if (first) {
                    // With d = 0 this division may raise an error, and the other template is then
                    // chosen; EvaluateFormula clears the error before it evaluates.
                    const double s = EvaluateCoefficient(SubstituteLetters("e/d", wrapped));
                    const char* tmpl = (m_nError == 0 && s > 0) ? kSpecialFourthRootPositive : kSpecialFourthRootOther;
                    if (!EvaluateFormula(SubstituteLetters(tmpl, wrapped), &roots[0])) return 0;
                }
                if (roots[0].RealAt(t)) flags |= 1;
            } else if (inter[kB3].NearZero(t) && inter[kB4].NearZero(t) && inter[kB5].NearZero(t)) {
                for (int k = 0; k < 2; ++k) {
                    if (first && !EvaluateFormula(SubstituteLetters(kFourthRoots[k], wrapped), &roots[k])) return 0;
                    if (roots[k].RealAt(t)) flags |= 1 << k;
                }
            }
            // In the first pass this branch writes two texts at most and leaves the third and
            // fourth as the caller passed them.
            if (first) {
                WriteRootText(texts[0], roots[0].value);
                WriteRootText(texts[1], roots[1].value);
            }
        } else {
            for (int k = 0; k < 4; ++k) {
                if (first) {
                    char work[kWorkTextSize] = {};
                    const std::string letters = SubstituteLetters(kQuarticRoots[k], wrapped);
                    if (letters.size() >= sizeof work) return 0;
                    std::memcpy(work, letters.c_str(), letters.size() + 1);
                    for (int n = 0; n < kQuarticIntermediateCount; ++n) {
                        if (!ReplaceAllInPlace(work, sizeof work, kQuarticIntermediates[n].name,
                                               inter[n].text.c_str())) {
                            return 0;
                        }
                    }
                    // C1 goes in as a finished number, not as its formula, which keeps the work
                    // text shorter and gives all four roots the same value.
                    if (!ReplaceAllInPlace(work, sizeof work, "C1", c1.text.c_str())) return 0;
                    if (!EvaluateFormula(work, &roots[k])) return 0;
                }
                if (roots[k].RealAt(t)) flags |= 1 << k;
                if (first) WriteRootText(texts[k], roots[k].value);
            }
        }
        if (flags != 0) break;
        first = false;
    }
    return flags;
}
