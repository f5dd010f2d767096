// The decimal expressions of the engine corpus that libqalculate reads with
// the same meaning, each in both notations: ours and libqalculate's (log10
// for lg, root(y, n) for n root y, degrees set as the angle unit).
#pragma once

#include <vector>

struct PeerExpression {
    const char* ours;
    const char* theirs;
};

inline const std::vector<PeerExpression>& PeerCorpus() {
    static const std::vector<PeerExpression> corpus = {
        {"1+2", "1+2"}, {"12.5*4-3/8", "12.5*4-3/8"}, {"0.1+0.2-0.3", "0.1+0.2-0.3"},
        {"(2+3)*(4-1)/5", "(2+3)*(4-1)/5"}, {"-7.25+3.125*2", "-7.25+3.125*2"},
        {"1234567.891/0.0003", "1234567.891/0.0003"},
        {"((1+2)*(3+4))*((5+6)*(7+8))", "((1+2)*(3+4))*((5+6)*(7+8))"}, {"17 mod 5+100 mod 7", "17 mod 5+100 mod 7"},
        {"1e10*3.5e-4", "1e10*3.5e-4"}, {"999999999999*999999999999", "999999999999*999999999999"},
        {"2^10", "2^10"}, {"2^0.5", "2^0.5"}, {"sqrt 2*sqrt 8", "sqrt(2)*sqrt(8)"}, {"sqrt(0-16)", "sqrt(0-16)"},
        {"3 root 27", "root(27, 3)"}, {"1.0001^10000", "1.0001^10000"}, {"10!", "10!"}, {"20!/18!", "20!/18!"},
        {"(1+i)^2", "(1+i)^2"}, {"sin 30", "sin(30)"}, {"cos 60+sin 30", "cos(60)+sin(30)"}, {"tan 45", "tan(45)"},
        {"asin 0.5", "asin(0.5)"}, {"atan 1*4", "atan(1)*4"}, {"sin 37.5^2+cos 37.5^2", "sin(37.5)^2+cos(37.5)^2"},
        {"sec 60", "sec(60)"}, {"csc 30", "csc(30)"}, {"sinh 1", "sinh(1)"}, {"cosh 2-sinh 2", "cosh(2)-sinh(2)"},
        {"tanh 0.5", "tanh(0.5)"}, {"asinh 1", "asinh(1)"}, {"acos 0.25", "acos(0.25)"}, {"ln 2", "ln(2)"},
        {"lg 1000", "log10(1000)"}, {"ln(e^3)", "ln(e^3)"}, {"lg 2+lg 5", "log10(2)+log10(5)"},
        {"ln(0-1)", "ln(0-1)"}, {"e^1.5", "e^1.5"}, {"ln 10/ln 2", "ln(10)/ln(2)"}, {"lg(1e-5)", "log10(1e-5)"},
    };
    return corpus;
}
