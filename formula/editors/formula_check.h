// The check Done runs before a composed or edited formula is stored: the
// formula has a name that makes a reachable place, its number of parameters
// suits its type and matches its parameter pages, every parameter has a name
// and its own one-letter alias, every calculable parameter has a formula the
// engine can evaluate, and every formula uses only the parameters' aliases
// and not the parameter's own. The first failed test gives its message.
#pragma once

#include <cstdint>
#include <string>

#include "editors/form_records.h"

inline constexpr const char* kMsgCheckEmptyName = "Formula's name must not be empty.";
inline constexpr const char* kMsgCheckCalculableCount =
    "Number of parameters (of calculable formula) must be in range 1..26";
inline constexpr const char* kMsgCheckTheoryCount =
    "Number of parameters (of theory) must be zero (you can leave it blank).";
inline constexpr const char* kMsgCheckPagesMismatch = "Number of parameters does not match the parameter pages.";
inline constexpr const char* kMsgCheckParamName = "Parameter %d:\nName must not be empty.";
inline constexpr const char* kMsgCheckParamAliasEmpty = "Parameter %d:\nAlias must not be empty.";
inline constexpr const char* kMsgCheckParamAliasLetter = "Parameter %d:\nAlias accepts only one character in range a..z, A..Z";
inline constexpr const char* kMsgCheckParamAliasUsed = "Parameter %d:\nAlias is already used by parameter %d.";
inline constexpr const char* kMsgCheckFormulaEmpty = "Parameter %d:\nCalculate formula must not be empty.";
inline constexpr const char* kMsgCheckFormulaIncalculable = "Parameter %d:\nCalculate formula is incalculable.";
inline constexpr const char* kMsgCheckFormulaInvalid = "Parameter %d:\nInvalid formula to calculate.";

// The longest text the trial hands to the engine, terminator excluded.
inline constexpr std::size_t kTrialExpressionLimit = 4095;

enum class FormulaNameKind {
    Path,   // the user's own book: categories and name joined by "/"
    Plain,  // the other books: "/" is part of the name
};

// True when every test passes (the message untouched); false with the
// message of the first failed test. A theory has no parameters, except one
// being edited, which may keep the `keptTheoryCount` it was stored with (a
// built-in theory describes its symbols as parameters).
bool checkFormulaInfo(const WizardRecords& records, FormulaNameKind kind, std::string& message,
                      std::int32_t keptTheoryCount = 0);

// The trial: up to 50 evaluations of the test expression with random values
// in place of its placeholders (UTF-8 characters, in order); true at the
// first one the engine evaluates without an error. An expression that grows
// beyond 4,095 bytes counts as a failed evaluation.
bool IsFormulaCalculable(const std::string& testExpression, const std::u16string& placeholders);

// The 16-bit units before the first 0.
int GetUnicharLength(const char16_t* units);
