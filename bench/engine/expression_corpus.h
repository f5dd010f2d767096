// A mixed corpus of expressions as users type them: arithmetic, powers and
// roots, trigonometry, logarithms, and integer words in radix 2, 8 and 16.
#pragma once

#include <vector>

struct CorpusExpression {
    const char* text;
    int radix;
    int wordSize;
};

inline const std::vector<CorpusExpression>& ExpressionCorpus() {
    static const std::vector<CorpusExpression> corpus = {
        // arithmetic
        {"1+2", 10, 64}, {"12.5*4-3/8", 10, 64}, {"0.1+0.2-0.3", 10, 64}, {"(2+3)*(4-1)/5", 10, 64},
        {"-7.25+3.125*2", 10, 64}, {"1234567.891/0.0003", 10, 64}, {"((1+2)*(3+4))*((5+6)*(7+8))", 10, 64},
        {"50%+12.5%", 10, 64}, {"2 \xE2\x88\x86% 3", 10, 64}, {"17 mod 5+100 mod 7", 10, 64},
        {"1e10*3.5e-4", 10, 64}, {"999999999999*999999999999", 10, 64},
        // powers, roots, factorials
        {"2^10", 10, 64}, {"2^0.5", 10, 64}, {"3^3^2", 10, 64}, {"sqrt 2*sqrt 8", 10, 64},
        {"sqrt(0-16)", 10, 64}, {"3 root 27", 10, 64}, {"(0-8)^(1/3)", 10, 64}, {"1.0001^10000", 10, 64},
        {"5 exp 3", 10, 64}, {"10!", 10, 64}, {"20!/18!", 10, 64}, {"(1+i)^2", 10, 64},
        // trigonometry and hyperbolic functions
        {"sin 30", 10, 64}, {"cos 60+sin 30", 10, 64}, {"tan 45", 10, 64}, {"asin 0.5", 10, 64},
        {"atan 1*4", 10, 64}, {"sin 37.5^2+cos 37.5^2", 10, 64}, {"sec 60", 10, 64}, {"csc 30", 10, 64},
        {"sinh 1", 10, 64}, {"cosh 2-sinh 2", 10, 64}, {"tanh 0.5", 10, 64}, {"asinh 1", 10, 64},
        {"acos 0.25", 10, 64}, {"sin(1+i)", 10, 64},
        // logarithms and exponentials
        {"ln 2", 10, 64}, {"lg 1000", 10, 64}, {"ln(e^3)", 10, 64}, {"lg 2+lg 5", 10, 64},
        {"ln(0-1)", 10, 64}, {"e^1.5", 10, 64}, {"ln 10/ln 2", 10, 64}, {"lg(1e-5)", 10, 64},
        // integer words in other radices
        {"FF+1", 16, 8}, {"FFFFFFFF and 0F0F", 16, 32}, {"FFFFFFFFFFFFFFFF", 16, 64}, {"ABCD*2", 16, 16},
        {"1011+110", 2, 8}, {"11111111 shl 1", 2, 16}, {"777 mod 10", 8, 16}, {"1234 xor 7070", 8, 32},
        {"80 rtl 4", 16, 8}, {"12 nand 10", 10, 8},
    };
    return corpus;
}
