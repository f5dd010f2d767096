// What the formula code shares about expressions and the module's small
// files: the scanner that finds an expression's one-letter parameters, the
// table that keeps function names apart from those letters, the application
// and data versions, and the default result precision.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The 20 function-name prefixes a formula may use. Protecting a lower-case
// expression turns each into its upper-case form, so that no letter inside a
// function name is taken for a parameter; longer names come before the
// shorter names they contain.
inline constexpr std::array<const char*, 21> kFunctionKeywords = {
    "lg(",   "ln(",   "e^",    "sqrt(", "pi",   "asinh(", "acosh(", "atanh(", "asin(", "acos(",
    "atan2(", "atan(", "sinh(", "cosh(", "tanh(", "sin(", "cos(",   "tan(",   "abs(",   "exp",   " mod "};

// The placeholders of the 1st to 26th distinct parameter of an expression.
inline constexpr std::array<const char*, 26> kParameterPlaceholders = {
    "α", "β", "γ", "δ", "ε", "ζ", "η", "θ", "ι", "κ", "λ", "μ", "ν",
    "ξ", "ο", "π", "ρ", "σ", "ς", "τ", "υ", "φ", "χ", "ψ", "ω", "Σ"};

// The most fixed decimals a result is shown with.
constexpr int kMaxResultPrecision = 15;

std::string ProtectFunctionNames(std::string_view lowerCaseExpression);
std::string UnprotectFunctionNames(std::string_view expression);

class CCommon {
public:
    CCommon() = delete;

    // The distinct letters a..z of the lower-cased, protected expression, in
    // order of first appearance. `testExpression` receives the expression
    // with each letter replaced by its placeholder, and `placeholders` (when
    // given) the placeholders in order. Any length is accepted.
    static std::string getParametersFromExpression(std::string expression, std::string* testExpression,
                                                   std::u16string* placeholders);

    // The application version text, or "" when it is longer than 9 bytes.
    static std::string getAppVersion();
    // p1.p2.p3.p4 packed one byte each, p1 in the most significant byte.
    static std::uint32_t packVersion(std::string version);
    // The stored data version ("FormulasVersion.ver"), 0 when missing or short.
    static std::uint32_t getDataVersion();
    static void saveDataVersion();
    // -1 stored version older, 1 newer, 0 the same; whole bytes are compared.
    static int compareDataVersionWithAppVersion();
};

// Reads the default result precision from "FormulasSettings.sav" (5 when the
// file is missing), clamped to 0..15.
void LoadFormulaSettings();
