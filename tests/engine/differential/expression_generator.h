// Random expressions over the engine's grammar, each written twice: as the
// text the engine reads and as a call tree of the helpers of mpmath_check.py,
// which evaluates it independently. The same seed gives the same expressions.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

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

namespace differential {

// One case of the grammar's branches, named by the branch it reaches.
struct BranchCase {
    std::string branch;  // "mod int- int+", "tan Q4 |Im|>=1", "asin below cut x>1", ...
    GeneratedExpression expression;
};

// Every binary operator with whole and fractional, positive and negative
// operands, and every function at points in each quadrant, on the real axis,
// and just either side of each branch cut (the real axis beyond +-1, the
// imaginary axis beyond +-i and between them), with imaginary parts below
// and above 1.
std::vector<BranchCase> BranchCases();

}  // namespace differential

class ZorvexCore;

namespace differential {

// The engine's result as mpmath_check.py reads it: "E<code>" for an error,
// else "<real>|<imaginary>" as the engine shows them in scientific notation
// with `digits` decimals (30: the most a page shows). angle is 'D', 'R' or 'G'.
std::string EngineResult(ZorvexCore& engine, const std::string& text, char angle, int digits = 30);
// The function-of-x evaluator's result for the same text (no variable), in
// the same form with 17 significant digits.
std::string FunctionOfXResult(ZorvexCore& engine, const std::string& text, char angle);
// The engine's result of a radix 2, 8 or 16 text as the page shows it (the
// word's digits), "E<code>" for an error. wordSize is 8, 16, 32 or 64.
std::string EngineWordResult(ZorvexCore& engine, const std::string& text, int radix, int wordSize);
// The mode field of a word line: "W<radix>:<word size>".
std::string WordMode(int radix, int wordSize);
// One input line of mpmath_check.py; a branch name makes the checker count
// the line's outcome under it.
std::string CheckLine(std::uint64_t id, const std::string& mode, const GeneratedExpression& e, const std::string& engineResult,
                      const std::string& functionOfXResult, const std::string& branch = {});

}  // namespace differential
