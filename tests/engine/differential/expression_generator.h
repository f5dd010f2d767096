// Random expressions over the engine's grammar, each written twice: as the
// text the engine reads and as a call tree of the helpers of mpmath_check.py,
// which evaluates it independently. The same seed gives the same expressions.
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace differential {

struct GeneratedExpression {
    std::string engineText;
    std::string checkText;
    // Whether the function-of-x evaluator reads it too (it has no percent
    // rule of its own to compare and no register names; see the generator).
    bool forFunctionOfX = true;
};

class ExpressionGenerator {
public:
    explicit ExpressionGenerator(std::uint64_t seed) : random_(seed) {}
    // One expression of at most `depth` levels of operators.
    GeneratedExpression Next(int depth = 4);
    // One whole-number expression for radix 2, 8 or 16: digits of that radix,
    // + - * and the bitwise words, shown cut to the word size.
    GeneratedExpression NextWord(int radix, int depth = 3);

private:
    struct Node {
        std::string engine;
        std::string check;
        int level;  // binding of the text's outermost operator; 9 for atoms
        bool forFunctionOfX = true;
    };
    Node Make(int depth);
    Node MakeWord(int radix, int depth);
    Node Number();
    Node Atom();
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }

    std::mt19937_64 random_;
};

}  // namespace differential

class ZorvexCore;

namespace differential {

// The engine's result as mpmath_check.py reads it: "E<code>" for an error,
// else "<real>|<imaginary>" as the engine shows them in scientific notation
// with `digits` decimals. angle is 'D', 'R' or 'G'.
std::string EngineResult(ZorvexCore& engine, const std::string& text, char angle, int digits = 20);
// The function-of-x evaluator's result for the same text (no variable), in
// the same form with 17 significant digits.
std::string FunctionOfXResult(ZorvexCore& engine, const std::string& text, char angle);
// The engine's result of a radix 2, 8 or 16 text as the page shows it (the
// word's digits), "E<code>" for an error. wordSize is 8, 16, 32 or 64.
std::string EngineWordResult(ZorvexCore& engine, const std::string& text, int radix, int wordSize);
// The mode field of a word line: "W<radix>:<word size>".
std::string WordMode(int radix, int wordSize);
// One input line of mpmath_check.py.
std::string CheckLine(std::uint64_t id, const std::string& mode, const GeneratedExpression& e, const std::string& engineResult,
                      const std::string& functionOfXResult);

}  // namespace differential
