/*
 * Turns a key code into the UTF-8 pieces the key puts into the editor, each piece becoming one
 * object that the caret passes and delete removes as a whole. The table is built on the first
 * lookup: the fixed rows first, then the digits, then a sort by code, which the binary search in
 * EditorKeyObjectsFor relies on. Nothing changes it afterwards, so a returned pointer stays good
 * until the program's statics are destroyed.
 */
#include "editor_keys.h"

#include <algorithm>

#include "keyboard/key_codes.h"

namespace {

using namespace KeyCode;

// Signs as the editor shows them.
#define TIMES "\xC3\x97"
#define DIVIDE "\xC3\xB7"
#define MINUS "\xE2\x88\x92"
// The parenthesis belongs to the sign: both go in as one object and one delete takes both out.
#define ROOT "\xE2\x88\x9A("

const std::vector<EditorKeyObjects>& table() {
    static const std::vector<EditorKeyObjects> keys = [] {
        // Rows may stand in any order, since the sort below arranges them, but a code needs a
        // single row. The split into pieces decides what delete removes: the square key gives "^"
        // and "2", so one delete at the end leaves "^".
        std::vector<EditorKeyObjects> t = {
            {KeyDivide, {DIVIDE}},
            {KeyMultiply, {TIMES}},
            {KeyMinus, {MINUS}},
            {KeyNegative, {"(-"}},
            {KeyPlus, {"+"}},
            {KeyAnswer, {"[ans]"}},
            {KeyImaginary, {"i"}},
            {KeyGcd, {"gcd("}},
            {KeyLcm, {"lcm("}},
            {KeyRandom, {"ran("}},
            {KeyFibonacci, {"fib("}},
            {KeyExp, {"exp"}},
            {KeyLog10, {"lg("}},
            {KeyLn, {"ln("}},
            {KeyPower, {"^"}},
            {KeySquare, {"^", "2"}},
            {KeyCube, {"^", "3"}},
            {KeyFactorial, {"!"}},
            {KeyVariableX, {"x"}},
            {KeyMod, {" mod "}},
            {KeyTenPower, {"10", "^"}},
            {KeyEPower, {"e", "^"}},
            {KeyRoot, {ROOT}},
            {KeySquareRoot, {"2", ROOT}},
            {KeyCubeRoot, {"3", ROOT}},
            {KeyPercent, {"%"}},
            {KeyOpenParen, {"("}},
            {KeyCloseParen, {")"}},
            {KeySinh, {"sinh("}},
            {KeyCosh, {"cosh("}},
            {KeyTanh, {"tanh("}},
            {KeySin, {"sin("}},
            {KeyCos, {"cos("}},
            {KeyTan, {"tan("}},
            {KeyCsc, {"csc("}},
            {KeySec, {"sec("}},
            {KeyPi, {"pi"}},
            {KeyAsinh, {"asinh("}},
            {KeyAcosh, {"acosh("}},
            {KeyAtanh, {"atanh("}},
            {KeyAsin, {"asin("}},
            {KeyAcos, {"acos("}},
            {KeyAtan, {"atan("}},
            {KeyAcsc, {"acsc("}},
            {KeyAsec, {"asec("}},
            {KeyAnd, {" and "}},
            {KeyOr, {" or "}},
            {KeyXor, {" xor "}},
            {KeyNand, {" nand "}},
            {KeyNor, {" nor "}},
            {KeyShl, {" shl "}},
            {KeyShr, {" shr "}},
            {KeyRtl, {" rtl "}},
            {KeyRtr, {" rtr "}},
            {KeyNot, {"not("}},
            {KeyCpl, {"cpl("}},
            {KeyIntegral, {"\xE2\x88\xAB("}},
            {KeyDerivative, {"\xCE\xB4("}},
            {KeyEvaluate, {"\xC6\x92("}},
            {KeyFnRoot, {"fnRoot("}},
            {KeyProduct, {"\xE2\x88\x8F("}},
            {KeySummation, {"\xE2\x88\x91("}},
            {KeyReciprocal, {"1", DIVIDE}},
            {KeyMinusSign, {"-"}},
            {KeySpace, {" "}},
            {KeySlash, {"/"}},
            {KeyHalfPi, {"pi", DIVIDE, "2"}},
            {KeySemicolon, {";"}},
        };
        static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
                                             "A", "B", "C", "D", "E", "F"};
        // The key code itself is the index, so the codes from KeyDigit0 to KeyHexF have to lie
        // within 0 to 15; code 10 gives "A".
        for (int c = KeyDigit0; c <= KeyHexF; ++c) t.push_back({c, {digits[c]}});
        std::sort(t.begin(), t.end(), [](const auto& a, const auto& b) { return a.code < b.code; });
        return t;
    }();
    return keys;
}

}  // namespace

const EditorKeyObjects* EditorKeyObjectsFor(int code) {
    const auto& t = table();
    auto it = std::lower_bound(t.begin(), t.end(), code, [](const EditorKeyObjects& k, int c) { return k.code < c; });
    // A code without a row lands on the next higher row or on the end, so the code is compared
    // again before the row is handed out.
    return it != t.end() && it->code == code ? &*it : nullptr;
}
