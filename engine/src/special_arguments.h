// Reading the arguments of a special-function call, shared by the evaluators
// of the statistics, calculus and financial functions.
#pragma once

#include <memory>

#include "engine/zorvex_core.h"

namespace engine_detail {

// Walks the ";"-separated arguments of one call's argument text.
class ArgumentReader {
public:
    ArgumentReader(ZorvexCore& engine, const char* argumentText);

    // The next argument as written into text (kWorkTextSize chars); false
    // when the list has no further (non-empty) argument.
    bool NextText(char* text);

    enum class Read { kValue, kMissing, kFailed };
    // The next argument evaluated: its special-function calls replaced, then
    // the infix evaluator in radix. A complex value gives -54. kFailed leaves
    // the error set; kMissing sets nothing.
    Read NextValue(QNumber* value, int radix = 10);

    // Reads values until the list ends or maxCount are read: the count, or
    // -1 when an argument fails. More than kMaxSpecialArguments gives -8.
    int ReadValues(QNumber* values, int maxCount);

private:
    ZorvexCore& engine_;
    const char* text_;
    int position_ = 0;
    std::unique_ptr<char[]> work_;
};

// List-shape statistics of the data list in register 29 (ids 12, 13, 15 to
// 24 and 37).
ComplexQ ListStatistic(ZorvexCore& engine, int id);

// The probability distributions (ids 39 to 44) of their argument values.
ComplexQ Distribution(ZorvexCore& engine, int id, ArgumentReader& reader);

// The calculus ids (1, 2, 3, 5, 10, 11).
ComplexQ CalculusFunction(ZorvexCore& engine, int id, ArgumentReader& reader);

// The financial ids (14, 27 to 34, 38).
ComplexQ FinanceFunction(ZorvexCore& engine, int id, ArgumentReader& reader);

}  // namespace engine_detail
