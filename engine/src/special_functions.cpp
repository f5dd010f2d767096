// The special-function evaluator: reads a call's arguments and computes the
// integer, combinatorial and word-size functions itself; statistics,
// distributions, calculus and finance are handed to their own sources.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/zorvex_core.h"
#include "q_helpers.h"
#include "special_arguments.h"
#include "word_q.h"
#include "word_value.h"

using namespace engine_detail;

namespace engine_detail {

ArgumentReader::ArgumentReader(ZorvexCore& engine, const char* argumentText)
    : engine_(engine), text_(argumentText), work_(std::make_unique<char[]>(kWorkTextSize)) {}

bool ArgumentReader::NextText(char* text) { return engine_.NextArgument(text_, text, &position_) != 0; }

ArgumentReader::Read ArgumentReader::NextValue(QNumber* value, int radix) {
    if (!NextText(work_.get())) return engine_.GetError() != 0 ? Read::kFailed : Read::kMissing;
    engine_.SubstituteSpecialFunctions(work_.get(), radix);
    int status = 0;
    const ComplexQ v = engine_.EvaluateExpression(work_.get(), &status, nullptr, nullptr, radix);
    if (engine_.GetError() != 0) return Read::kFailed;
    if (!qiszero(&v.i)) {
        engine_.m_nError = kErrComplexNotSupported;
        return Read::kFailed;
    }
    *value = v.r;
    return Read::kValue;
}

int ArgumentReader::ReadValues(QNumber* values, int maxCount) {
    int count = 0;
    while (count < maxCount) {
        const Read read = NextValue(&values[count]);
        if (read == Read::kFailed) return -1;
        if (read == Read::kMissing) return count;
        ++count;
    }
    // The list holds no more than maxCount values: a further one is refused
    // when the function takes open-ended lists.
    if (maxCount == kMaxSpecialArguments && NextText(work_.get())) {
        engine_.m_nError = kErrParenthesis;
        return -1;
    }
    return count;
}

}  // namespace engine_detail

namespace {

// Calls nested inside arguments recurse through the substitution; a text of
// thousands of nested calls is refused instead of exhausting the stack.
constexpr int kMaxNesting = 100;
thread_local int t_nesting = 0;

struct NestingGuard {
    NestingGuard() { ++t_nesting; }
    ~NestingGuard() { --t_nesting; }
};

// Reads one required argument of a step-shape id: false, with -8 when it is
// missing, or the argument's own error.
bool Required(ZorvexCore& engine, ArgumentReader& reader, QNumber* value, int radix = 10) {
    switch (reader.NextValue(value, radix)) {
        case ArgumentReader::Read::kValue: return true;
        case ArgumentReader::Read::kMissing: engine.m_nError = kErrParenthesis; return false;
        case ArgumentReader::Read::kFailed: return false;
    }
    return false;
}

// gcd and lcm fold their routine over two or more arguments.
ComplexQ FoldDivisors(ZorvexCore& engine, ArgumentReader& reader, bool multiple) {
    engine.m_pszCachedExpression = nullptr;
    QNumber a, b;
    if (!Required(engine, reader, &a) || !Required(engine, reader, &b)) return ComplexZero();
    auto step = [&](const QNumber& x, const QNumber& y) { return multiple ? engine.LcmQ(&x, &y) : engine.GcdQ(&x, &y); };
    ComplexQ g = step(a, b);
    while (engine.GetError() == 0) {
        QNumber next;
        const ArgumentReader::Read read = reader.NextValue(&next);
        if (read == ArgumentReader::Read::kMissing) break;
        if (read == ArgumentReader::Read::kFailed) return ComplexZero();
        g = step(g.r, next);
    }
    return engine.GetError() != 0 ? ComplexZero() : g;
}

// ncr and npr: n and k in the counting domain (ZorvexCore::CountingDomainError),
// n tested before k is read.
ComplexQ Counting(ZorvexCore& engine, ArgumentReader& reader, bool combinations) {
    QNumber n, k;
    if (!Required(engine, reader, &n)) return ComplexZero();
    if (!ZorvexCore::IsCountingWhole(n)) {
        engine.m_nError = kErrInvalidType;
        return ComplexZero();
    }
    if (!Required(engine, reader, &k)) return ComplexZero();
    if (const int error = ZorvexCore::CountingDomainError(n, k)) {
        engine.m_nError = error;
        return ComplexZero();
    }
    ComplexQ out;
    if (combinations) engine.CombinationsQ(&out, &n, &k);
    else engine.PermutationsQ(&out, &n, &k);
    return engine.GetError() != 0 ? ComplexZero() : out;
}

// not and cpl of a whole number in the engine's word size, exactly.
ComplexQ WordFunction(ZorvexCore& engine, ArgumentReader& reader, int radix, bool complement) {
    QNumber q;
    if (!Required(engine, reader, &q, radix)) return ComplexZero();
    WordInt word = 0;
    if (!WordIntOfQ(q, &word)) {
        engine.m_nError = kErrNotWholeNumber;
        return ComplexZero();
    }
    const int size = engine.m_nWordSize;
    return ComplexReal(QFromWordInt(complement ? WordComplement(word, size) : WordNot(word, size)));
}

// The argument of a statistic of the data set: the set's name, X.
bool IsDataSetName(std::string_view argument) {
    while (!argument.empty() && argument.front() == ' ') argument.remove_prefix(1);
    while (!argument.empty() && argument.back() == ' ') argument.remove_suffix(1);
    return argument == "X" || argument == "x";
}

bool IsListId(int id) {
    switch (id) {
        case kSfListSum:
        case kSfListSumOfSquares:
        case kSfListCount:
            return true;
        default: return id >= kSfListMean && id <= kSfListGeometricMean;
    }
}

bool IsCalculusId(int id) {
    return id == kSfIntegral || id == kSfDerivative || id == kSfEvaluate || id == kSfFindRoot || id == kSfSum ||
           id == kSfProduct;
}

bool IsFinanceId(int id) {
    return id == kSfNpv || id == kSfIrr || (id >= kSfDecliningBalance && id <= kSfFutureValue);
}

}  // namespace

ComplexQ ZorvexCore::EvaluateSpecialFunction(int id, const char* argumentText, int radix) {
    const ComplexQ zero = ComplexZero();
    if (GetError() != 0) return zero;
    if (id < 0 || id >= kSpecialFunctionCount || argumentText == nullptr) {
        m_nError = kErrSyntax;
        return zero;
    }
    if (t_nesting >= kMaxNesting) {
        m_nError = kErrSyntax;
        return zero;
    }
    NestingGuard nesting;
    ArgumentReader reader(*this, argumentText);

    ComplexQ value = zero;
    if (IsListId(id)) {
        // A statistic of the data set takes the set's name and nothing else:
        // sum(5) is no sum of the data.
        if (!IsDataSetName(argumentText)) {
            m_nError = kErrSyntax;
            return zero;
        }
        value = ListStatistic(*this, id);
    } else if (IsCalculusId(id)) {
        value = CalculusFunction(*this, id, reader);
    } else if (IsFinanceId(id)) {
        value = FinanceFunction(*this, id, reader);
    } else if (id >= kSfPoisson && id <= kSfGauss) {
        value = Distribution(*this, id, reader);
    } else {
        QNumber a, b;
        switch (id) {
            case kSfGcd: value = FoldDivisors(*this, reader, false); break;
            case kSfLcm: value = FoldDivisors(*this, reader, true); break;
            case kSfRoot:
            case kSfModule: {
                // Nothing is computed; the first argument must exist, and a
                // module's argument has its own calls replaced.
                auto text = std::make_unique<char[]>(kWorkTextSize);
                if (!reader.NextText(text.get())) {
                    if (GetError() == 0) m_nError = kErrParenthesis;
                    break;
                }
                if (id == kSfModule) SubstituteSpecialFunctions(text.get(), 10);
                break;
            }
            case kSfFibonacci:
                m_pszCachedExpression = nullptr;
                if (Required(*this, reader, &a)) value = FibonacciQ(&a);
                break;
            case kSfRandom:
                m_pszCachedExpression = nullptr;
                if (Required(*this, reader, &a) && Required(*this, reader, &b)) value = RandomInRange(&a, &b);
                break;
            case kSfCombinations: value = Counting(*this, reader, true); break;
            case kSfPermutations: value = Counting(*this, reader, false); break;
            case kSfNot: value = WordFunction(*this, reader, radix, false); break;
            case kSfComplement: value = WordFunction(*this, reader, radix, true); break;
            case kSfAngleOfPoint:
                if (Required(*this, reader, &a) && Required(*this, reader, &b)) value = AngleOfPointQ(&a, &b);
                break;
            default: break;
        }
    }
    // A call with more arguments than its function takes is refused, never
    // worked out as if the rest were not there (atan2(1;2;3), fib(1;2)).
    if (GetError() == 0 && !IsListId(id) && id != kSfRoot && id != kSfModule) {
        auto rest = std::make_unique<char[]>(kWorkTextSize);
        if (reader.NextText(rest.get())) m_nError = kErrSyntax;
    }
    return GetError() != 0 ? zero : value;
}
