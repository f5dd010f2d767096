/*
 * Turns LaTeX text into a tree of nodes kept in one vector and linked by index, with -1 for no
 * node. Parsing is recursive descent: the list reader takes one token at a time, and the token
 * handler calls back into it for whatever nests. Finished items wait on one stack shared by the
 * open lists; each list remembers where its part starts and folds that part into a chain when it
 * ends. Nesting past the limit sets a flag that makes the open lists stop, and the parse then
 * reports failure.
 */
#include "parser.h"

#include <algorithm>
#include <array>
#include <string>

namespace tex {
namespace {

// A blank typed as "\ " or "~" and an interword blank of text.
constexpr float kTextSpaceEms = 0.0f;  // the layout takes the font's own blank

// Largest horizontal space \hspace may ask for, in points; keeps a typo from
// asking for a bitmap kilometres wide.
constexpr float kMaxSpacePoints = 2000.0f;

// How one environment is set. A delimiter of 0 means no bracket on that side, so cases has a brace
// on the left only.
struct Environment {
    const char* name;
    std::uint32_t left;
    std::uint32_t right;
    char alignment;   // 'c' centred, 'l' left, 'a' alternating right/left
    float gapEms;     // between columns
    bool scriptSize;  // cells in script style
};

// The first entry doubles as the fallback for unknown names, so matrix must stay at the front.
// Names are compared whole, which is why starred forms have entries of their own.
constexpr Environment kEnvironments[] = {
    {"matrix", 0, 0, 'c', 1.0f, false},       {"pmatrix", '(', ')', 'c', 1.0f, false},
    {"bmatrix", '[', ']', 'c', 1.0f, false},  {"Bmatrix", '{', '}', 'c', 1.0f, false},
    {"vmatrix", '|', '|', 'c', 1.0f, false},  {"Vmatrix", 0x2016, 0x2016, 'c', 1.0f, false},
    {"smallmatrix", 0, 0, 'c', 0.5f, true},   {"array", 0, 0, 'c', 1.0f, false},
    {"cases", '{', 0, 'l', 1.0f, false},      {"aligned", 0, 0, 'a', 0.0f, false},
    {"align", 0, 0, 'a', 0.0f, false},        {"align*", 0, 0, 'a', 0.0f, false},
    {"split", 0, 0, 'a', 0.0f, false},        {"eqnarray", 0, 0, 'a', 0.0f, false},
    {"eqnarray*", 0, 0, 'a', 0.0f, false},    {"gathered", 0, 0, 'c', 0.0f, false},
    {"gather", 0, 0, 'c', 0.0f, false},       {"gather*", 0, 0, 'c', 0.0f, false},
};

const Environment& FindEnvironment(std::string_view name) {
    for (const Environment& environment : kEnvironments) {
        if (name == environment.name) return environment;
    }
    return kEnvironments[0];  // an unknown environment is set as a plain matrix
}

// Column alignment codes in Node::aux.
constexpr std::uint32_t kAlignCentre = 0, kAlignLeft = 1, kAlignRight = 2;
// Two bits for each of 16 columns fill the 32 bits of the code exactly.
constexpr int kAlignedColumns = 16;

// Packs one two-bit code per column, with the first column in the lowest bits. A column string
// takes precedence over the environment's own alignment: "l|r" gives 1 for the first column and 2
// << 2 for the second, 9 in all. Columns the string does not reach stay 0, which is centred.
std::uint32_t AlignmentBits(const Environment& environment, std::string_view columns) {
    std::uint32_t bits = 0;
    if (!columns.empty()) {
        int column = 0;
        for (char c : columns) {
            if (column >= kAlignedColumns) break;
            const std::uint32_t code = c == 'l' ? kAlignLeft : c == 'r' ? kAlignRight : c == 'c' ? kAlignCentre : 99;
            // Rules and other characters are skipped without using up a column.
            if (code == 99) continue;
            bits |= code << (2 * column++);
        }
        return bits;
    }
    for (int column = 0; column < kAlignedColumns; ++column) {
        std::uint32_t code = kAlignCentre;
        if (environment.alignment == 'l') code = kAlignLeft;
        // Right then left makes each pair meet at its "&", so the relation signs line up; the bits
        // repeat as 0x66666666.
        if (environment.alignment == 'a') code = column % 2 == 0 ? kAlignRight : kAlignLeft;
        bits |= code << (2 * column);
    }
    return bits;
}

// Reads a length such as "50", "1.5em" or "-3mu" into a space node.
Node SpaceFromLength(std::string_view text) {
    // Reads signs, digits, an optional fraction and then two letters of unit. For "-1.5em" the
    // value becomes 1, then 1.5, then -1.5, and flags 0 marks it as ems. Text without digits gives
    // 0.
    Node node;
    node.kind = NodeKind::kSpace;
    std::size_t i = 0;
    // Each minus flips the sign, so "--2" is positive.
    bool negative = false;
    while (i < text.size() && (text[i] == '-' || text[i] == '+')) negative ^= text[i++] == '-';
    double value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10) value += (text[i] - '0') * scale;
    }
    if (negative) value = -value;
    // Units: ems, math units (1/18 em), or points (one point is one pixel).
    const std::string_view unit = text.substr(i, 2);
    // An ex has no flag of its own: it is turned into 0.45 em. The centimetre, millimetre and inch
    // factors convert to points.
    struct Unit {
        const char* name;
        double factor;
        std::uint8_t flags;
    };
    static constexpr Unit kUnits[] = {{"em", 1, 0},    {"ex", 0.45, 0},          {"mu", 1, kSpaceMu},
                                      {"cm", 28.45, kSpacePoints}, {"mm", 2.845, kSpacePoints},
                                      {"in", 72, kSpacePoints}};
    // A missing or unknown unit counts as points, so "50" is 50 points.
    Unit chosen{"pt", 1, kSpacePoints};
    for (const Unit& candidate : kUnits) {
        if (unit == candidate.name) chosen = candidate;
    }
    value *= chosen.factor;
    node.flags = chosen.flags;
    // The limit depends on the unit kept in the node: 2000 points, 1800 math units or 100 ems, the
    // last two being the same length.
    const double limit = chosen.flags == kSpacePoints ? kMaxSpacePoints : chosen.flags == kSpaceMu ? 18 * 100.0 : 100.0;
    node.value = static_cast<float>(std::clamp(value, -limit, limit));
    return node;
}

// A relation and its struck-through form, looked up by \not.
struct NegatedRelation {
    std::uint32_t plain;
    std::uint32_t negated;
};
constexpr NegatedRelation kNegations[] = {{'=', 0x2260},    {'<', 0x226E},    {'>', 0x226F},
                                          {0x2208, 0x2209}, {0x2261, 0x2262}, {0x2282, 0x2284},
                                          {0x2283, 0x2285}, {0x223C, 0x2241}, {0x2248, 0x2249},
                                          {0x2264, 0x2270}, {0x2265, 0x2271}};

}  // namespace

// Empties `tree` first, so one tree can be reused between calls. A false result means the nesting
// limit was hit, and the tree then holds only what was read up to that point.
bool ParseLatex(std::string_view text, int maxNesting, Tree& tree) {
    tree.nodes.clear();
    tree.root = -1;
    Parser parser(text, maxNesting, tree);
    return parser.run();
}

bool Parser::run() {
    depth_ = -1;  // the outermost list is not nested in anything
    tree_.root = parseList(State{}, kTop, true);
    return !tooDeep_;
}

// Counts one level of nesting and must be paired with leave() only when it returns true. With a
// limit of 2 the outermost list is level 0 and two more levels fit; the next one fails. The
// failure sticks, so later calls are refused as well.
bool Parser::enter() {
    if (tooDeep_) return false;
    if (depth_ + 1 > maxNesting_) {
        tooDeep_ = true;
        return false;
    }
    ++depth_;
    return true;
}

// Appending may move the whole vector, so a reference into tree_.nodes must not be used after a
// call to this.
int Parser::add(const Node& node) {
    tree_.nodes.push_back(node);
    return static_cast<int>(tree_.nodes.size()) - 1;
}

// Chains the items from `itemStart` up through their next fields, takes them off the stack and
// returns the new list. With items 7, 9, 12 and a start of 1, the list begins at 9, 9 points to
// 12, 12 ends the chain and only 7 stays on the stack. An item can be in one chain only, because
// the link is stored in the node itself.
int Parser::makeList(std::size_t itemStart) {
    Node list;
    list.kind = NodeKind::kList;
    int previous = -1;
    for (std::size_t i = itemStart; i < items_.size(); ++i) {
        const int id = items_[i];
        if (previous < 0) {
            list.a = id;
        } else {
            tree_.nodes[previous].next = id;
        }
        previous = id;
    }
    if (previous >= 0) tree_.nodes[previous].next = -1;
    items_.resize(itemStart);
    return add(list);
}

// Makes a character node in the current letter style. Math looks up both the code point and its
// atom class; text has no class, so it takes no part in spacing by class.
int Parser::charNode(std::uint32_t cp, const State& state) {
    Node node;
    node.kind = NodeKind::kChar;
    node.textMode = state.textMode;
    if (state.textMode) {
        node.cp = StyledCodepoint(cp, state.letters);
        node.cls = AtomClass::kNone;
    } else {
        const MathChar mathChar = MathCharFor(cp, state.letters);
        node.cp = mathChar.cp;
        node.cls = mathChar.cls;
    }
    return add(node);
}

// Reads items until handleToken() reports the end that `context` calls for, and returns a list, or
// a block of lines if there were breaks. It returns -1 only if the nesting limit refuses entry.
// Items below lineStart belong to enclosing lists and are left alone.
int Parser::parseList(State state, Context context, bool allowLines) {
    if (!enter()) return -1;
    std::vector<int> lines;
    const std::size_t lineStart = items_.size();
    for (;;) {
        bool stop = false;
        bool lineBreak = false;
        // Once the limit is hit, each open list ends here instead of reading the rest of the text.
        if (tooDeep_) break;
        handleToken(state, context, lineStart, stop, lineBreak);
        if (stop) break;
        // makeList() empties the stack back to lineStart, so the next line starts fresh. Where
        // lines are not allowed, the break has no effect.
        if (lineBreak && allowLines) lines.push_back(makeList(lineStart));
    }
    // In text, the blank the bracket pass puts before \right is not wanted.
    if (context == kLeftRight && state.textMode) {
        while (items_.size() > lineStart && tree_.nodes[items_.back()].kind == NodeKind::kTextSpace) items_.pop_back();
    }
    const int last = makeList(lineStart);
    leave();
    if (lines.empty()) return last;
    if (tree_.nodes[last].a >= 0) lines.push_back(last);  // a trailing "\\" adds no line
    // A single line needs no block: "a\\" gives the same shape as "a". Empty lines in the middle
    // are kept.
    if (lines.size() == 1) return lines.front();
    Node block;
    block.kind = NodeKind::kLines;
    block.a = lines.front();
    // The line lists are chained through the same next field that makeList() uses for items.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) tree_.nodes[lines[i]].next = lines[i + 1];
    tree_.nodes[lines.back()].next = -1;
    return add(block);
}

// Handles one token of a list and reports back through `stop` and `lineBreak`. Whether a closing
// token is consumed depends on who must see it next: a cell leaves "&", "\\" and \end for
// parseEnvironment(), and a \left list leaves \right for parseDelimited().
bool Parser::handleToken(State& state, Context context, std::size_t lineStart, bool& stop, bool& lineBreak) {
    // A copy, because the lexer's lookahead slot is overwritten by later peeks while the token is
    // still needed.
    const Token token = lexer_.peek();
    switch (token.kind) {
        case TokenKind::kEnd:
            stop = true;
            return true;
        case TokenKind::kCloseBrace:
            if (context == kTop) {
                lexer_.next();  // an unmatched "}" is dropped
            } else {
                // Only a braced group consumes its "}". Other inner lists end but leave it, so in
                // "{\left( x}" the \left list stops and the group around it still finds its brace.
                if (context == kGroup) lexer_.next();
                stop = true;
            }
            return true;
        case TokenKind::kAlign:
            if (context == kCell) {
                stop = true;
            } else {
                lexer_.next();
            }
            return true;
        case TokenKind::kMathShift:
            lexer_.next();
            // A "$" closes only the math it opened. In text it starts a math list with fresh
            // italic letters; elsewhere in math it is dropped.
            if (context == kMathInText) {
                stop = true;
            } else if (state.textMode) {
                State math{false, kLetterItalic};
                const int list = parseList(math, kMathInText, true);
                if (list >= 0) items_.push_back(list);
            }
            return true;
        case TokenKind::kBlank:
        case TokenKind::kTie:
            lexer_.next();
            // Blanks mean nothing in math, but a tie gives a space in either mode.
            if (state.textMode || token.kind == TokenKind::kTie) {
                Node space;
                space.kind = NodeKind::kTextSpace;
                space.value = kTextSpaceEms;
                items_.push_back(add(space));
            }
            return true;
        case TokenKind::kInvalid: {
            lexer_.next();
            Node missing;
            missing.kind = NodeKind::kMissing;
            items_.push_back(add(missing));
            return true;
        }
        case TokenKind::kChar:
            // A "]" ends only the optional argument itself; inside braces within that argument it
            // is an ordinary character.
            if (context == kBracket && token.cp == ']') {
                lexer_.next();
                stop = true;
                return true;
            }
            lexer_.next();
            // In math, a run of apostrophes is gathered first so that the whole run becomes one
            // superscript. In text each one is a plain character.
            if (!state.textMode && token.cp == '\'') {
                int count = 1;
                while (lexer_.peek().is(TokenKind::kChar) && lexer_.peek().cp == '\'') {
                    lexer_.next();
                    ++count;
                }
                attachPrimes(count, lineStart);
            } else {
                items_.push_back(charNode(token.cp, state));
            }
            return true;
        case TokenKind::kOpenBrace: {
            lexer_.next();
            const int group = parseList(state, kGroup, true);
            if (group >= 0) items_.push_back(group);
            return true;
        }
        case TokenKind::kSuperscript:
        case TokenKind::kSubscript: {
            lexer_.next();
            // Reading the argument leaves items_ as it was, so the base is still the last item
            // when the script is attached.
            const int script = parseArgument(state);
            attachScript(token.kind == TokenKind::kSuperscript, script, lineStart);
            return true;
        }
        case TokenKind::kCommand:
            break;
    }
    // Commands that end lists.
    if (token.name == "\\") {
        if (context == kCell) {
            stop = true;
        } else {
            lexer_.next();
            lineBreak = true;
        }
        return true;
    }
    // Any other list passes \right on to parseCommand(), which draws it as a bracket.
    if (token.name == "right" && context == kLeftRight) {
        stop = true;
        return true;
    }
    if (token.name == "end") {
        if (context == kCell) {
            stop = true;
        } else {
            lexer_.next();
            // Reads past the environment name, which would otherwise show up as text.
            readRawGroup();
        }
        return true;
    }
    lexer_.next();
    const int node = parseCommand(state, token, lineStart);
    if (node >= 0) items_.push_back(node);
    return true;
}

// Reads one argument: a braced group, a single character or a command with its own arguments. So
// \frac12 takes 1 and then 2. A result of -1 means there is no argument, and callers store it as
// an empty slot.
int Parser::parseArgument(State state) {
    lexer_.skipBlanks();
    const Token token = lexer_.peek();
    switch (token.kind) {
        case TokenKind::kOpenBrace:
            lexer_.next();
            return parseList(state, kGroup, true);
        case TokenKind::kChar:
            lexer_.next();
            return charNode(token.cp, state);
        case TokenKind::kInvalid: {
            lexer_.next();
            Node missing;
            missing.kind = NodeKind::kMissing;
            return add(missing);
        }
        case TokenKind::kCommand: {
            // These belong to the enclosing list or environment, which needs to see them to end a
            // row, a cell or a \left.
            if (token.name == "\\" || token.name == "end" || token.name == "right") return -1;
            lexer_.next();
            // Chains without braces, such as \hat\hat\hat x, recurse through here without opening
            // a list, so they are counted as nesting too.
            if (!enter()) return -1;
            // Passing the current stack size as the line start tells \limits that there is nothing
            // before it to change.
            const int node = parseCommand(state, token, items_.size());
            leave();
            return node;
        }
        default:
            return -1;  // an empty argument; the token stays for the list
    }
}

// Attaches a script to the last item of the line. For x_1^2, the first call replaces x on the
// stack with a scripts node holding x and the subscript, and the second fills that node's free
// superscript slot. `script` may be -1 for a missing argument.
void Parser::attachScript(bool superscript, int script, std::size_t lineStart) {
    int base = items_.size() > lineStart ? items_.back() : -1;
    if (base >= 0) {
        const NodeKind kind = tree_.nodes[base].kind;
        // A style or size switch draws nothing, so it cannot carry a script; the script then
        // stands without a base, after the switch.
        if (kind == NodeKind::kSetStyle || kind == NodeKind::kSetSize) base = -1;
    }
    if (base >= 0 && tree_.nodes[base].kind == NodeKind::kScripts) {
        Node& scripts = tree_.nodes[base];
        int& slot = superscript ? scripts.b : scripts.c;
        if (slot < 0) {
            slot = script;
            return;
        }
    }
    Node scripts;
    scripts.kind = NodeKind::kScripts;
    scripts.a = base;
    (superscript ? scripts.b : scripts.c) = script;
    // A second script of the same kind stacks the whole scripted atom as a new
    // base; such chains count as nesting.
    if (base >= 0 && tree_.nodes[base].kind == NodeKind::kScripts) {
        // Counts the stacked levels: in x^1^2^3 the nodes carry 0, 1 and 2.
        scripts.aux = tree_.nodes[base].aux + 1;
        if (static_cast<int>(scripts.aux) > maxNesting_) tooDeep_ = true;
    }
    const int id = add(scripts);
    if (base >= 0) {
        // The scripts node takes over the base's place on the stack, as it now holds the base as a
        // child.
        items_.back() = id;
    } else {
        items_.push_back(id);
    }
}

// Turns a run of apostrophes into as few prime characters as possible, each covering up to three:
// a count of 5 gives a triple and then a double prime.
void Parser::attachPrimes(int count, std::size_t lineStart) {
    static constexpr std::uint32_t kPrimes[] = {0x2032, 0x2033, 0x2034};
    const std::size_t listStart = items_.size();
    for (int left = count; left > 0; left -= 3) {
        Node prime;
        prime.kind = NodeKind::kChar;
        prime.cp = kPrimes[std::min(left, 3) - 1];
        items_.push_back(add(prime));
    }
    if (lineStart == listStart) {
        // Nothing to attach to, as in ^{'}: the primes stand as they are.
        return;
    }
    // The primes must leave the stack before attachScript() runs, or it would take the last prime
    // for the base.
    const int primes = makeList(listStart);
    attachScript(true, primes, lineStart);
}

// Returns the delimiter ahead and consumes its token, or returns kNotDelimiter and leaves the
// token to be read as content. Callers treat 0 as a delimiter that shows no bracket.
std::uint32_t Parser::readDelimiter() {
    lexer_.skipBlanks();
    const Token& token = lexer_.peek();
    std::uint32_t delimiter = kNotDelimiter;
    if (token.is(TokenKind::kChar)) delimiter = DelimiterForChar(token.cp);
    if (token.is(TokenKind::kCommand)) delimiter = DelimiterForCommand(token.name);
    if (delimiter != kNotDelimiter) lexer_.next();
    return delimiter;
}

// Collects the plain ASCII characters of a braced group, or a single character if no brace
// follows. Blanks, commands and other special tokens are dropped, so "{1 em}" reads as "1em", and
// the first "}" ends the group. The returned view points to one buffer per thread that the next
// call overwrites, so a result needed longer must be copied.
std::string_view Parser::readRawGroup() {
    static thread_local std::string raw;
    raw.clear();
    lexer_.skipBlanks();
    const auto append = [&](const Token& token) {
        // Characters past 64 are still consumed, just not stored.
        if (raw.size() >= 64) return;
        if (token.is(TokenKind::kChar) && token.cp < 0x80) raw.push_back(static_cast<char>(token.cp));
    };
    if (lexer_.peek().is(TokenKind::kOpenBrace)) {
        lexer_.next();
        for (;;) {
            const Token token = lexer_.next();
            if (token.is(TokenKind::kEnd) || token.is(TokenKind::kCloseBrace)) break;
            append(token);
        }
    } else if (lexer_.peek().is(TokenKind::kChar)) {
        append(lexer_.next());
    }
    return raw;
}

// Reads a \left group up to its \right, with the opening delimiter still ahead. If no delimiter
// follows \left, the left side gets 0 and the token becomes part of the contents.
int Parser::parseDelimited(State state) {
    std::uint32_t left = readDelimiter();
    if (left == kNotDelimiter) left = 0;
    if (state.textMode) lexer_.skipBlanks();
    Node node;
    node.kind = NodeKind::kDelimited;
    node.cls = AtomClass::kInner;
    node.cp = left;
    node.a = parseList(state, kLeftRight, true);
    // The list may also have ended at a "}" or at the end of the text; the right side then keeps
    // the node's default.
    if (lexer_.peek().isCommand("right")) {
        lexer_.next();
        const std::uint32_t right = readDelimiter();
        node.cp2 = right == kNotDelimiter ? 0 : right;
    }
    return add(node);
}

// Stores the radicand in `a` and the optional index in `b`, so \sqrt[3]{x} puts the list holding 3
// in `b`. The index comes first in the text, so it has to be read first.
int Parser::parseSqrt(State state) {
    lexer_.skipBlanks();
    Node node;
    node.kind = NodeKind::kSqrt;
    if (lexer_.peek().is(TokenKind::kChar) && lexer_.peek().cp == '[') {
        lexer_.next();
        node.b = parseList(state, kBracket, false);
    }
    node.a = parseArgument(state);
    return add(node);
}

int Parser::parseHSpace() {
    // The star of \hspace* changes nothing here and is skipped, so that it is not taken for the
    // length.
    if (lexer_.peek().is(TokenKind::kChar) && lexer_.peek().cp == '*') lexer_.next();
    return add(SpaceFromLength(readRawGroup()));
}

int Parser::parseEnvironment() {
    const Environment& environment = FindEnvironment(std::string(readRawGroup()));
    std::string columns;
    // Copied, because the \end read below reuses the raw buffer before the columns are packed.
    // Only array has a column string.
    if (std::string_view(environment.name) == "array") columns = std::string(readRawGroup());
    // Cells start in plain math style, whatever style surrounds the environment.
    State cellState{false, kLetterItalic};
    const std::size_t rowsStart = items_.size();
    bool finished = false;
    while (!finished && !tooDeep_) {
        const std::size_t cellsStart = items_.size();
        for (;;) {
            const int cell = parseList(cellState, kCell, false);
            if (cell >= 0) items_.push_back(cell);
            const Token& token = lexer_.peek();
            if (token.is(TokenKind::kAlign)) {
                lexer_.next();
                continue;
            }
            if (token.isCommand("\\")) {
                lexer_.next();
            } else {
                // Any other token ends the matrix: usually \end, but also an enclosing "}" or the
                // end of the text.
                finished = true;
            }
            break;
        }
        // Folding from cellsStart leaves the earlier rows on the stack untouched.
        items_.push_back(makeList(cellsStart));
    }
    if (lexer_.peek().isCommand("end")) {
        lexer_.next();
        readRawGroup();
    }
    // A "\\" after the last row leaves an empty row behind; it is no row.
    if (items_.size() > rowsStart) {
        const Node& row = tree_.nodes[items_.back()];
        // Matches a row with no cells, or with one cell whose list is empty. A row holding just
        // "&" has two cells and is kept.
        const bool oneEmptyCell = row.a < 0 || (tree_.nodes[row.a].next < 0 && tree_.nodes[row.a].kind == NodeKind::kList &&
                                                tree_.nodes[row.a].a < 0);
        if (oneEmptyCell) items_.pop_back();
    }
    const int matrix = makeList(rowsStart);
    // The list of rows is turned into a matrix node in place. The reference is not used after
    // add() below, which may move the nodes.
    Node& node = tree_.nodes[matrix];
    node.kind = NodeKind::kMatrix;
    node.aux = AlignmentBits(environment, columns);
    node.value = environment.gapEms;
    node.flags = environment.scriptSize ? 1 : 0;
    // Bracketed environments reuse the node kind of \left and \right; one non-zero side is enough
    // for the wrapper.
    if (environment.left == 0 && environment.right == 0) return matrix;
    Node wrapped;
    wrapped.kind = NodeKind::kDelimited;
    wrapped.cls = AtomClass::kInner;
    wrapped.cp = environment.left;
    wrapped.cp2 = environment.right;
    wrapped.a = matrix;
    return add(wrapped);
}

// Builds the node for a command whose token is already consumed, reading arguments as needed. It
// returns -1 if the command adds nothing to the list. The node is filled in as a local and added
// last, because parsing arguments grows the node vector.
int Parser::parseCommand(State& state, const Token& token, std::size_t lineStart) {
    const std::string_view name = token.name;
    Node node;
    // Control symbols: a backslash and one non-letter.
    if (name.empty()) return -1;
    const unsigned char first = static_cast<unsigned char>(name.front());
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) {
        struct Spacing {
            char symbol;
            float mu;
        };
        // Widths are in math units, 18 to the em, so "\," is a sixth of an em and "\!" pulls back
        // by as much.
        static constexpr Spacing kSpacings[] = {{',', 3}, {':', 4}, {'>', 4}, {';', 5}, {'!', -3}};
        for (const Spacing& spacing : kSpacings) {
            if (name.size() == 1 && name.front() == spacing.symbol) {
                node.kind = NodeKind::kSpace;
                node.flags = kSpaceMu;
                node.value = spacing.mu;
                return add(node);
            }
        }
        if (name == " ") {
            node.kind = NodeKind::kTextSpace;
            return add(node);
        }
        if (name == "{" || name == "}") {
            const int id = charNode(static_cast<unsigned char>(name.front()), state);
            // Escaped braces get their bracket class here, so they are spaced as an opening and
            // closing pair.
            if (!state.textMode) tree_.nodes[id].cls = name == "{" ? AtomClass::kOpen : AtomClass::kClose;
            return id;
        }
        if (name == "|") return charNode(0x2016, state);
        if (name == "%" || name == "$" || name == "#" || name == "&" || name == "_" || name == "^") {
            const int id = charNode(static_cast<unsigned char>(name.front()), state);
            // Overrides the class found by the character lookup, so an escaped sign is spaced as
            // an ordinary symbol.
            tree_.nodes[id].cls = state.textMode ? AtomClass::kNone : AtomClass::kOrd;
            return id;
        }
        // These are accepted but draw nothing, unlike the unknown symbols below, which leave a
        // visible gap in the tree as a missing node.
        if (name == "/" || name == "-" || name == "(" || name == ")" || name == "[" || name == "]") return -1;
        node.kind = NodeKind::kMissing;
        return add(node);
    }

    const CommandInfo* info = FindCommand(name);
    if (info == nullptr) {
        node.kind = NodeKind::kMissing;
        return add(node);
    }
    switch (info->kind) {
        case CommandKind::kSymbol: {
            node.kind = NodeKind::kChar;
            node.textMode = state.textMode;
            node.cls = state.textMode ? AtomClass::kNone : info->cls;
            // Text keeps the symbol's own code point; the letter style is applied only in math.
            node.cp = state.textMode ? info->cp : StyledCodepoint(info->cp, state.letters);
            return add(node);
        }
        case CommandKind::kBigOp:
            node.kind = NodeKind::kBigOp;
            node.cls = AtomClass::kOp;
            node.cp = info->cp;
            node.flags = info->flags;
            return add(node);
        case CommandKind::kOpName: {
            node.kind = NodeKind::kOpName;
            node.cls = info->cls;
            node.flags = info->flags;
            const State upright{true, kLetterUpright};
            // The value 1 is a marker here, not a character: the operator's name comes from the
            // argument. Otherwise the command's own name is spelled out, so \sin becomes a list of
            // s, i and n.
            if (info->cp == 1) {
                node.a = parseArgument(upright);  // \operatorname{...}
            } else {
                // \bmod is the one name that differs from what is drawn.
                const std::string_view word = name == "bmod" ? std::string_view("mod") : name;
                const std::size_t start = items_.size();
                for (char c : word) items_.push_back(charNode(static_cast<unsigned char>(c), upright));
                node.a = makeList(start);
            }
            return add(node);
        }
        case CommandKind::kAccent:
        case CommandKind::kOverline:
        case CommandKind::kUnderline:
            node.kind = info->kind == CommandKind::kAccent     ? NodeKind::kAccent
                        : info->kind == CommandKind::kOverline ? NodeKind::kOverline
                                                               : NodeKind::kUnderline;
            node.cp = info->cp;
            node.flags = info->flags;
            node.a = parseArgument(state);
            return add(node);
        case CommandKind::kFrac:
        case CommandKind::kBinom: {
            node.kind = NodeKind::kFrac;
            node.cls = AtomClass::kInner;
            node.flags = info->flags;
            // The two arguments must be read in this order, since both come from the same token
            // stream. Either may be -1 if the text runs out.
            node.a = parseArgument(state);
            node.b = parseArgument(state);
            const int fraction = add(node);
            if (info->kind == CommandKind::kFrac) return fraction;
            // A binomial is a fraction in parentheses, so it is wrapped in the same way as a
            // bracketed matrix.
            Node wrapped;
            wrapped.kind = NodeKind::kDelimited;
            wrapped.cls = AtomClass::kInner;
            wrapped.cp = '(';
            wrapped.cp2 = ')';
            wrapped.a = fraction;
            return add(wrapped);
        }
        case CommandKind::kSqrt:
            return parseSqrt(state);
        case CommandKind::kLeft:
            return parseDelimited(state);
        case CommandKind::kRight:
        case CommandKind::kMiddle: {
            // A \right without its \left is drawn as a plain bracket.
            const std::uint32_t delimiter = readDelimiter();
            // With no delimiter, or an empty one, there is nothing to draw.
            if (delimiter == kNotDelimiter || delimiter == 0) return -1;
            node.kind = NodeKind::kChar;
            node.textMode = state.textMode;
            node.cp = delimiter;
            node.cls = state.textMode ? AtomClass::kNone
                                      : info->kind == CommandKind::kRight ? AtomClass::kClose : AtomClass::kOrd;
            return add(node);
        }
        case CommandKind::kBigDelim: {
            const std::uint32_t delimiter = readDelimiter();
            // Only a missing delimiter drops the command; an empty one still makes a node with
            // code point 0.
            if (delimiter == kNotDelimiter) return -1;
            node.kind = NodeKind::kBigDelim;
            node.cls = info->cls;
            node.cp = delimiter;
            node.value = info->value;
            return add(node);
        }
        case CommandKind::kSpace:
            node.kind = NodeKind::kSpace;
            node.value = info->value;
            node.flags = info->flags;
            return add(node);
        case CommandKind::kHSpace:
            return parseHSpace();
        case CommandKind::kStyle:
            // Style and size changes are items in the list and do not enclose what follows, which
            // is why attachScript() has to step around them.
            node.kind = NodeKind::kSetStyle;
            node.value = info->value;
            return add(node);
        case CommandKind::kSize:
            node.kind = NodeKind::kSetSize;
            node.value = info->value;
            return add(node);
        case CommandKind::kFont: {
            // The change is made on a copy, so the letter style ends with the argument.
            State styled = state;
            styled.letters = static_cast<LetterStyle>(info->value);
            return parseArgument(styled);
        }
        case CommandKind::kText: {
            // \text takes a braced argument; written before anything else (as
            // in \text\frac...) it changes nothing.
            lexer_.skipBlanks();
            if (!lexer_.peek().is(TokenKind::kOpenBrace)) return -1;
            State text{true, static_cast<LetterStyle>(info->value)};
            return parseArgument(text);
        }
        case CommandKind::kFramed:
            node.kind = NodeKind::kFramed;
            // The contents are read as plain math even when the frame stands inside text.
            node.a = parseArgument(State{false, kLetterItalic});
            return add(node);
        case CommandKind::kBegin:
            return parseEnvironment();
        case CommandKind::kEnd:
            readRawGroup();
            return -1;
        case CommandKind::kLimits:
        case CommandKind::kNoLimits: {
            // Without this check, \limits at the start of a group would change an operator of the
            // enclosing list.
            if (items_.size() <= lineStart) return -1;
            Node& last = tree_.nodes[items_.back()];
            Node* op = &last;
            // The operator may already carry scripts, as in \sum_a\limits, so look through the
            // scripts node to its base.
            if (last.kind == NodeKind::kScripts && last.a >= 0) op = &tree_.nodes[last.a];
            if (op->kind == NodeKind::kBigOp || op->kind == NodeKind::kOpName) {
                // Replaces the flags set from the command table, so the last of several such
                // commands wins.
                op->flags = info->kind == CommandKind::kLimits ? kLimitsOn : kLimitsOff;
            }
            return -1;
        }
        case CommandKind::kNot: {
            lexer_.skipBlanks();
            const Token& next = lexer_.peek();
            std::uint32_t plain = 0;
            // Stays 0 if the next token is neither a character nor a symbol command, and no table
            // entry has 0 as its plain form.
            if (next.is(TokenKind::kChar)) plain = next.cp;
            if (next.is(TokenKind::kCommand)) {
                const CommandInfo* symbol = FindCommand(next.name);
                if (symbol != nullptr && symbol->kind == CommandKind::kSymbol) plain = symbol->cp;
            }
            for (const NegatedRelation& negation : kNegations) {
                if (negation.plain == plain) {
                    // The relation is consumed only when a negated form exists, so "\not=" becomes
                    // the single character 0x2260. Otherwise \not disappears and the next token is
                    // parsed as usual.
                    lexer_.next();
                    node.kind = NodeKind::kChar;
                    node.textMode = state.textMode;
                    node.cls = state.textMode ? AtomClass::kNone : AtomClass::kRel;
                    node.cp = negation.negated;
                    return add(node);
                }
            }
            return -1;
        }
        case CommandKind::kIgnore:
            return -1;
    }
    return -1;
}

}  // namespace tex
