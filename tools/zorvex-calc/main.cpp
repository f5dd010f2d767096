// zorvex-calc: evaluates expressions with the engine, one result line each.
// A harness for tests and benchmarks, not a user feature.
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>

#include "calc_list.h"
#include "calc_options.h"
#include "engine/special_functions.h"
#include "engine/zorvex_core.h"
#include "key_modes.h"
#include "keyboard/led/engine_text.h"
#include "result_text.h"
#include "text_modes.h"

namespace {

void EvaluateLine(ZorvexCore& engine, const std::string& line, const CalcOptions& options) {
    if (options.mode == CalcMode::kMatrix || options.mode == CalcMode::kLatex || options.mode == CalcMode::kRoots) {
        RunTextModeLine(engine, line, options, std::cout);
        return;
    }
    if (options.mode != CalcMode::kExpression) {
        RunKeyModeLine(engine, line, options, std::cout);
        return;
    }
    // Read as the calculator pages read a typed line (a sign after an
    // operator, a percent of a sum, products side by side, the shown signs).
    const std::string text = ConvertExpressionToEngineText(line, options.radix);
    engine.ClearError();
    const REG result = engine.Calculate(text.c_str(), 0, options.radix);
    const ComplexQ value{result.dblVal, result.imgVal};
    std::cout << ResultText(engine, value, options) << '\n';
}

// Every name of the engine's keyword tables: the functions and operators
// of the expression and key engines, the special functions, the words the
// tokenizer takes and the matrix operators.
void PrintEngineNames() {
    for (const QFunctionEntry& row : QFunctionTable) std::cout << row.name << '\n';
    for (const ComplexFunctionEntry& row : ComplexFunctionTable) std::cout << row.name << '\n';
    for (const char* name : SpecialFunctionNames) std::cout << name << '\n';
    for (const char* name : TokenizerWords) std::cout << name << '\n';
    for (const MatrixOperatorEntry& row : MatrixOperatorTable) std::cout << row.name << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    CalcOptions options;
    std::string error;
    if (!ParseCalcOptions(argc, argv, &options, &error)) {
        std::cerr << "zorvex-calc: " << error << '\n' << kCalcUsage;
        return 2;
    }
    if (options.printNames) {
        PrintEngineNames();
        return 0;
    }
    auto engine = std::make_unique<ZorvexCore>();
    engine->m_nWordSize = options.wordSize;
    engine->SetAngleMode(options.angleMode);
    if (options.hasList) LoadDataList(*engine, options.list);
    if (!ApplyRegisterSettings(*engine, options, &error)) {
        std::cerr << "zorvex-calc: " << error << '\n';
        return 2;
    }

    if (!options.expressions.empty()) {
        for (const std::string& expression : options.expressions) EvaluateLine(*engine, expression, options);
        return 0;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EvaluateLine(*engine, line, options);
    }
    return 0;
}
