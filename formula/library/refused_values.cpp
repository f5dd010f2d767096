/*
 * Reads the operands a formula divides by straight from its text, without parsing the expression,
 * and rewrites such an operand with parameter names in place of letters. Both steps rest on the
 * same bracket matching and the same idea of a word, so a change to either helper affects what is
 * cut out and how it is worded.
 */
#include "library/refused_values.h"

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordCharacter(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_'; }

// The end of the bracketed group that opens at `open`; the text's end when
// it never closes.
std::size_t closingBracket(std::string_view text, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i + 1;
    }
    return text.size();
}

// Whether `text` is one bracketed group from end to end.
bool wholeInBrackets(std::string_view text) {
    // Comparing the first group's end with the text's size keeps "(a)+(b)" whole: its first group
    // ends at 3, not 7.
    return text.size() >= 2 && text.front() == '(' && closingBracket(text, 0) == text.size();
}

}  // namespace

std::vector<std::string> DivisorsOf(std::string_view formula) {
    std::vector<std::string> divisors;
    // The search goes on right after the slash, not after the operand, so divisors inside a
    // divisor are found too: "a/(b/c)" gives "(b/c)" and then "c".
    for (std::size_t slash = formula.find('/'); slash != std::string_view::npos; slash = formula.find('/', slash + 1)) {
        std::size_t start = slash + 1;
        while (start < formula.size() && formula[start] == ' ') ++start;
        std::size_t end = start;
        if (end < formula.size() && (formula[end] == '-' || formula[end] == '+')) ++end;
        if (end < formula.size() && formula[end] == '(') {
            end = closingBracket(formula, end);
        } else {
            while (end < formula.size() && isWordCharacter(formula[end])) ++end;
            if (end < formula.size() && formula[end] == '(') end = closingBracket(formula, end);  // a function
        }
        // A slash with no operand after it adds nothing.
        if (end > start) divisors.emplace_back(formula.substr(start, end - start));
    }
    return divisors;
}

std::string InParameterWords(std::string_view operand,
                             const std::function<std::optional<std::string>(char)>& nameOf) {
    while (wholeInBrackets(operand)) operand = operand.substr(1, operand.size() - 2);
    std::string words;
    for (std::size_t i = 0; i < operand.size();) {
        const char c = operand[i];
        if (isLetter(c)) {
            std::size_t end = i;
            while (end < operand.size() && isWordCharacter(operand[end])) ++end;
            const std::string_view word = operand.substr(i, end - i);
            // Only a word of one letter is looked up, so "sqrt" and "x1" stay as written.
            const std::optional<std::string> name = word.size() == 1 ? nameOf(c) : std::nullopt;
            words += name ? *name : std::string(word);
            i = end;
        } else if ((c == '+' || c == '-' || c == '*') && i > 0) {
            // An operator at the very start is a sign and gets no spaces: "-a*b" becomes "-", a's
            // name, " * " and b's name. Spaces in the operand are dropped, so none are doubled.
            words += std::string(" ") + c + " ";
            ++i;
        } else if (c != ' ') {
            words += c;
            ++i;
        } else {
            ++i;
        }
    }
    return words;
}
