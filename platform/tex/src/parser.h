// Reads a LaTeX math text into a node tree. It never fails on unknown or
// malformed input (which becomes placeholder boxes or is dropped); it fails
// only when groups nest deeper than the limit.
#pragma once

#include <string_view>
#include <vector>

#include "ast.h"
#include "lexer.h"
#include "symbols.h"

namespace tex {

// Parses `text` into `tree`; false when the nesting limit is passed.
bool ParseLatex(std::string_view text, int maxNesting, Tree& tree);

class Parser {
public:
    Parser(std::string_view text, int maxNesting, Tree& tree) : lexer_(text), maxNesting_(maxNesting), tree_(tree) {}
    bool run();

private:
    // Where a list ends; the token that ends it is left unread.
    enum Context : unsigned {
        kTop,        // at the end of the text
        kGroup,      // at "}" (read), or the end
        kLeftRight,  // at \right, or at "}" or the end (\left without \right)
        kCell,       // at "&", "\\", \end, or the end
        kBracket,    // at "]" (read), or the end
        kMathInText, // at "$" (read), or "}" or the end
    };
    struct State {
        bool textMode = false;
        LetterStyle letters = kLetterItalic;
    };

    int parseList(State state, Context context, bool allowLines);
    bool handleToken(State& state, Context context, std::size_t lineStart, bool& stop, bool& lineBreak);
    int parseArgument(State state);
    int parseCommand(State& state, const Token& token, std::size_t lineStart);
    int parseDelimited(State state);
    int parseEnvironment();
    int parseSqrt(State state);
    int parseHSpace();
    std::uint32_t readDelimiter();
    std::string_view readRawGroup();
    void attachScript(bool superscript, int script, std::size_t lineStart);
    void attachPrimes(int count, std::size_t lineStart);

    int add(const Node& node);
    int makeList(std::size_t itemStart);
    int charNode(std::uint32_t cp, const State& state);
    bool enter();
    void leave() { --depth_; }

    Lexer lexer_;
    int maxNesting_;
    Tree& tree_;
    int depth_ = 0;
    bool tooDeep_ = false;
    std::vector<int> items_;  // children of the lists being built, innermost last
};

}  // namespace tex
