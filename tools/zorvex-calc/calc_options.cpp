/*
 * Turns the command line into a CalcOptions, walking the arguments once from left to right. Words
 * without a leading double dash collect as expressions; the rest go first to the key-mode parser,
 * then to the text-mode parser, and last to the value options handled here. A repeated value
 * option overwrites the earlier one. The first failure ends the walk with a message in *error and
 * leaves the options read so far in place.
 */
#include "calc_options.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "calc_list.h"
#include "key_modes.h"
#include "text_modes.h"

// The last line repeats the initial values of CalcOptions, so the two must change together.
const char kCalcUsage[] =
    "usage: zorvex-calc [--radix 2|8|10|16] [--word 8|16|32|64] [--angle deg|rad|grad]\n"
    "                   [--notation normal|sci|fix] [--fix N] [--digits N] [--list v1;v2;...]\n"
    "                   [--standard | --rpn | --fx VAR --at X | --matrix | --latex | --roots]\n"
    "                   [--set NAME=[[1,2],[3,4]]] [EXPR ...]\n"
    "       zorvex-calc --names\n"
    "Evaluates each EXPR, or each line of standard input, and prints one result line each.\n"
    "--standard, --rpn: each line is key words for the standard or RPN engine (the RPN\n"
    "stack is printed bottom first, then a blank line); --fx VAR --at X: each line is\n"
    "a function of VAR evaluated at X.\n"
    "--matrix: each line is a matrix expression over the registers that --set fills\n"
    "(a matrix result is printed one row per line); --latex: each line's LaTeX text;\n"
    "--roots: each line is blank-separated coefficients, highest power first.\n"
    "--names: prints every name of the engine's keyword tables, one a line.\n"
    "Defaults, as the calculator pages: --radix 10 --word 32 --angle deg --digits 12.\n";

namespace {

// Out-of-range text needs no errno check: strtol then returns the limit of long, which the range
// test rejects for bounds such as 0 to 99. "4x" fails because end stops at the x, and *out keeps
// its old value on failure.
bool ParseInt(const char* text, int low, int high, int* out) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < low || value > high) return false;
    *out = static_cast<int>(value);
    return true;
}

template <typename Map>
bool ParseChoice(const Map& choices, const char* text, int* out) {
    auto it = choices.find(text);
    if (it == choices.end()) return false;
    *out = it->second;
    return true;
}

}  // namespace

bool ParseCalcOptions(int argc, char** argv, CalcOptions* options, std::string* error) {
    static const std::map<std::string, int> kRadixes = {{"2", 2}, {"8", 8}, {"10", 10}, {"16", 16}};
    static const std::map<std::string, int> kWords = {{"8", 8}, {"16", 16}, {"32", 32}, {"64", 64}};
    static const std::map<std::string, int> kAngles = {{"deg", 0}, {"rad", 1}, {"grad", 2}};
    static const std::map<std::string, int> kNotations = {{"normal", 135}, {"sci", 136}, {"fix", 137}};

    for (int k = 1; k < argc; ++k) {
        const std::string option = argv[k];
        // A single minus does not make an option, so "-3+5" is an expression.
        if (option.rfind("--", 0) != 0 || option == "--") {
            options->expressions.emplace_back(argv[k]);
            continue;
        }
        if (option == "--names") {
            options->printNames = true;
            continue;
        }
        // True means the option was taken, even if it failed; only the text in *error tells the
        // two apart, so the caller must pass in an empty string.
        if (ParseKeyModeOption(option, argc, argv, &k, options, error)) {
            if (!error->empty()) return false;
            continue;
        }
        if (ParseTextModeOption(option, argc, argv, &k, options, error)) {
            if (!error->empty()) return false;
            continue;
        }
        // Options that stand alone must be handled above, or one in last place would be refused
        // here.
        if (k + 1 >= argc) {
            *error = "missing value after " + option;
            return false;
        }
        const char* value = argv[++k];
        bool ok = false;
        if (option == "--radix") ok = ParseChoice(kRadixes, value, &options->radix);
        else if (option == "--word") ok = ParseChoice(kWords, value, &options->wordSize);
        else if (option == "--angle") ok = ParseChoice(kAngles, value, &options->angleMode);
        else if (option == "--notation") ok = ParseChoice(kNotations, value, &options->notation);
        else if (option == "--fix") ok = ParseInt(value, 0, 99, &options->fixDigits);
        else if (option == "--digits") ok = ParseInt(value, 1, 99, &options->digits);
        else if (option == "--list") {
            // Set even for an empty text, which tells an empty list from no list.
            options->hasList = true;
            if (!ParseDataList(value, &options->list, error)) return false;
            ok = true;
        }
        else {
            *error = "unknown option " + option;
            return false;
        }
        if (!ok) {
            *error = "bad value '" + std::string(value) + "' for " + option;
            return false;
        }
    }
    // Runs after the loop, so the check sees the final options in whatever order they were given.
    return CheckKeyModeOptions(*options, error);
}
