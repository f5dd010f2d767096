/*
 * Parses register settings and runs the matrix, LaTeX and root modes. A --set value is checked
 * while options are parsed but kept as text; ApplyRegisterSettings parses it again once an engine
 * exists and stores it there, before any line runs. Matrix lines then evaluate on that same
 * engine. The runners clear the engine's error before calls whose outcome they test, so an earlier
 * line's failure does not show up in a later one.
 */
#include "text_modes.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <vector>

#include "result_text.h"

namespace {

// A register value of --set: a number, or rows of numbers as [[1,2],[3,4]].
struct RegisterValue {
    // After a successful matrix parse, values holds rows * cols numbers row by row. For a plain
    // number it holds one value, and rows and cols stay 0.
    int rows = 0;
    int cols = 0;
    std::vector<double> values;
    bool isMatrix = false;
};

void SkipBlanks(const std::string& text, std::size_t* at) {
    while (*at < text.size() && (text[*at] == ' ' || text[*at] == '\t')) ++*at;
}

bool ReadNumber(const std::string& text, std::size_t* at, double* value) {
    SkipBlanks(text, at);
    const char* begin = text.c_str() + *at;
    char* end = nullptr;
    *value = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number; *at then stays where the number was
    // expected.
    if (end == begin) return false;
    *at += static_cast<std::size_t>(end - begin);
    return true;
}

bool Expect(const std::string& text, std::size_t* at, char c) {
    SkipBlanks(text, at);
    // A mismatch consumes nothing but blanks, so a caller can try ',' and then test for ']' at the
    // same place.
    if (*at >= text.size() || text[*at] != c) return false;
    ++*at;
    return true;
}

// "[[a,b],[c,d]]" (rows of equal length) or a plain number.
bool ParseRegisterValue(const std::string& text, RegisterValue* out) {
    std::size_t at = 0;
    SkipBlanks(text, &at);
    // Empty text also takes the matrix path and fails at the first '['.
    if (at < text.size() && text[at] != '[') {
        double value = 0;
        if (!ReadNumber(text, &at, &value)) return false;
        SkipBlanks(text, &at);
        out->values = {value};
        return at == text.size();
    }
    out->isMatrix = true;
    if (!Expect(text, &at, '[')) return false;
    // One pass per row, one inner pass per number: "[[1,2],[3,4]]" ends with rows 2, cols 2 and
    // values 1, 2, 3, 4. On failure *out may be partly filled.
    do {
        if (!Expect(text, &at, '[')) return false;
        int cols = 0;
        do {
            double value = 0;
            if (!ReadNumber(text, &at, &value)) return false;
            out->values.push_back(value);
            ++cols;
        } while (Expect(text, &at, ','));
        if (!Expect(text, &at, ']')) return false;
        // The first row sets the width, so "[[1,2],[3]]" is refused when the second row counts 1
        // column against 2.
        if (out->rows > 0 && cols != out->cols) return false;
        out->cols = cols;
        ++out->rows;
    } while (Expect(text, &at, ','));
    if (!Expect(text, &at, ']')) return false;
    SkipBlanks(text, &at);
    // Anything but blanks after the closing bracket makes the value invalid.
    return at == text.size();
}

std::string ErrorLine(int code) { return "error " + std::to_string(code) + ": " + ErrorText(code); }

std::string NumberText(ZorvexCore& engine, double value, const CalcOptions& options) {
    // Matrix entries are doubles and may have overflowed; the number kit has
    // no infinities to show them with.
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    QNumber q;
    DoubleToQ(&value, &q);
    return ResultText(engine, ComplexQ{q, {}}, options);
}

void RunMatrixLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out) {
    engine.ClearError();
    // The radix is fixed at 10 here; options.radix still affects how the result is displayed.
    const REG result = engine.Calculate(line.c_str(), 1, 10);
    if (const int code = engine.GetError(); code != 0) {
        out << ErrorLine(code) << '\n';
        return;
    }
    // A result without matrix data is printed as a single real number.
    if (result.nType != kValueMatrix || result.nsVal.pData == nullptr) {
        out << ResultText(engine, ComplexQ{result.dblVal, {}}, options) << '\n';
        return;
    }
    for (int i = 0; i < result.nsVal.m; ++i) {
        for (int j = 0; j < result.nsVal.n; ++j) {
            if (j > 0) out << ' ';
            // Entries lie row by row: in a matrix with 3 columns, row 1, column 2 is at 1 * 3 + 2
            // = 5. The cast makes the product a size_t, not an int.
            out << NumberText(engine, result.nsVal.pData[static_cast<std::size_t>(i) * result.nsVal.n + j], options);
        }
        out << '\n';
    }
}

void RunLatexLine(ZorvexCore& engine, const std::string& line, std::ostream& out) {
    std::vector<char> buffer(ZorvexCore::kLatexTextSize, '\0');
    // Copying at most size - 1 characters into a zeroed buffer keeps the text terminated; a longer
    // line is cut. The three engine calls work on this one buffer, each taking the text the one
    // before it left.
    std::strncpy(buffer.data(), line.c_str(), buffer.size() - 1);
    engine.ExpressionToLatex(buffer.data());
    engine.SpecialFunctionToLatex(buffer.data());
    engine.AddLatexDelimiters(buffer.data());
    out << buffer.data() << '\n';
}

int CountTokens(const std::string& line) {
    std::istringstream in(line);
    std::string token;
    int count = 0;
    while (in >> token) ++count;
    return count;
}

std::string ExactText(ZorvexCore& engine, const std::string& line, int rootIndex, int* count) {
    engine.ClearError();
    char* text = engine.GetExactText(line.c_str(), rootIndex, count);
    if (text == nullptr) return "none";
    // The text is copied before the engine's buffer, which this function must release, is freed.
    std::string s = text;
    std::free(text);
    return s;
}

void RunRootsLine(ZorvexCore& engine, const std::string& line, std::ostream& out) {
    const int tokens = CountTokens(line);
    // Two or three coefficients go to the quadratic solver, four to the cubic and five to the
    // quartic.
    if (tokens == 2 || tokens == 3) {
        int count = 0;
        const std::string first = ExactText(engine, line, 0, &count);
        // A count of 2 prints the first text alone; otherwise the text for root index 1 is asked
        // for and printed on a line of its own.
        if (count == 2) {
            out << "exact: " << first << '\n';
        } else {
            out << "exact 0: " << first << '\n';
            out << "exact 1: " << ExactText(engine, line, 1, &count) << '\n';
        }
        // Drops any error left by the exact texts before the decimal solver runs.
        engine.ClearError();
        double x1 = 0, x2 = 0;
        if (engine.SolveQuadratic(line.c_str(), &x1, &x2) == 1) {
            char text[128];
            std::snprintf(text, sizeof text, "%.12lf %.12lf", x1, x2);
            out << "decimal: " << text << '\n';
        } else {
            out << "decimal: none\n";
        }
        return;
    }
    if (tokens == 4 || tokens == 5) {
        char roots[4][256] = {};
        engine.ClearError();
        const int mask = tokens == 4 ? engine.SolveCubic(line.c_str(), roots[0], roots[1], roots[2])
                                     : engine.SolveQuartic(line.c_str(), roots[0], roots[1], roots[2], roots[3]);
        out << "mask: " << mask << '\n';
        // Bit k of the mask says whether root k + 1 is printed. There are tokens - 1 candidates,
        // so four coefficients with mask 5 (binary 101) print roots 1 and 3.
        for (int k = 0; k < tokens - 1; ++k) {
            if (mask & (1 << k)) out << "root " << k + 1 << ": " << roots[k] << '\n';
        }
        return;
    }
    // Reached with none, one or more than five coefficients, so a blank line ends here too.
    out << "error: a coefficient text has 2 to 5 coefficients\n";
}

}  // namespace

bool ParseTextModeOption(const std::string& option, int argc, char** argv, int* k, CalcOptions* options,
                         std::string* error) {
    if (option == "--matrix") {
        options->mode = CalcMode::kMatrix;
        return true;
    }
    if (option == "--latex") {
        options->mode = CalcMode::kLatex;
        return true;
    }
    if (option == "--roots") {
        options->mode = CalcMode::kRoots;
        return true;
    }
    if (option != "--set") return false;
    if (*k + 1 >= argc) {
        *error = "missing value after --set";
        return true;
    }
    const std::string value = argv[++*k];
    const std::size_t equals = value.find('=');
    RegisterValue parsed;
    // The tests run left to right: a missing '=' is caught before the text after it is taken. The
    // split is at the first '=', and the name must be a register the engine knows.
    if (equals == std::string::npos || ZorvexCore::FindRegisterByName(value.substr(0, equals).c_str()) < 0 ||
        !ParseRegisterValue(value.substr(equals + 1), &parsed)) {
        *error = "bad value '" + value + "' for --set (NAME=[[1,2],[3,4]] or NAME=number)";
        return true;
    }
    // No engine is at hand here, so the checked pair is stored as text, in the order given.
    options->registerSettings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
    return true;
}

bool ApplyRegisterSettings(ZorvexCore& engine, const CalcOptions& options, std::string* error) {
    for (const auto& [name, text] : options.registerSettings) {
        RegisterValue value;
        // The result needs no check, as ParseTextModeOption stores a pair only after the same
        // parse and name lookup succeeded. That is also why values[0] exists for a plain number.
        ParseRegisterValue(text, &value);
        const int index = ZorvexCore::FindRegisterByName(name.c_str());
        // Cleared for each register, so the test below blames the right name. The first refusal
        // ends the loop, with the earlier registers already set.
        engine.ClearError();
        if (value.isMatrix) {
            engine.SetMatrixRegister(index, value.rows, value.cols, value.values.data());
        } else {
            QNumber q;
            DoubleToQ(&value.values[0], &q);
            engine.SetScalarRegister(index, &q);
        }
        if (engine.GetError() != 0) {
            *error = "cannot set register " + name + ": " + ErrorText(engine.GetError());
            return false;
        }
    }
    engine.ClearError();
    return true;
}

void RunTextModeLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options, std::ostream& out) {
    switch (options.mode) {
        case CalcMode::kMatrix: RunMatrixLine(engine, line, options, out); break;
        case CalcMode::kLatex: RunLatexLine(engine, line, out); break;
        case CalcMode::kRoots: RunRootsLine(engine, line, out); break;
        // Other modes print nothing here.
        default: break;
    }
}
