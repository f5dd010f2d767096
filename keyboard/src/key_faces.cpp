/*
 * Turns a numeric key code into the text on its cap and into the kind of key it is. The text comes
 * from a table searched in order, the kind from a range test followed by a switch. The two lookups
 * keep no state and do not consult each other, so a new key needs a table row and, unless it is a
 * function, a place in KeyFaceKindOf too.
 */
#include "keyboard/key_faces.h"

#include <array>
#include <utility>

namespace {

// The text points to a string literal, which lasts as long as the program, so the view returned by
// KeyFaceText stays valid.
struct Face {
    int code;
    const char* text;
};

// Every code on a keyboard has its own face, so no two keys can be confused.
constexpr Face kFaces[] = {
    {0, "0"}, {1, "1"}, {2, "2"}, {3, "3"}, {4, "4"}, {5, "5"}, {6, "6"}, {7, "7"}, {8, "8"}, {9, "9"},
    {10, "A"}, {11, "B"}, {12, "C"}, {13, "D"}, {14, "E"}, {15, "F"},
    {16, "÷"}, {17, "AC"}, {18, "×"}, {20, "−"}, {21, "MR"}, {22, "."}, {23, "(−)"}, {24, "+"},
    {25, "="}, {27, "MC"}, {28, "Ans"}, {29, "2nd"}, {30, "f(x)"}, {31, "i"}, {32, "gcd"},
    {34, "log"}, {35, "ln"}, {36, "xʸ"}, {37, "x²"}, {39, "x!"}, {40, "x"}, {41, "Rand"},
    {42, "ran#"}, {43, "lcm"}, {44, "mod"}, {45, "10ˣ"}, {46, "eˣ"}, {47, "ʸ√x"}, {48, "√"},
    {50, "%"}, {51, "("}, {52, ")"}, {54, "DEL"}, {55, "◀"}, {56, "▶"}, {57, "EQN"},
    {58, "sinh"}, {59, "cosh"}, {60, "tanh"}, {61, "sin"}, {62, "cos"}, {63, "tan"},
    {64, "csc"}, {65, "sec"}, {66, "π"}, {67, "sinh⁻¹"}, {68, "cosh⁻¹"}, {69, "tanh⁻¹"},
    {70, "sin⁻¹"}, {71, "cos⁻¹"}, {72, "tan⁻¹"}, {73, "csc⁻¹"}, {74, "sec⁻¹"},
    {76, "AND"}, {77, "OR"}, {78, "XOR"}, {79, "NAND"}, {80, "NOR"}, {81, "SHL"}, {82, "SHR"},
    {83, "RTL"}, {84, "RTR"}, {85, "NOT"}, {86, "CPL"}, {87, "n"}, {88, "nCr"}, {89, "Σx"},
    {90, "σ"}, {91, "x̄"}, {92, "avd"}, {93, "dsq"}, {94, "min"}, {95, "nPr"}, {96, "Σx²"},
    {97, "s"}, {98, "med"}, {99, "mode"}, {100, "gm"}, {101, "max"},
    {112, "SYD"}, {113, "SLN"}, {114, "FV"}, {115, "PV"}, {116, "NPER"}, {117, "PMT"},
    {118, "RATE"}, {119, "DB"}, {132, "1/x"}, {161, "SPC"}, {164, "DATA"}, {167, "TVM"},
    {168, "MORT"}, {169, "LOAN"}, {170, "☰"}, {175, "const"}, {188, "DROP"}, {189, "SWAP"},
    {192, "ROLL"}, {197, "ENTER"}, {198, "IRR"}, {199, "NPV"}, {200, "|x|"}, {201, "M+"},
    {202, "M−"}, {211, "GO"}, {216, "π/2"}, {217, "MODE"}, {218, "OK"}, {219, "DRAW"},
    {220, "NEXT"}, {221, "BFLIP"}, {222, "WFLIP"}, {223, "1's"}, {225, "00"}, {226, "FF"},
    {227, "GO"}, {229, "⌨"}, {231, "CALC"}, {233, "fx"}, {234, "dist"}, {235, "TRIG"},
    {236, "ARITH"}, {237, "STK"}, {244, "∆%"}, {245, ";"},
};

}  // namespace

// Code 36 gives xʸ, while 19 has no row and gives an empty view. That view has a null data
// pointer, so test for empty before using it as a C string.
std::string_view KeyFaceText(int code) {
    for (const Face& f : kFaces)
        if (f.code == code) return f.text;
    return {};
}

// Codes 10 to 15 are the hexadecimal digits A to F. The sign key 23 counts as a digit key, whereas
// the subtraction key 20 is an operator.
KeyFaceKind KeyFaceKindOf(int code) {
    if ((code >= 0 && code <= 15) || code == 22 || code == 23 || code == 225 || code == 226)
        return KeyFaceKind::Digit;
    switch (code) {
        case 16: case 18: case 20: case 24: case 44: case 50: case 51: case 52: case 244: case 245:
            return KeyFaceKind::Operator;
        case 25: case 197: case 219: case 227: case 211: case 231:
            return KeyFaceKind::Equals;
        case 21: case 27: case 201: case 202:
            return KeyFaceKind::Memory;
        case 17: case 54: case 29: case 170: case 235: case 236: case 217: case 218: case 55: case 56:
        case 229: case 30:
            return KeyFaceKind::Command;
        // "fx" (back from the functions) and "xʸ" are drawn as the functions
        // they sit among, on the dark function caps: the command and operator
        // inks read under 4.5:1 there.
        default:
            // Codes without a face, such as 19 or a negative one, end here too, so this kind does
            // not prove that a key exists.
            return KeyFaceKind::Function;
    }
}
