// Infix-to-postfix conversion by operator precedence. The parentheses stay in
// the postfix text: the evaluator uses them to find where a group's operands
// begin, which is how a lone "-" in a group becomes a negation.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

struct PriorityGroup {
    int level;
    std::vector<std::string_view> tokens;
};

// Every prefix function, "abs" included, binds tighter than any binary
// operator, so abs(-2)+1 is |-2|+1.
const PriorityGroup kPriorityGroups[] = {
    {0, {"(", ")"}},
    {1, {"<<", ">>", "and", "or", "nand", "nor", "xor"}},
    {2, {"+", "-"}},
    {3, {"mod", "shl", "shr", "rtl", "rtr"}},
    {4, {"*", "/"}},
    {5, {"^", "!", "%", "root"}},
    {6, {"exp", "iexp"}},
    {7, {"sin",  "cos",   "tan",   "ctan",  "asin",  "acos",  "atan",  "actan", "lg",    "ln",
         "log",  "sqrt",  "sinh",  "cosh",  "tanh",  "sec",   "csc",   "sech",  "csch",  "ctanh",
         "acot", "asinh", "acosh", "atanh", "acoth", "asec",  "acsc",  "asech", "acsch", "inv",
         "trans", "det",  "rank",  "eigl",  "eigv",  "diag",  "orth",  "tri",   "abs"}},
};
constexpr int kOtherTokenLevel = 8;

const std::string_view kBinaryOperators[] = {
    "+", "-", "*", "/", "^", "and", "or", "nand", "nor", "xor", "root", "mod", "shl", "shr", "rtl",
    "rtr", "exp", "iexp", kPercentChangeName,
};

const std::string_view kPrefixFunctions[] = {
    "sinh", "cosh",  "tanh",  "sin",   "cos",   "tan",  "ctan", "sqrt",  "asin",  "acos",
    "atan", "actan", "lg",    "ln",    "log",   "sec",  "csc",  "sech",  "csch",  "ctanh",
    "acot", "asinh", "acosh", "atanh", "acoth", "asec", "acsc", "asech", "acsch", "inv",
    "trans", "det",  "rank",  "eigl",  "eigv",  "diag", "orth", "tri",   "abs",
};

// What the conversion needs to know of a token, from one hash lookup.
struct TokenKind {
    int priority = kOtherTokenLevel;
    bool binary = false;
    bool prefix = false;
};

const std::unordered_map<std::string_view, TokenKind>& TokenKinds() {
    static const std::unordered_map<std::string_view, TokenKind> kinds = [] {
        std::unordered_map<std::string_view, TokenKind> m;
        // Reversed, so that the first group naming a token sets its level.
        for (auto group = std::rbegin(kPriorityGroups); group != std::rend(kPriorityGroups); ++group) {
            for (std::string_view token : group->tokens) m[token].priority = group->level;
        }
        for (std::string_view token : kBinaryOperators) m[token].binary = true;
        for (std::string_view token : kPrefixFunctions) m[token].prefix = true;
        return m;
    }();
    return kinds;
}

TokenKind KindOf(std::string_view token) {
    // One-character tokens (operators, parentheses, digits) from a table.
    static const auto singles = [] {
        std::vector<TokenKind> table(256);
        for (const auto& [name, kind] : TokenKinds()) {
            if (name.size() == 1) table[static_cast<unsigned char>(name[0])] = kind;
        }
        return table;
    }();
    if (token.size() == 1) return singles[static_cast<unsigned char>(token[0])];
    if (!token.empty() && ((token[0] >= '0' && token[0] <= '9') || token[0] == '.')) return TokenKind{};
    const auto& kinds = TokenKinds();
    const auto it = kinds.find(token);
    return it == kinds.end() ? TokenKind{} : it->second;
}

int PriorityOf(std::string_view token) { return KindOf(token).priority; }

// Every text must be read whole: an operand, ")" or a postfix operator ends a
// value, and after a value only a binary operator, ")" or a postfix operator
// may follow. Values side by side ("2(5)", "2 3", "pi(2)") would otherwise
// leave an operand unused and the result would silently be the first one.
// A "-" where a value is expected is a negation, allowed only at the start of
// the text or of a group, as before.
bool IsWellFormed(std::string_view text) {
    bool expectValue = true;
    std::string_view previous;  // empty at the start
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view token = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        if (token.empty()) continue;

        const TokenKind kind = KindOf(token);
        if (kind.binary) {
            if (expectValue && !(token == "-" && (previous.empty() || previous == "("))) return false;
            expectValue = true;
        } else if (token == "(" || kind.prefix) {
            if (!expectValue) return false;
        } else if (token == ")" || token == "%" || token == "!") {
            if (expectValue) return false;
        } else {
            if (!expectValue) return false;
            expectValue = false;
        }
        previous = token;
    }
    return !expectValue;
}

}  // namespace

int ZorvexCore::OperatorPriority(const char* token) {
    return token == nullptr ? kOtherTokenLevel : PriorityOf(token);
}

int ZorvexCore::CheckSyntax(char* tokens) {
    if (GetError() != 0 || tokens == nullptr) return 0;
    const std::size_t length = strnlen(tokens, kTokenTextSize);
    if (length >= static_cast<std::size_t>(kTokenTextSize)) {
        m_nError = kErrSyntax;
        return 0;
    }
    // The tokens are read in place; the postfix text is built apart and
    // written back only at the end.
    const std::string_view text(tokens, length);

    if (!IsWellFormed(text)) {
        m_nError = kErrSyntax;
        return 0;
    }

    // Operators wait with their level, so each token is looked up once. The
    // work lists keep their room from one text to the next (the conversion
    // never runs inside itself), so a plain text allocates nothing here.
    struct Waiting {
        std::string_view token;
        int priority;
    };
    thread_local std::vector<Waiting> operators;
    thread_local std::vector<std::string_view> output;
    thread_local std::string postfix;
    operators.clear();
    output.clear();
    bool afterBinary = false;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t blank = rest.find(' ');
        const std::string_view token = rest.substr(0, blank);
        rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
        if (token.empty()) continue;
        const TokenKind kind = KindOf(token);

        if (kind.binary) {
            if (afterBinary) {
                m_nError = kErrSyntax;
                return 0;
            }
            // Left-associative: equal levels leave first ("^" included).
            while (!operators.empty() && operators.back().priority >= kind.priority) {
                output.push_back(operators.back().token);
                operators.pop_back();
            }
            operators.push_back({token, kind.priority});
            afterBinary = true;
        } else if (token == "(") {
            operators.push_back({token, kind.priority});
            output.push_back(token);
            afterBinary = false;
        } else if (token == ")") {
            while (!operators.empty() && operators.back().token != "(") {
                output.push_back(operators.back().token);
                operators.pop_back();
            }
            if (operators.empty()) {
                m_nError = kErrSyntax;
                return 0;
            }
            output.push_back(token);
            operators.pop_back();
            // A function whose parentheses just closed has its argument: it
            // applies before any postfix sign, so sin(30)! is (sin 30)! and
            // not sin(30!).
            if (!operators.empty() && KindOf(operators.back().token).prefix) {
                output.push_back(operators.back().token);
                operators.pop_back();
            }
        } else if (kind.prefix) {
            operators.push_back({token, kind.priority});
            afterBinary = false;
        } else {
            if ((token == "%" || token == "!") && afterBinary) {
                m_nError = kErrSyntax;
                return 0;
            }
            output.push_back(token);
            afterBinary = false;
        }
    }
    while (!operators.empty()) {
        output.push_back(operators.back().token);
        operators.pop_back();
    }

    // Each token followed by a blank; the final blank is dropped when the text
    // would not fit otherwise (the tokens themselves always fit: they are the
    // input's).
    postfix.clear();
    for (std::string_view token : output) {
        postfix.append(token);
        postfix += ' ';
    }
    if (postfix.size() >= static_cast<std::size_t>(kTokenTextSize)) postfix.pop_back();
    std::memcpy(tokens, postfix.data(), postfix.size());
    tokens[postfix.size()] = '\0';
    return 1;
}
