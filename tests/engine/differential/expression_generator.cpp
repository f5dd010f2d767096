/*
 * Produces expressions as pairs of texts, one for the engine and one for the checker, then runs
 * the engine on them and packs the outcome into tab-separated lines. Random pairs grow recursively
 * as nodes whose binding level tells the parent whether to add parentheses, while a fixed
 * table-driven set covers chosen operands and regions of the complex plane. The result functions
 * share the caller's engine: each clears the pending error, sets the mode it needs, evaluates, and
 * saves the error code before clearing it again. That mode stays set on the engine afterwards.
 */
#include "expression_generator.h"

#include <string>

namespace differential {

namespace {

// The engine's binding levels (lowest first) of the binary operators used.
struct Binary {
    // Inserted verbatim between the operands, so word operators carry their own spaces.
    const char* engine;
    const char* check;
    int level;
};
// Both the random generator and the branch cases read this table. A new row adds 16 branch cases
// and also changes what a given seed yields, because rows are picked by remainder of the table
// size.
const Binary kBinaries[] = {
    {"+", "ADD", 2}, {"-", "SUB", 2}, {" mod ", "MOD", 3}, {"*", "MUL", 4}, {"/", "DIV", 4},
    {"^", "POW", 5}, {" root ", "ROOT", 5}, {" exp ", "EXP10", 6},
};

struct Function {
    const char* engine;
    const char* check;
};
// "lg" and "log" are two spellings checked against the same helper. A new row adds one branch case
// per entry of kPoints.
const Function kFunctions[] = {
    {"sin", "SIN"},     {"cos", "COS"},     {"tan", "TAN"},     {"sec", "SEC"},     {"csc", "CSC"},
    {"asin", "ASIN"},   {"acos", "ACOS"},   {"atan", "ATAN"},   {"asec", "ASEC"},   {"acsc", "ACSC"},
    {"sinh", "SINH"},   {"cosh", "COSH"},   {"tanh", "TANH"},   {"sech", "SECH"},   {"csch", "CSCH"},
    {"asinh", "ASINH"}, {"acosh", "ACOSH"}, {"atanh", "ATANH"}, {"asech", "ASECH"}, {"acsch", "ACSCH"},
    {"sqrt", "SQRT"},   {"lg", "LG"},       {"log", "LG"},      {"ln", "LN"},       {"abs", "ABS"},
};

std::string Parenthesized(const std::string& s) { return "(" + s + ")"; }

}  // namespace

ExpressionGenerator::Node ExpressionGenerator::Number() {
    std::string digits;
    switch (Below(6)) {
        case 0: digits = std::to_string(Below(10)); break;                    // 0..9
        case 1: digits = std::to_string(Below(400)); break;                   // whole numbers, angles
        // The fraction is not zero-padded: a draw of 5 gives ".5", not ".005". Both texts reuse
        // the same digits, so they still agree.
        case 2: digits = std::to_string(Below(100)) + "." + std::to_string(Below(1000)); break;
        case 3: digits = "0." + std::to_string(Below(100000)); break;
        case 4: {                                                             // many digits
            const int n = 1 + Below(25);
            for (int k = 0; k < n; ++k) digits += static_cast<char>('0' + Below(10));
            // The point lands at position 1 to size-1, leaving a digit on both sides: four digits
            // draw 0..2 and insert at 1..3. The size test also keeps Below from being called with
            // 0, which would take a remainder by zero.
            if (digits.size() > 1 && Chance(60)) digits.insert(1 + Below(static_cast<int>(digits.size()) - 1), ".");
            break;
        }
        default: {                                                            // an exponent
            // The exponent spans -60 to 60, and the leading digit is never zero.
            digits = std::to_string(1 + Below(9)) + "." + std::to_string(Below(1000)) + "e" +
                     std::to_string(Below(121) - 60);
            break;
        }
    }
    // Leading zeros would read the same; keep the text plain.
    while (digits.size() > 1 && digits[0] == '0' && digits[1] != '.') digits.erase(0, 1);
    // The parentheses keep the sign with its digits next to any operator, as in 2^(-3), which is
    // why a negative number can also claim level 9.
    const bool negative = Chance(25);
    if (negative) {
        return {"(-" + digits + ")", "NEG(N('" + digits + "'))", 9};
    }
    // The digits go to the checker as quoted text, so no rounding to double happens on this side.
    return {digits, "N('" + digits + "')", 9};
}

ExpressionGenerator::Node ExpressionGenerator::Atom() {
    switch (Below(10)) {
        case 0: return {"pi", "PI", 9};
        case 1: return {"e", "E", 9};
        case 2: return {"i", "I", 9};
        default: return Number();
    }
}

// Each level of recursion lowers depth by one, and a quarter of the calls stop early, so even the
// top call may return a bare atom. Of ten kinds, 0-3 give a binary operator, 4-7 a function, 8 a
// factorial and 9 a percent.
ExpressionGenerator::Node ExpressionGenerator::Make(int depth) {
    if (depth <= 0 || Chance(25)) return Atom();
    const int kind = Below(10);
    if (kind < 4) {
        const Binary& op = kBinaries[Below(static_cast<int>(std::size(kBinaries)))];
        // Separate statements fix the order of the random draws: the left subtree is finished
        // before the right one starts.
        Node a = Make(depth - 1);
        Node b = Make(depth - 1);
        // Every operator is left-associative: a left operand needs
        // parentheses only when it binds more loosely, a right one also when
        // it binds as tightly.
        std::string left = a.level < op.level ? Parenthesized(a.engine) : a.engine;
        // With "-" at level 2, a left operand "1-2" stays bare and gives "1-2-3", while a right
        // operand "2-3" becomes "1-(2-3)". Without the equality test the second would read as the
        // first and no longer match its call tree.
        std::string right = b.level <= op.level ? Parenthesized(b.engine) : b.engine;
        // A word operator next to a number's exponent would join it ("2e 3").
        Node n{left + op.engine + right, std::string(op.check) + "(" + a.check + ", " + b.check + ")", op.level,
               a.forFunctionOfX && b.forFunctionOfX};
        // The flag is combined with && on the way up, so one excluded operator deep inside
        // excludes the whole expression.
        if (std::string(op.check) == "EXP10") n.forFunctionOfX = false;  // not an operator there
        if (std::string(op.check) == "ROOT") n.forFunctionOfX = false;   // "root" takes the degree first there
        return n;
    }
    if (kind < 8) {
        const Function& f = kFunctions[Below(static_cast<int>(std::size(kFunctions)))];
        Node a = Make(depth - 1);
        // The call's own parentheses enclose the argument, so its level does not matter and the
        // result binds like an atom.
        return {std::string(f.engine) + "(" + a.engine + ")", std::string(f.check) + "(" + a.check + ")", 9,
                a.forFunctionOfX};
    }
    Node a = Make(depth - 1);
    const bool factorial = kind == 8;
    // "1+2" becomes "(1+2)!", "5" stays "5!", and "(-5)" becomes "((-5))!" because its text
    // already starts with a parenthesis.
    const std::string operand = a.level < 9 || a.engine[0] == '(' ? Parenthesized(a.engine) : a.engine;
    // A number's own text must not run into the sign ("2e5!" is fine, but
    // keep every operand in parentheses when it is not a plain atom).
    return {operand + (factorial ? "!" : "%"), std::string(factorial ? "FACT" : "PCT") + "(" + a.check + ")", 9,
            a.forFunctionOfX && factorial};
}

ExpressionGenerator::Node ExpressionGenerator::MakeWord(int radix, int depth) {
    if (depth <= 0 || Chance(30)) {
        static const char kDigits[] = "0123456789ABCDEF";
        std::string digits;
        // The lengths cap a leaf at 4095 in binary, 32767 in octal and 65535 in hexadecimal.
        // Leaves can therefore exceed an 8-bit word, and products can pass the wider ones.
        const int n = 1 + Below(radix == 2 ? 12 : radix == 8 ? 5 : 4);
        for (int k = 0; k < n; ++k) digits += kDigits[Below(radix)];
        return {digits, "WN('" + digits + "', " + std::to_string(radix) + ")", 9};
    }
    struct WordOperator {
        const char* engine;
        const char* check;
        int level;
    };
    // The bitwise words bind more loosely than "+", so "1 and 2+3" needs no parentheses. They
    // share one level, so a bitwise right operand is parenthesized even when the words differ.
    static const WordOperator kOperators[] = {
        {"+", "ADD", 2}, {"-", "SUB", 2}, {"*", "MUL", 4}, {" and ", "WAND", 1}, {" or ", "WOR", 1},
        {" xor ", "WXOR", 1},
    };
    const WordOperator& op = kOperators[Below(static_cast<int>(std::size(kOperators)))];
    Node a = MakeWord(radix, depth - 1);
    Node b = MakeWord(radix, depth - 1);
    std::string left = a.level < op.level ? Parenthesized(a.engine) : a.engine;
    std::string right = b.level <= op.level ? Parenthesized(b.engine) : b.engine;
    return {left + op.engine + right, std::string(op.check) + "(" + a.check + ", " + b.check + ")", op.level};
}

GeneratedExpression ExpressionGenerator::NextWord(int radix, int depth) {
    Node n = MakeWord(radix, depth);
    return {n.engine, n.check, false};
}

namespace {

// A signed number as both texts: "(-2.5)" and "NEG(N('2.5'))".
std::pair<std::string, std::string> Signed(const std::string& digits, bool negative) {
    if (negative) return {"(-" + digits + ")", "NEG(N('" + digits + "'))"};
    return {digits, "N('" + digits + "')"};
}

struct Operand {
    const char* digits;
    bool negative;
    const char* kind;
};
// The left magnitudes differ from the right ones, so swapped operands show up: 7-3 is 4, but 3-7
// is -4.
const Operand kLeftOperands[] = {
    {"7", false, "int+"}, {"7", true, "int-"}, {"2.5", false, "frac+"}, {"2.5", true, "frac-"},
};
const Operand kRightOperands[] = {
    {"3", false, "int+"}, {"3", true, "int-"}, {"1.5", false, "frac+"}, {"1.5", true, "frac-"},
};

// A point of the complex plane and the region it stands for. The cuts lie on
// the real axis beyond +-1 and on the imaginary axis (beyond +-i, or between
// them): a point on an imaginary-axis cut has no side the checker can hold
// the engine to, so those are met from both sides instead.
struct Point {
    // Unlike Operand, the sign is part of the text here; PointExpression splits it off.
    const char* re;
    const char* im;  // nullptr: a real point
    const char* region;
};
const Point kPoints[] = {
    {"0.5", nullptr, "real 0<x<1"},      {"-0.5", nullptr, "real -1<x<0"},
    {"2", nullptr, "real x>1"},          {"-2", nullptr, "real x<-1"},
    {"0.001", "0.5", "right of axis 0<y<1"}, {"-0.001", "0.5", "left of axis 0<y<1"},
    {"0.001", "-0.5", "right of axis -1<y<0"}, {"-0.001", "-0.5", "left of axis -1<y<0"},
    {"0.5", "0.5", "Q1 |Im|<1"},         {"-0.5", "0.5", "Q2 |Im|<1"},
    {"-0.5", "-0.5", "Q3 |Im|<1"},       {"0.5", "-0.5", "Q4 |Im|<1"},
    {"2", "1.5", "Q1 |Im|>=1"},          {"-2", "1.5", "Q2 |Im|>=1"},
    {"-2", "-1.5", "Q3 |Im|>=1"},        {"2", "-1.5", "Q4 |Im|>=1"},
    {"2", "0.001", "above cut x>1"},     {"2", "-0.001", "below cut x>1"},
    {"-2", "0.001", "above cut x<-1"},   {"-2", "-0.001", "below cut x<-1"},
    {"0.001", "2", "right of cut y>1"},  {"-0.001", "2", "left of cut y>1"},
    {"0.001", "-2", "right of cut y<-1"}, {"-0.001", "-2", "left of cut y<-1"},
};

// For re "-2" and im "0.001" this gives "((-2)+0.001*i)" and "ADD(NEG(N('2')), MUL(N('0.001'),
// I))".
GeneratedExpression PointExpression(const Point& p) {
    const bool reNegative = p.re[0] == '-';
    const auto re = Signed(reNegative ? p.re + 1 : p.re, reNegative);
    // Must come before the imaginary text is read, since a real point has a null pointer there.
    if (!p.im) return {re.first, re.second, true};
    const bool imNegative = p.im[0] == '-';
    const auto im = Signed(imNegative ? p.im + 1 : p.im, imNegative);
    return {"(" + re.first + "+" + im.first + "*i)", "ADD(" + re.second + ", MUL(" + im.second + ", I))", true};
}

}  // namespace

// Yields 8 operators times 16 operand pairs, then 25 functions times 24 points: 728 cases in table
// order.
std::vector<BranchCase> BranchCases() {
    std::vector<BranchCase> cases;
    for (const Binary& op : kBinaries)
        for (const Operand& a : kLeftOperands)
            for (const Operand& b : kRightOperands) {
                const auto left = Signed(a.digits, a.negative);
                const auto right = Signed(b.digits, b.negative);
                const std::string name(op.check);
                cases.push_back({name + " " + a.kind + " " + b.kind,
                                 {left.first + op.engine + right.first,
                                  name + "(" + left.second + ", " + right.second + ")",
                                  name != "EXP10" && name != "ROOT"}});
            }
    for (const Function& f : kFunctions)
        for (const Point& p : kPoints) {
            const GeneratedExpression z = PointExpression(p);
            // Named by the engine's spelling, so "lg" and "log" remain separate branches although
            // their check name is the same.
            cases.push_back({std::string(f.engine) + " " + p.region,
                             {std::string(f.engine) + "(" + z.engineText + ")",
                              std::string(f.check) + "(" + z.checkText + ")", true}});
        }
    return cases;
}

GeneratedExpression ExpressionGenerator::Next(int depth) {
    Node n = Make(depth);
    return {n.engine, n.check, n.forFunctionOfX};
}

}  // namespace differential

#include <cstdio>

#include "engine/zorvex_core.h"

namespace differential {

namespace {

// Any letter other than 'D' or 'G' selects radians.
int AngleModeOf(char angle) { return angle == 'D' ? kAngleDegrees : angle == 'G' ? kAngleGrads : kAngleRadians; }

std::string Shown(ZorvexCore& engine, const QNumber& value, int digits) {
    char mantissa[kFormatTextSize] = {};
    char exponent[kFormatTextSize] = {};
    engine.FormatRegister(mantissa, exponent, kBaseDecimal, 0, &value, kNotationScientific, digits, 0);
    std::string text = std::string(mantissa) + exponent;
    // Strips the leading blanks; a text of nothing but blanks becomes empty.
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

}  // namespace

std::string EngineResult(ZorvexCore& engine, const std::string& text, char angle, int digits) {
    engine.ClearError();
    engine.SetAngleMode(AngleModeOf(angle));
    const REG result = engine.Calculate(text.c_str(), 0, 10);
    // Read before the next ClearError, which would otherwise wipe the code that decides between
    // "E<code>" and a value.
    const int error = engine.GetError();
    engine.ClearError();
    if (error != 0) return "E" + std::to_string(error);
    return Shown(engine, result.dblVal, digits) + "|" + Shown(engine, result.imgVal, digits);
}

std::string FunctionOfXResult(ZorvexCore& engine, const std::string& text, char angle) {
    engine.ClearError();
    engine.SetAngleMode(AngleModeOf(angle));
    int status = 0;
    const ComplexD value = engine.EvaluateComplexAt(text.c_str(), &status, nullptr, 0, 10);
    const int error = engine.GetError();
    engine.ClearError();
    // A status other than 1 counts as failure even with no error code, and then reads "E0".
    if (error != 0 || status != 1) return "E" + std::to_string(error);
    char out[64];
    // Seventeen significant digits are enough to recover a double exactly. Two such numbers and
    // the bar take at most 49 characters, so they fit the buffer.
    std::snprintf(out, sizeof out, "%.17g|%.17g", value.x, value.y);
    return out;
}

std::string EngineWordResult(ZorvexCore& engine, const std::string& text, int radix, int wordSize) {
    engine.ClearError();
    engine.m_nWordSize = wordSize;
    const REG result = engine.Calculate(text.c_str(), 0, radix);
    const int error = engine.GetError();
    engine.ClearError();
    if (error != 0) return "E" + std::to_string(error);
    // Any radix other than 16 or 8 is shown in binary.
    const int baseId = radix == 16 ? kBaseHexadecimal : radix == 8 ? kBaseOctal : kBaseBinary;
    char digits[kFormatTextSize] = {};
    char exponent[kFormatTextSize] = {};
    engine.FormatRegister(digits, exponent, baseId, 0, &result.dblVal, kNotationNormal, 20, 0);
    return digits;
}

std::string WordMode(int radix, int wordSize) { return "W" + std::to_string(radix) + ":" + std::to_string(wordSize); }

std::string CheckLine(std::uint64_t id, const std::string& mode, const GeneratedExpression& e,
                      const std::string& engineResult, const std::string& functionOfXResult,
                      const std::string& branch) {
    // Tabs separate the fields because expressions and branch names contain spaces, as in "7 mod
    // 3". The "-" holds the column of a skipped function-of-x result, and the optional branch
    // comes last so that leaving it out shifts nothing.
    return std::to_string(id) + "\t" + mode + "\t" + e.checkText + "\t" + engineResult + "\t" +
           (e.forFunctionOfX ? functionOfXResult : std::string("-")) + "\t" + e.engineText +
           (branch.empty() ? std::string() : "\t" + branch) + "\n";
}

}  // namespace differential
