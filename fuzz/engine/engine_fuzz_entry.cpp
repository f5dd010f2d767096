#include "engine_fuzz_entry.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/zorvex_core.h"

namespace {

// Texts longer than the engine's work text are part of what is tried.
constexpr std::size_t kMaxText = 3 * kWorkTextSize;

void FormatEverywhere(ZorvexCore& engine, const QNumber& value) {
    static const int kBases[] = {kBaseDecimal, kBaseHexadecimal, kBaseOctal, kBaseBinary};
    static const int kNotations[] = {kNotationNormal, kNotationScientific, kNotationFixed};
    char mantissa[kFormatTextSize];
    char exponent[kFormatTextSize];
    for (int base : kBases) {
        for (int notation : kNotations) {
            engine.FormatRegister(mantissa, exponent, base, 0, &value, notation, 99, 99);
        }
    }
    char positional[kFormatTextSize];
    engine.FormatPositional(positional, kBaseDecimal, 0, &value, kNotationFixed, 64, 10);
    char fraction[kFractionTextSize];
    double d = 0;
    QToDouble(&value, &d);
    CFraction(d).ToString(fraction, 1000000000);
}

void RunKeyWords(ZorvexCore& engine, const std::string& text, int radix) {
    static const int kBaseOfRadix[17] = {0, 0, kBaseBinary, 0, 0, 0, 0, 0, kBaseOctal,
                                         0, kBaseDecimal, 0, 0, 0, 0, 0, kBaseHexadecimal};
    const int base = kBaseOfRadix[radix];
    std::string word;
    int words = 0;
    auto press = [&] {
        if (word.empty()) return;
        engine.ClearError();
        engine.RunStandardCommand(word.c_str(), base);
        engine.ClearError();
        engine.RunRpnCommand(word.c_str(), base);
        word.clear();
        ++words;
    };
    for (char c : text) {
        if (words >= 256) break;  // enough presses to reach every state
        if (c == ' ' || c == '\n') {
            press();
        } else {
            word += c;
        }
    }
    press();
    engine.ResetStack();
}

}  // namespace


int ZorvexEngineFuzzOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const int kRadixes[] = {2, 8, 10, 16};
    static const int kWords[] = {8, 16, 32, 64};
    const int radix = kRadixes[data[0] & 3];
    const int word = kWords[(data[0] >> 2) & 3];
    const int angle = (data[0] >> 4) % 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), std::min(size - 1, kMaxText));
    const char* expr = text.c_str();  // stops at an embedded NUL, as a C caller would

    auto engine = std::make_unique<ZorvexCore>();
    engine->m_nWordSize = word;
    engine->SetAngleMode(angle);

    engine->ClearError();
    int status = 0;
    const ComplexQ value = engine->EvaluateExpression(expr, &status, nullptr, nullptr, radix);
    FormatEverywhere(*engine, value.r);
    FormatEverywhere(*engine, value.i);

    engine->ClearError();
    const ComplexQ x = {value.i, value.r};
    engine->EvaluateExpression(expr, &status, "x", &x, radix);

    engine->ClearError();
    char work[kTokenTextSize] = {};
    std::strncpy(work, expr, kWorkTextSize - 1);
    if (engine->Tokenize(work, radix, "x")) engine->CheckSyntax(work);

    // The whole road of a calculator view: special functions (the list ones
    // over a small data list), then the evaluator; and matrix mode.
    engine->ClearError();
    static const double kList[] = {2, 4, 4, 4, 5, 5, 7, 9};
    engine->SetMatrixRegister(29, 8, 1, kList);
    engine->ClearError();
    engine->Calculate(expr, 0, radix);
    engine->ClearError();
    engine->Calculate(expr, 1, radix);

    // The plotter's road: the same text as a function of x, at a few points.
    engine->m_pszVariableName = "x";
    for (double at : {0.0, -1.5, 1e300}) {
        engine->ClearError();
        engine->EvaluateAt(at, expr);
    }
    engine->m_pszVariableName = nullptr;

    // The formula views' road: the text as LaTeX, in one 8192-char buffer.
    {
        std::string latex(ZorvexCore::kLatexTextSize, '\0');
        std::strncpy(latex.data(), expr, ZorvexCore::kLatexTextSize - 1);
        engine->ClearError();
        engine->ExpressionToLatex(latex.data());
        engine->SpecialFunctionToLatex(latex.data());
        engine->AddLatexDelimiters(latex.data());
    }

    // The equation solver's road: the text as a coefficient list.
    if (std::strlen(expr) < 600) {
        engine->ClearError();
        double r1 = 0, r2 = 0;
        engine->SolveQuadratic(expr, &r1, &r2);
        int count = 0;
        for (int k = 1; k <= 2; ++k) {
            engine->ClearError();
            std::free(engine->GetExactText(expr, k, &count));
        }
        char roots[4][kFormatTextSize];
        engine->ClearError();
        engine->SolveCubic(expr, roots[0], roots[1], roots[2]);
        engine->ClearError();
        engine->SolveQuartic(expr, roots[0], roots[1], roots[2], roots[3]);
    }

    // The key engines: the text's blank-separated words as key presses.
    RunKeyWords(*engine, text, radix);

    engine->ClearError();
    const int otherRadix = radix == 16 ? 2 : 16;
    if (char* converted = engine->ConvertRadixInText(expr, radix, otherRadix)) std::free(converted);

    engine->ClearError();
    engine->ResetStackToValue(&value);
    char** texts = nullptr;
    const int count = engine->GetStackTexts(&texts, kBaseDecimal, 143, 4, kNotationFraction, 2);
    for (int k = 0; k < count; ++k) std::free(texts[k]);
    std::free(texts);

    engine->ClearError();
    return 0;
}
