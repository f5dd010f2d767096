// The calculus special functions: fnInt, fnDeriv, fnEval, fnRoot, fnSum and
// fnProduct. Each takes an expression, the name of its free variable and the
// values it needs.
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "calculus_detail.h"
#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"

namespace engine_detail {

namespace {

// Digits of the variable's value written into each term of a sum or product.
constexpr int kTermValueDigits = 64;
// A sum or product of more terms than this would keep the calculator busy
// for minutes; its step is refused as too small for the range. A sum in the
// terms of another runs once per outer term, so its count is multiplied by
// the counts of the sums around it.
constexpr double kMaxTerms = 100000;
thread_local double t_enclosingTerms = 1;

struct EnclosingTerms {
    explicit EnclosingTerms(double terms) : saved(t_enclosingTerms) { t_enclosingTerms *= terms; }
    ~EnclosingTerms() { t_enclosingTerms = saved; }
    double saved;
};

using Buffer = std::unique_ptr<char[]>;

Buffer NewWorkText() {
    Buffer b = std::make_unique<char[]>(kWorkTextSize);
    std::memset(b.get(), 0, kWorkTextSize);
    return b;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// The variable's name as written, without surrounding blanks.
std::string VariableName(const char* written) {
    std::string_view v(written);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
    return std::string(v);
}

// Every whole word of text equal to name (in any case) replaced by
// "(" value ")", into out (kWorkTextSize chars). Letters inside longer words
// ("x" in "exp") and the register names in brackets stay as they are. False
// when the result would not fit.
bool ReplaceVariable(std::string_view text, const std::string& name, const std::string& value, char* out) {
    std::string term;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsWordChar(text[i]) && (i == 0 || !IsWordChar(text[i - 1]))) {
            std::size_t end = i;
            while (end < text.size() && IsWordChar(text[end])) ++end;
            const std::string_view word = text.substr(i, end - i);
            if (SameLetters(word, name)) {
                term += '(';
                term += value;
                term += ')';
            } else {
                term.append(word);
            }
            i = end;
            continue;
        }
        term += text[i++];
    }
    if (term.size() >= static_cast<std::size_t>(kWorkTextSize)) return false;
    std::memset(out, 0, kWorkTextSize);
    std::memcpy(out, term.data(), term.size());
    return true;
}

// fnSum and fnProduct: the expression's values with the variable running
// from start to end by step.
ComplexQ SumOrProduct(ZorvexCore& engine, const char* expression, const std::string& variable, const QNumber& start,
                      const QNumber& end, const QNumber& step, bool product) {
    const ComplexQ zero = ComplexZero();
    const int direction = qcompare(&end, &start);
    double terms = 1;
    if (direction != 0) {
        QNumber range;
        qsub(&start, &end, &range);  // end - start
        const bool ascending = direction > 0;
        const bool stepFits = ascending ? qcompare(&step, &kQZero) > 0 && qcompare(&step, &range) <= 0
                                        : qcompare(&step, &kQZero) < 0 && qcompare(&range, &step) <= 0;
        if (!stepFits) {
            engine.m_nError = kErrSummationStep;
            return zero;
        }
        QNumber ratio;
        qdiv(&step, &range, &ratio);  // range / step
        terms = std::floor(DoubleFromQ(ratio)) + 1;
        if (!(terms * t_enclosingTerms <= kMaxTerms)) {
            engine.m_nError = kErrSummationStep;
            return zero;
        }
    }

    const EnclosingTerms enclosing(terms);
    QNumber accumulator = product ? kQOne : kQZero;
    QNumber v = start;
    Buffer term = NewWorkText();
    char digits[kQDecimalTextMax];
    // The count bounds the loop too: a step lost in the rounding of v must
    // not keep it going.
    for (double taken = 0; taken < terms + 1; ++taken) {
        if (direction > 0 ? qcompare(&v, &end) > 0 : direction < 0 ? qcompare(&v, &end) < 0 : taken > 0) break;
        if (!qtodecimal(&v, digits, sizeof digits, kTermValueDigits) ||
            !ReplaceVariable(expression, variable, digits, term.get())) {
            engine.m_nError = kErrSyntax;  // the term would not fit a work text
            return zero;
        }
        engine.SubstituteSpecialFunctions(term.get(), 10);
        int status = 0;
        const ComplexQ value = engine.EvaluateExpression(term.get(), &status, nullptr, nullptr, 10);
        if (engine.GetError() != 0) return zero;
        if (!qiszero(&value.i)) {
            engine.m_nError = kErrComplexNotSupported;
            return zero;
        }
        if (product) qmul(&accumulator, &value.r, &accumulator);
        else qadd(&accumulator, &value.r, &accumulator);
        if (engine.GetError() != 0) return zero;  // the running value overflowed
        qadd(&v, &step, &v);
    }
    return ComplexReal(accumulator);
}

// Reads the required values of a call; false with -8 when one is missing.
bool ReadRequired(ZorvexCore& engine, ArgumentReader& reader, QNumber* values, int count) {
    for (int k = 0; k < count; ++k) {
        switch (reader.NextValue(&values[k])) {
            case ArgumentReader::Read::kValue: break;
            case ArgumentReader::Read::kMissing: engine.m_nError = kErrParenthesis; return false;
            case ArgumentReader::Read::kFailed: return false;
        }
    }
    return true;
}

}  // namespace

ComplexQ CalculusFunction(ZorvexCore& engine, int id, ArgumentReader& reader) {
    const ComplexQ zero = ComplexZero();
    const bool series = id == kSfSum || id == kSfProduct;
    auto missing = [&] {
        if (engine.GetError() == 0) engine.m_nError = kErrParenthesis;
        return zero;
    };

    Buffer expression = NewWorkText();
    if (!reader.NextText(expression.get())) return missing();
    // Calls inside the expression are replaced once, before anything else;
    // a sum or product replaces them term by term instead.
    if (!series && !engine.SubstituteSpecialFunctions(expression.get(), 10)) return zero;
    Buffer written = NewWorkText();
    if (!reader.NextText(written.get())) return missing();
    // fnInt(x^2; x; 0; 1) names the variable " x": the blanks are layout.
    const std::string variable = VariableName(written.get());
    if (variable.empty()) return missing();

    QNumber values[3];
    int required = 1;
    switch (id) {
        case kSfIntegral:
        case kSfFindRoot:
        case kSfSum:
        case kSfProduct: required = 2; break;
        default: break;
    }
    if (!ReadRequired(engine, reader, values, required)) return zero;
    values[2] = kQOne;  // the step of a sum or product without one
    if (series) {
        switch (reader.NextValue(&values[2])) {
            case ArgumentReader::Read::kFailed: return zero;
            case ArgumentReader::Read::kMissing: values[2] = kQOne; break;
            case ArgumentReader::Read::kValue: break;
        }
    }

    // The routines read the expression and the variable through the engine's
    // fields; the caller's variable name comes back afterwards (the graph
    // replaces calls in a function text it then samples by that name).
    const char* callerVariable = engine.m_pszVariableName;
    engine.m_pszCachedExpression = expression.get();
    engine.m_pszVariableName = variable.c_str();
    ComplexQ result = zero;
    const CalculusBudget budget;
    switch (id) {
        case kSfIntegral: result = engine.Integrate(&values[0], &values[1], expression.get()); break;
        case kSfDerivative:
            if (engine.GetError() == 0) result = engine.Derivative(expression.get(), variable.c_str(), &values[0]);
            break;
        case kSfEvaluate: result = engine.EvaluateAtValue(&values[0]); break;
        case kSfFindRoot: result = engine.FindRoot(&values[0], &values[1]); break;
        case kSfSum:
        case kSfProduct:
            result = SumOrProduct(engine, expression.get(), variable, values[0], values[1], values[2], id == kSfProduct);
            break;
        default: break;
    }
    // The work texts go with this call: the fields must not point at them.
    engine.m_pszCachedExpression = nullptr;
    engine.m_pszVariableName = callerVariable;
    return engine.GetError() != 0 ? zero : result;
}

}  // namespace engine_detail
