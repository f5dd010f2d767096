/*
 * Runs one input line through the key engines or evaluates it as a function of one variable, and
 * parses the options that choose between these. The standard and RPN runners build a new engine
 * from the caller's settings, feed it the line word by word and print through ResultText. The
 * function runner works on the caller's engine itself and prints a plain double. Option parsing
 * fills CalcOptions first, CheckKeyModeOptions then tests the combination, and RunKeyModeLine
 * relies on the mode, variable and point stored there.
 */
#include "key_modes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <vector>

#include "result_text.h"

namespace {

// Radix 10 has no case of its own: it and any unlisted radix give the decimal id.
int KeyBaseIdOfRadix(int radix) {
    switch (radix) {
        case 2: return kBaseBinary;
        case 8: return kBaseOctal;
        case 16: return kBaseHexadecimal;
        default: return kBaseDecimal;
    }
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// A fresh engine per line, so that lines do not share a stack or pending keys.
std::unique_ptr<ZorvexCore> NewKeyEngine(const ZorvexCore& settingsFrom) {
    // Word size and angle mode are the settings carried over here; a further setting that key
    // lines should honour has to be copied too.
    auto engine = std::make_unique<ZorvexCore>();
    engine->m_nWordSize = settingsFrom.m_nWordSize;
    engine->SetAngleMode(settingsFrom.m_nAngleMode);
    return engine;
}

// Feeds the words one by one, each after ClearError as the calculator views
// do, and stops at the first word that fails (its error stays set).
template <typename Run>
ComplexQ FeedWords(ZorvexCore& engine, const std::string& line, Run run) {
    // The result is that of the last word run: for "2 + 3" run is called three times and the third
    // value is returned. A blank line runs nothing and gives the zero value.
    ComplexQ value{};
    for (const std::string& word : Words(line)) {
        engine.ClearError();
        value = run(engine, word.c_str());
        if (engine.GetError() != 0) break;
    }
    return value;
}

void RunStandardLine(const ZorvexCore& settings, const std::string& line, const CalcOptions& options,
                     std::ostream& out) {
    auto engine = NewKeyEngine(settings);
    const int baseId = KeyBaseIdOfRadix(options.radix);
    const ComplexQ value = FeedWords(*engine, line, [baseId](ZorvexCore& e, const char* word) {
        return e.RunStandardCommand(word, baseId);
    });
    out << ResultText(*engine, value, options) << '\n';
}

void RunRpnLine(const ZorvexCore& settings, const std::string& line, const CalcOptions& options,
                std::ostream& out) {
    auto engine = NewKeyEngine(settings);
    const int baseId = KeyBaseIdOfRadix(options.radix);
    FeedWords(*engine, line, [baseId](ZorvexCore& e, const char* word) { return e.RunRpnCommand(word, baseId); });
    // The error line comes first and the error is then cleared, because ResultText would otherwise
    // print that error again in place of each stack entry. The entries left on the stack are still
    // listed.
    if (engine->GetError() != 0) {
        out << ResultText(*engine, ComplexQ{}, options) << '\n';
        engine->ClearError();
    }
    ComplexQ* entries = nullptr;
    const int count = engine->CopyStack(&entries);
    for (int k = 0; k < count; ++k) out << ResultText(*engine, entries[k], options) << '\n';
    // The array from CopyStack belongs to this function. It starts as null, which free accepts.
    std::free(entries);
    // A blank line closes the block, since the number of entries varies from line to line.
    out << '\n';
}

void RunFunctionLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out) {
    engine.m_pszVariableName = options.fxVariable.c_str();
    engine.ClearError();
    const double value = engine.EvaluateAt(options.fxAt, line.c_str());
    if (int code = engine.GetError(); code != 0) {
        out << "error " << code << ": " << ErrorText(code) << '\n';
        return;
    }
    char text[64];
    // 17 significant digits are enough to read the same double back; the notation and digit
    // options play no part here.
    std::snprintf(text, sizeof text, "%.17g", value);
    out << text << '\n';
}

}  // namespace

bool ParseKeyModeOption(const std::string& option, int argc, char** argv, int* k, CalcOptions* options,
                        std::string* error) {
    if (option == "--standard") {
        options->mode = CalcMode::kStandard;
        return true;
    }
    if (option == "--rpn") {
        options->mode = CalcMode::kRpn;
        return true;
    }
    if (option != "--fx" && option != "--at") return false;
    // A missing value still returns true: the option was recognised, and *error carries the
    // failure.
    if (*k + 1 >= argc) {
        *error = "missing value after " + option;
        return true;
    }
    const std::string value = argv[++*k];
    if (option == "--fx") {
        if (value.empty()) *error = "bad value '' for --fx";
        options->fxVariable = value;
        options->mode = CalcMode::kFunction;
        return true;
    }
    char* end = nullptr;
    options->fxAt = std::strtod(value.c_str(), &end);
    // The whole value must be a number: "1.5x" leaves end at 'x'. An empty value leaves end on the
    // terminator, so it needs its own test.
    if (value.empty() || *end != '\0') *error = "bad value '" + value + "' for --at";
    options->hasAt = true;
    return true;
}

bool CheckKeyModeOptions(const CalcOptions& options, std::string* error) {
    // Works on the final mode, so the order of the options matters: "--fx x --at 2 --rpn" fails,
    // as --rpn has replaced the function mode while hasAt stays true.
    if ((options.mode == CalcMode::kFunction) != options.hasAt) {
        *error = "--fx and --at go together";
        return false;
    }
    return true;
}

void RunKeyModeLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out) {
    switch (options.mode) {
        case CalcMode::kStandard: RunStandardLine(engine, line, options, out); break;
        case CalcMode::kRpn: RunRpnLine(engine, line, options, out); break;
        case CalcMode::kFunction: RunFunctionLine(engine, line, options, out); break;
        default: break;  // the other modes have runners of their own
    }
}
