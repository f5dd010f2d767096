/*
 * Holds the tables that give meaning to command names and characters, and the lookups over them.
 * FindCommand uses a hash map built on first use; the other lookups scan small constant arrays or
 * compute on code points. MathCharFor tries the classed characters first and passes the rest to
 * StyledCodepoint, which shifts them into the mathematical alphabets, while FallbackCodepoint
 * leads back to plain characters. Delimiters have their own lookups, because a character can mean
 * something else there. The tables do not change once built, so lookups need no lock.
 */
#include "symbols.h"

#include <span>
#include <string>
#include <utility>
#include <unordered_map>

namespace tex {
namespace {

using K = CommandKind;
using C = AtomClass;

// One row of kCommands. The name has no backslash and its case counts, so Delta and delta are two
// commands.
struct NamedCommand {
    const char* name;
    CommandInfo info;
};

// These helpers fill CommandInfo in its field order: kind, code point, class, value, flags.
constexpr CommandInfo Sym(std::uint32_t cp, C cls) { return {K::kSymbol, cp, cls, 0, 0}; }
constexpr CommandInfo Op(std::uint32_t cp, std::uint8_t limits) { return {K::kBigOp, cp, C::kOp, 0, limits}; }
// For commands without a character of their own, so cp is 0. What value means depends on the kind:
// a length for kSpace, a level for kSize, a LetterStyle for kFont and kText.
constexpr CommandInfo Kind(K kind, float value = 0, std::uint8_t flags = 0, C cls = C::kOrd) {
    return {kind, 0, cls, value, flags};
}
// cp is a combining mark, such as 0x302 for both \hat and \widehat; kAccentWide tells the two
// apart.
constexpr CommandInfo Accent(std::uint32_t cp, std::uint8_t flags = 0) { return {K::kAccent, cp, C::kOrd, 0, flags}; }
// The left and right forms differ from the plain one in class alone: \bigl, \big and \bigr share
// the size 1.2.
constexpr CommandInfo Big(float ems, C cls) { return {K::kBigDelim, 0, cls, ems, 0}; }

// Operator names set upright; those flagged take limits in display style.
constexpr const char* kOperatorNames[] = {
    "sin", "cos", "tan", "cot", "sec", "csc", "arcsin", "arccos", "arctan", "sinh", "cosh", "tanh",
    "coth", "log", "ln", "lg", "exp", "det", "dim", "ker", "deg", "arg", "hom", "gcd", "sup", "inf",
    "lim", "max", "min", "limsup", "liminf", "Pr",
};
constexpr const char* kOperatorNamesWithLimits[] = {"det", "gcd", "sup", "inf", "lim", "max", "min",
                                                    "limsup", "liminf", "Pr"};

// Rows are found by name, so their order is free. One character may have two classes: 0x22A5 is a
// relation as \perp and ordinary as \bot. A kSpace value is in ems unless kSpaceMu is set; TeX
// counts 18 mu to the em, so \thinspace, at 3, is a sixth of an em. \mathsf and \mathtt use the
// upright style, as AlphabetFor has no alphabet for them. A new kSymbol or kBigOp row also changes
// what TexPlainText writes.
const NamedCommand kCommands[] = {
    // Greek letters; lower case is set italic like Latin letters.
    {"alpha", Sym(0x3B1, C::kOrd)}, {"beta", Sym(0x3B2, C::kOrd)}, {"gamma", Sym(0x3B3, C::kOrd)},
    {"delta", Sym(0x3B4, C::kOrd)}, {"epsilon", Sym(0x3F5, C::kOrd)}, {"varepsilon", Sym(0x3B5, C::kOrd)},
    {"zeta", Sym(0x3B6, C::kOrd)}, {"eta", Sym(0x3B7, C::kOrd)}, {"theta", Sym(0x3B8, C::kOrd)},
    {"vartheta", Sym(0x3D1, C::kOrd)}, {"iota", Sym(0x3B9, C::kOrd)}, {"kappa", Sym(0x3BA, C::kOrd)},
    {"lambda", Sym(0x3BB, C::kOrd)}, {"mu", Sym(0x3BC, C::kOrd)}, {"nu", Sym(0x3BD, C::kOrd)},
    {"xi", Sym(0x3BE, C::kOrd)}, {"omicron", Sym(0x3BF, C::kOrd)}, {"pi", Sym(0x3C0, C::kOrd)},
    {"varpi", Sym(0x3D6, C::kOrd)}, {"rho", Sym(0x3C1, C::kOrd)}, {"varrho", Sym(0x3F1, C::kOrd)},
    {"sigma", Sym(0x3C3, C::kOrd)}, {"varsigma", Sym(0x3C2, C::kOrd)}, {"tau", Sym(0x3C4, C::kOrd)},
    {"upsilon", Sym(0x3C5, C::kOrd)}, {"phi", Sym(0x3D5, C::kOrd)}, {"varphi", Sym(0x3C6, C::kOrd)},
    {"chi", Sym(0x3C7, C::kOrd)}, {"psi", Sym(0x3C8, C::kOrd)}, {"omega", Sym(0x3C9, C::kOrd)},
    {"Gamma", Sym(0x393, C::kOrd)}, {"Delta", Sym(0x394, C::kOrd)}, {"Theta", Sym(0x398, C::kOrd)},
    {"Lambda", Sym(0x39B, C::kOrd)}, {"Xi", Sym(0x39E, C::kOrd)}, {"Pi", Sym(0x3A0, C::kOrd)},
    {"Sigma", Sym(0x3A3, C::kOrd)}, {"Upsilon", Sym(0x3A5, C::kOrd)}, {"Phi", Sym(0x3A6, C::kOrd)},
    {"Psi", Sym(0x3A8, C::kOrd)}, {"Omega", Sym(0x3A9, C::kOrd)},
    // Binary operators.
    {"pm", Sym(0xB1, C::kBin)}, {"mp", Sym(0x2213, C::kBin)}, {"times", Sym(0xD7, C::kBin)},
    {"div", Sym(0xF7, C::kBin)}, {"cdot", Sym(0x22C5, C::kBin)}, {"ast", Sym(0x2217, C::kBin)},
    {"star", Sym(0x22C6, C::kBin)}, {"circ", Sym(0x2218, C::kBin)}, {"bullet", Sym(0x2219, C::kBin)},
    {"cap", Sym(0x2229, C::kBin)}, {"cup", Sym(0x222A, C::kBin)}, {"wedge", Sym(0x2227, C::kBin)},
    {"land", Sym(0x2227, C::kBin)}, {"vee", Sym(0x2228, C::kBin)}, {"lor", Sym(0x2228, C::kBin)},
    {"oplus", Sym(0x2295, C::kBin)}, {"ominus", Sym(0x2296, C::kBin)}, {"otimes", Sym(0x2297, C::kBin)},
    {"odot", Sym(0x2299, C::kBin)}, {"setminus", Sym(0x2216, C::kBin)}, {"dagger", Sym(0x2020, C::kBin)},
    {"bmod", {K::kOpName, 0, C::kBin, 0, 0}},
    // Relations and arrows.
    {"le", Sym(0x2264, C::kRel)}, {"leq", Sym(0x2264, C::kRel)}, {"ge", Sym(0x2265, C::kRel)},
    {"geq", Sym(0x2265, C::kRel)}, {"ne", Sym(0x2260, C::kRel)}, {"neq", Sym(0x2260, C::kRel)},
    {"approx", Sym(0x2248, C::kRel)}, {"equiv", Sym(0x2261, C::kRel)}, {"sim", Sym(0x223C, C::kRel)},
    {"simeq", Sym(0x2243, C::kRel)}, {"cong", Sym(0x2245, C::kRel)}, {"propto", Sym(0x221D, C::kRel)},
    {"ll", Sym(0x226A, C::kRel)}, {"gg", Sym(0x226B, C::kRel)}, {"in", Sym(0x2208, C::kRel)},
    {"notin", Sym(0x2209, C::kRel)}, {"ni", Sym(0x220B, C::kRel)}, {"subset", Sym(0x2282, C::kRel)},
    {"supset", Sym(0x2283, C::kRel)}, {"subseteq", Sym(0x2286, C::kRel)}, {"supseteq", Sym(0x2287, C::kRel)},
    {"perp", Sym(0x22A5, C::kRel)}, {"parallel", Sym(0x2225, C::kRel)}, {"mid", Sym(0x2223, C::kRel)},
    {"doteq", Sym(0x2250, C::kRel)}, {"triangleq", Sym(0x225C, C::kRel)}, {"asymp", Sym(0x224D, C::kRel)},
    {"to", Sym(0x2192, C::kRel)}, {"rightarrow", Sym(0x2192, C::kRel)}, {"leftarrow", Sym(0x2190, C::kRel)},
    {"gets", Sym(0x2190, C::kRel)}, {"leftrightarrow", Sym(0x2194, C::kRel)},
    {"Rightarrow", Sym(0x21D2, C::kRel)}, {"Leftarrow", Sym(0x21D0, C::kRel)},
    {"Leftrightarrow", Sym(0x21D4, C::kRel)}, {"longrightarrow", Sym(0x27F6, C::kRel)},
    {"longleftarrow", Sym(0x27F5, C::kRel)}, {"Longrightarrow", Sym(0x27F9, C::kRel)},
    {"implies", Sym(0x27F9, C::kRel)}, {"iff", Sym(0x27FA, C::kRel)}, {"mapsto", Sym(0x21A6, C::kRel)},
    {"uparrow", Sym(0x2191, C::kRel)}, {"downarrow", Sym(0x2193, C::kRel)},
    {"rightleftharpoons", Sym(0x21CC, C::kRel)},
    // Ordinary symbols.
    {"infty", Sym(0x221E, C::kOrd)}, {"partial", Sym(0x2202, C::kOrd)}, {"nabla", Sym(0x2207, C::kOrd)},
    {"forall", Sym(0x2200, C::kOrd)}, {"exists", Sym(0x2203, C::kOrd)}, {"emptyset", Sym(0x2205, C::kOrd)},
    {"varnothing", Sym(0x2205, C::kOrd)}, {"angle", Sym(0x2220, C::kOrd)}, {"triangle", Sym(0x25B3, C::kOrd)},
    {"hbar", Sym(0x210F, C::kOrd)}, {"ell", Sym(0x2113, C::kOrd)}, {"Re", Sym(0x211C, C::kOrd)},
    {"Im", Sym(0x2111, C::kOrd)}, {"aleph", Sym(0x2135, C::kOrd)}, {"prime", Sym(0x2032, C::kOrd)},
    {"degree", Sym(0xB0, C::kOrd)}, {"neg", Sym(0xAC, C::kOrd)}, {"lnot", Sym(0xAC, C::kOrd)},
    {"top", Sym(0x22A4, C::kOrd)}, {"bot", Sym(0x22A5, C::kOrd)}, {"therefore", Sym(0x2234, C::kRel)},
    {"because", Sym(0x2235, C::kRel)}, {"square", Sym(0x25A1, C::kOrd)}, {"surd", Sym(0x221A, C::kOrd)},
    {"ldots", Sym(0x2026, C::kInner)}, {"dots", Sym(0x2026, C::kInner)}, {"cdots", Sym(0x22EF, C::kInner)},
    {"vdots", Sym(0x22EE, C::kOrd)}, {"ddots", Sym(0x22F1, C::kInner)}, {"backslash", Sym('\\', C::kOrd)},
    {"vert", Sym('|', C::kOrd)}, {"Vert", Sym(0x2016, C::kOrd)}, {"lbrace", Sym('{', C::kOpen)},
    {"rbrace", Sym('}', C::kClose)}, {"langle", Sym(0x27E8, C::kOpen)}, {"rangle", Sym(0x27E9, C::kClose)},
    {"lfloor", Sym(0x230A, C::kOpen)}, {"rfloor", Sym(0x230B, C::kClose)}, {"lceil", Sym(0x2308, C::kOpen)},
    {"rceil", Sym(0x2309, C::kClose)}, {"colon", Sym(':', C::kPunct)},
    // Big operators.
    {"sum", Op(0x2211, kLimitsDefault)}, {"prod", Op(0x220F, kLimitsDefault)},
    {"coprod", Op(0x2210, kLimitsDefault)}, {"bigcup", Op(0x22C3, kLimitsDefault)},
    {"bigcap", Op(0x22C2, kLimitsDefault)}, {"bigvee", Op(0x22C1, kLimitsDefault)},
    {"bigwedge", Op(0x22C0, kLimitsDefault)}, {"bigoplus", Op(0x2A01, kLimitsDefault)},
    {"bigotimes", Op(0x2A02, kLimitsDefault)}, {"int", Op(0x222B, kLimitsOff)},
    {"iint", Op(0x222C, kLimitsOff)}, {"iiint", Op(0x222D, kLimitsOff)}, {"oint", Op(0x222E, kLimitsOff)},
    // Accents.
    {"bar", Accent(0x304)}, {"hat", Accent(0x302)}, {"tilde", Accent(0x303)}, {"vec", Accent(0x20D7)},
    {"dot", Accent(0x307)}, {"ddot", Accent(0x308)}, {"check", Accent(0x30C)}, {"breve", Accent(0x306)},
    {"acute", Accent(0x301)}, {"grave", Accent(0x300)}, {"widehat", Accent(0x302, kAccentWide)},
    {"widetilde", Accent(0x303, kAccentWide)}, {"overrightarrow", Accent(0x20D7, kAccentWide)},
    {"overline", Kind(K::kOverline)}, {"underline", Kind(K::kUnderline)},
    // Structures.
    {"frac", Kind(K::kFrac)}, {"dfrac", Kind(K::kFrac, 0, kFracDisplay)}, {"tfrac", Kind(K::kFrac, 0, kFracText)},
    {"binom", Kind(K::kBinom, 0, kFracNoRule)}, {"dbinom", Kind(K::kBinom, 0, kFracNoRule | kFracDisplay)},
    {"tbinom", Kind(K::kBinom, 0, kFracNoRule | kFracText)}, {"sqrt", Kind(K::kSqrt)},
    {"left", Kind(K::kLeft)}, {"right", Kind(K::kRight)}, {"middle", Kind(K::kMiddle)},
    {"big", Big(1.2f, C::kOrd)}, {"Big", Big(1.8f, C::kOrd)}, {"bigg", Big(2.4f, C::kOrd)},
    {"Bigg", Big(3.0f, C::kOrd)}, {"bigl", Big(1.2f, C::kOpen)}, {"Bigl", Big(1.8f, C::kOpen)},
    {"biggl", Big(2.4f, C::kOpen)}, {"Biggl", Big(3.0f, C::kOpen)}, {"bigr", Big(1.2f, C::kClose)},
    {"Bigr", Big(1.8f, C::kClose)}, {"biggr", Big(2.4f, C::kClose)}, {"Biggr", Big(3.0f, C::kClose)},
    {"fbox", Kind(K::kFramed)}, {"boxed", Kind(K::kFramed)}, {"begin", Kind(K::kBegin)},
    {"end", Kind(K::kEnd)}, {"limits", Kind(K::kLimits)}, {"nolimits", Kind(K::kNoLimits)},
    {"not", Kind(K::kNot)},
    // Spacing.
    {"quad", Kind(K::kSpace, 1.0f)}, {"qquad", Kind(K::kSpace, 2.0f)}, {"enspace", Kind(K::kSpace, 0.5f)},
    {"thinspace", Kind(K::kSpace, 3.0f, kSpaceMu)}, {"medspace", Kind(K::kSpace, 4.0f, kSpaceMu)},
    {"thickspace", Kind(K::kSpace, 5.0f, kSpaceMu)}, {"negthinspace", Kind(K::kSpace, -3.0f, kSpaceMu)},
    {"hspace", Kind(K::kHSpace)}, {"hskip", Kind(K::kHSpace)},
    // Styles and sizes.
    {"displaystyle", Kind(K::kStyle, 0)}, {"textstyle", Kind(K::kStyle, 1)},
    {"scriptstyle", Kind(K::kStyle, 2)}, {"scriptscriptstyle", Kind(K::kStyle, 3)},
    {"tiny", Kind(K::kSize, 0)}, {"scriptsize", Kind(K::kSize, 1)}, {"footnotesize", Kind(K::kSize, 2)},
    {"small", Kind(K::kSize, 3)}, {"normalsize", Kind(K::kSize, 4)}, {"large", Kind(K::kSize, 5)},
    {"Large", Kind(K::kSize, 6)}, {"LARGE", Kind(K::kSize, 7)}, {"huge", Kind(K::kSize, 8)},
    {"Huge", Kind(K::kSize, 9)},
    // Letter styles and text.
    {"mathrm", Kind(K::kFont, kLetterUpright)}, {"rm", Kind(K::kFont, kLetterUpright)},
    {"mathit", Kind(K::kFont, kLetterItalic)}, {"mathbf", Kind(K::kFont, kLetterBold)},
    {"bf", Kind(K::kFont, kLetterBold)}, {"boldsymbol", Kind(K::kFont, kLetterBoldItalic)},
    {"mathbb", Kind(K::kFont, kLetterDoubleStruck)}, {"mathcal", Kind(K::kFont, kLetterScript)},
    {"mathscr", Kind(K::kFont, kLetterScript)}, {"mathsf", Kind(K::kFont, kLetterUpright)},
    {"mathtt", Kind(K::kFont, kLetterUpright)}, {"operatorname", {K::kOpName, 1, C::kOp, 0, kLimitsOff}},
    {"text", Kind(K::kText, kLetterUpright)}, {"textrm", Kind(K::kText, kLetterUpright)},
    {"mbox", Kind(K::kText, kLetterUpright)}, {"textup", Kind(K::kText, kLetterUpright)},
    {"textbf", Kind(K::kText, kLetterBold)}, {"textit", Kind(K::kText, kLetterItalic)},
    {"mathstrut", Kind(K::kIgnore)}, {"nonumber", Kind(K::kIgnore)}, {"notag", Kind(K::kIgnore)},
    {"displaylimits", Kind(K::kIgnore)}, {"strut", Kind(K::kIgnore)},
};

using CommandMap = std::unordered_map<std::string_view, CommandInfo>;

// Merges the command rows and the operator names into one map. The keys are views on string
// literals, so they stay valid while the program runs.
CommandMap BuildCommandMap() {
    CommandMap map;
    // emplace keeps an entry that is already there, so the first row wins on a repeated name, and
    // kCommands wins over kOperatorNames.
    for (const NamedCommand& command : kCommands) map.emplace(command.name, command.info);
    for (const char* name : kOperatorNames) map.emplace(name, CommandInfo{K::kOpName, 0, C::kOp, 0, kLimitsOff});
    // This must run last, and its names must also stand in kOperatorNames, because operator[]
    // would create a default entry for a missing one. It turns \lim from kLimitsOff to
    // kLimitsDefault, while \sin stays as it was.
    for (const char* name : kOperatorNamesWithLimits) map[name].flags = kLimitsDefault;
    return map;
}

struct Exception {
    char letter;
    std::uint32_t cp;
};

// Letters that Unicode placed in the Letterlike Symbols block before the
// mathematical alphabets were added; the alphabets leave holes for them.
constexpr Exception kItalicHoles[] = {{'h', 0x210E}};
// Counting from 0x1D538 would put C at 0x1D53A, which Unicode leaves unassigned; its double-struck
// form is 0x2102.
constexpr Exception kDoubleStruckHoles[] = {{'C', 0x2102}, {'H', 0x210D}, {'N', 0x2115}, {'P', 0x2119},
                                            {'Q', 0x211A}, {'R', 0x211D}, {'Z', 0x2124}};
// Script has gaps among the small letters too: e would fall on 0x1D4BA and is at 0x212F instead.
constexpr Exception kScriptHoles[] = {{'B', 0x212C}, {'E', 0x2130}, {'F', 0x2131}, {'H', 0x210B},
                                      {'I', 0x2110}, {'L', 0x2112}, {'M', 0x2133}, {'R', 0x211B},
                                      {'e', 0x212F}, {'g', 0x210A}, {'o', 0x2134}};

// Describes a style by where its runs start, so a letter is reached by adding its distance from A
// or a. The exceptions are a view on a constant array, or empty.
struct Alphabet {
    std::uint32_t upper;  // first code point of A..Z
    std::uint32_t lower;  // first code point of a..z
    std::uint32_t digits;  // first code point of 0..9, or 0 to keep digits
    std::span<const Exception> holes;
};

const Alphabet& AlphabetFor(LetterStyle style) {
    // LetterStyle indexes the rows, so their order must match the enumerators, with kLetterScript
    // last. The upright row starts at A and a, which makes the shift change nothing. Bold italic
    // borrows the bold digits, as Unicode has no bold italic ones.
    static const Alphabet kAlphabets[] = {
        {0x1D434, 0x1D44E, 0, kItalicHoles},       // italic
        {'A', 'a', 0, {}},                         // upright
        {0x1D400, 0x1D41A, 0x1D7CE, {}},           // bold
        {0x1D468, 0x1D482, 0x1D7CE, {}},           // bold italic
        {0x1D538, 0x1D552, 0x1D7D8, kDoubleStruckHoles},
        {0x1D49C, 0x1D4B6, 0, kScriptHoles},
    };
    // A style past the last row falls back to italic rather than reading outside the table.
    return kAlphabets[style <= kLetterScript ? style : kLetterItalic];
}

// Italic forms of the Greek variant letters, which sit outside the run of
// the italic Greek alphabet.
constexpr std::pair<std::uint32_t, std::uint32_t> kGreekVariantItalics[] = {
    {0x3F5, 0x1D716}, {0x3D1, 0x1D717}, {0x3F0, 0x1D718}, {0x3D5, 0x1D719}, {0x3F1, 0x1D71A}, {0x3D6, 0x1D71B}};

// Maps a typed character to the one to show and its class. The two differ where math wants another
// sign: a typed hyphen becomes the minus sign 0x2212.
struct ClassedChar {
    std::uint32_t from;
    std::uint32_t to;
    AtomClass cls;
};

// Characters typed in math mode whose class is not ordinary.
constexpr ClassedChar kMathChars[] = {
    {'+', '+', C::kBin},       {'-', 0x2212, C::kBin},    {'*', 0x2217, C::kBin},   {'=', '=', C::kRel},
    {'<', '<', C::kRel},       {'>', '>', C::kRel},       {':', ':', C::kRel},      {',', ',', C::kPunct},
    {';', ';', C::kPunct},     {'(', '(', C::kOpen},      {'[', '[', C::kOpen},     {')', ')', C::kClose},
    {']', ']', C::kClose},     {'!', '!', C::kClose},     {'?', '?', C::kClose},    {'\'', 0x2032, C::kOrd},
    {0xB1, 0xB1, C::kBin},     {0xD7, 0xD7, C::kBin},     {0xF7, 0xF7, C::kBin},    {0x22C5, 0x22C5, C::kBin},
    {0xB7, 0x22C5, C::kBin},   {0x2212, 0x2212, C::kBin}, {0x2213, 0x2213, C::kBin}, {0x2264, 0x2264, C::kRel},
    {0x2265, 0x2265, C::kRel}, {0x2260, 0x2260, C::kRel}, {0x2248, 0x2248, C::kRel}, {0x2261, 0x2261, C::kRel},
    {0x2192, 0x2192, C::kRel}, {0x2190, 0x2190, C::kRel}, {0x21D2, 0x21D2, C::kRel}, {0x221D, 0x221D, C::kRel},
};

// FallbackCodepoint checks these pairs before its ranges. The italic h, 0x210E, needs a pair
// because it lies outside the run of alphabets computed there.
constexpr std::pair<std::uint32_t, std::uint32_t> kFallbacks[] = {
    {0x2206, 0x394},  // increment sign -> capital delta
    {0xB5, 0x3BC},    // micro sign -> mu
    {0x2126, 0x3A9},  // ohm sign -> capital omega
    {0x212B, 0xC5},   // angstrom sign -> A with ring
    {0x2212, '-'},    {0x2217, '*'}, {0x210E, 'h'}, {0x22C5, 0xB7}, {0x2032, '\''},
};

struct DelimiterName {
    const char* name;
    std::uint32_t cp;
};

// Names accepted as delimiters, whether or not kCommands has them: lvert stands only here. The
// command \| means the double bar 0x2016, unlike the typed | that DelimiterForChar returns
// unchanged.
constexpr DelimiterName kDelimiterCommands[] = {
    {"{", '{'},          {"}", '}'},          {"|", 0x2016},       {"lbrace", '{'},     {"rbrace", '}'},
    {"langle", 0x27E8},  {"rangle", 0x27E9},  {"lfloor", 0x230A},  {"rfloor", 0x230B}, {"lceil", 0x2308},
    {"rceil", 0x2309},   {"vert", '|'},       {"Vert", 0x2016},    {"lvert", '|'},      {"rvert", '|'},
    {"lVert", 0x2016},   {"rVert", 0x2016},   {"backslash", '\\'}, {"uparrow", 0x2191}, {"downarrow", 0x2193},
};

}  // namespace

// Returns null for an unknown name. The map is built once, on the first call, and not changed
// afterwards, so a returned pointer stays valid while the program runs.
const CommandInfo* FindCommand(std::string_view name) {
    static const CommandMap kMap = BuildCommandMap();
    auto found = kMap.find(name);
    return found == kMap.end() ? nullptr : &found->second;
}

// Letters are tried first, then digits, then Greek; what none of them takes comes back unchanged,
// as a plus sign or a capital Greek letter does. Italic 'x' is 0x1D44E + 23 = 0x1D465.
std::uint32_t StyledCodepoint(std::uint32_t cp, LetterStyle style) {
    const Alphabet& alphabet = AlphabetFor(style);
    const bool upper = cp >= 'A' && cp <= 'Z';
    const bool lower = cp >= 'a' && cp <= 'z';
    if (upper || lower) {
        // The exceptions must be tried before the shift, or italic h would give the unassigned
        // 0x1D455.
        for (const Exception& hole : alphabet.holes) {
            if (static_cast<std::uint32_t>(hole.letter) == cp) return hole.cp;
        }
        return upper ? alphabet.upper + (cp - 'A') : alphabet.lower + (cp - 'a');
    }
    // Bold '7' is 0x1D7CE + 7 = 0x1D7D5; a style with 0 here, such as italic, keeps the plain
    // digit.
    if (cp >= '0' && cp <= '9') return alphabet.digits != 0 ? alphabet.digits + (cp - '0') : cp;
    if (style == kLetterItalic || style == kLetterBoldItalic) {
        // The small Greek letters, final sigma included, stand in the same order in both blocks,
        // so one offset serves: beta is 0x1D6FD in italic and 0x1D737 in bold italic.
        if (cp >= 0x3B1 && cp <= 0x3C9) return (style == kLetterItalic ? 0x1D6FC : 0x1D736) + (cp - 0x3B1);
        for (const auto& [plain, italic] : kGreekVariantItalics) {
            // The table lists italic forms alone, so bold italic keeps the plain variant letter.
            if (plain == cp) return style == kLetterItalic ? italic : cp;
        }
    }
    return cp;
}

// A character in kMathChars takes its class from there and ignores the style, so a plus sign is
// the same in bold. The rest become ordinary atoms. A typed colon is a relation, while \colon in
// kCommands is punctuation.
MathChar MathCharFor(std::uint32_t cp, LetterStyle style) {
    for (const ClassedChar& entry : kMathChars) {
        if (entry.from == cp) return {entry.to, entry.cls};
    }
    return {StyledCodepoint(cp, style), C::kOrd};
}

// Gives one plainer character to use in place of cp, or 0 when there is none. It takes a single
// step and does not look up its own result.
std::uint32_t FallbackCodepoint(std::uint32_t cp) {
    for (const auto& [from, to] : kFallbacks) {
        if (from == cp) return to;
    }
    // Mathematical alphanumerics fall back to plain letters and digits.
    if (cp >= 0x1D400 && cp <= 0x1D6A3) {
        // Thirteen alphabets of 52 code points fill this range, capitals first. 0x1D465 is 101
        // past the start; 101 % 52 is 49, and 49 - 26 = 23 gives 'x'. The style is lost.
        const std::uint32_t index = (cp - 0x1D400) % 52;
        return index < 26 ? 'A' + index : 'a' + (index - 26);
    }
    // The range is five sets of ten digits, so the remainder is the digit: 0x1D7D5 gives '7'.
    if (cp >= 0x1D7CE && cp <= 0x1D7FF) return '0' + (cp - 0x1D7CE) % 10;
    if (cp >= 0x1D6A8 && cp <= 0x1D7C9) {
        // Styled Greek: 58 code points per alphabet; capitals first.
        const std::uint32_t index = (cp - 0x1D6A8) % 58;
        // Italic capital gamma, 0x1D6E4, is 60 past the start, so index 2, and gives 0x393.
        if (index < 25) return 0x391 + index;
        // Index 25, the nabla, and the variant letters from 51 on are left to the final return.
        // Italic alpha, 0x1D6FC, is 84 past the start, so index 26, and gives 0x3B1.
        if (index >= 26 && index < 51) return 0x3B1 + (index - 26);
    }
    return 0;
}

// Zero is a real answer here: in TeX a dot stands for an empty delimiter, so callers must tell it
// from kNotDelimiter. Typed < and > become angle brackets, though MathCharFor makes them
// relations.
std::uint32_t DelimiterForChar(std::uint32_t cp) {
    switch (cp) {
        case '(': case ')': case '[': case ']': case '|': case '/': return cp;
        case '<': return 0x27E8;
        case '>': return 0x27E9;
        case '.': return 0;
        default: return kNotDelimiter;
    }
}

std::uint32_t DelimiterForCommand(std::string_view name) {
    for (const DelimiterName& entry : kDelimiterCommands) {
        if (name == entry.name) return entry.cp;
    }
    return kNotDelimiter;
}

// Levels outside the table are clamped to its ends, so -1 gives 8. Level 4, the value that
// \normalsize carries, gives 16.
float SizeLevelEm(int level) {
    // The array takes its length from kSizeLevels, so a larger count needs more values here, or
    // the added levels would read 0.
    static constexpr float kEms[kSizeLevels] = {8, 10, 12, 14, 16, 19, 23, 28, 34, 41};
    if (level < 0) level = 0;
    if (level >= kSizeLevels) level = kSizeLevels - 1;
    return kEms[level];
}

}  // namespace tex
