/*
 * Draws a one-line hint with the syntax of the function call being typed, the current parameter in
 * bold. show() searches the input backwards from its end for a known call that is still open,
 * keeps the matching syntax entry and the number of the parameter reached, and lets CreateHelp()
 * place and uncover the view. Drawing then reads only that kept state: parts() cuts the entry into
 * the text before, at and after the current parameter. When no open call is found, hide() clears
 * the state.
 */
#include "keyboard/led/function_help_view.h"

#include <algorithm>

#include "graphics/text_metrics.h"
#include "keyboard/led/led_texts.h"
#include "shell/settings_store.h"

namespace {

using U = std::u32string;

// The range 65 to 122 takes in both letter cases, and the listed code points add symbol names such
// as the sum, product, integral and root signs. Digits do not count, so in "2sin(" the name begins
// at the "s".
bool isNameCharacter(char32_t c) {
    if (c >= 65 && c <= 122) return true;
    switch (c) {
    case 0x220F:
    case 0x2211:
    case 0x0384:
    case 0x0192:
    case 0x03B4:
    case 0x222B:
    case 0x221A:
        return true;
    default:
        return false;
    }
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; }

// Works on code points, so later positions count characters and not bytes. Text of blanks alone
// gives an empty string, because the first loop stops at the end.
U trimmedText(std::string_view text) {
    U s = ToUtf32(text);
    size_t a = 0, b = s.size();
    while (a < b && isSpace(s[a])) ++a;
    while (b > a && isSpace(s[b - 1])) --b;
    return s.substr(a, b - a);
}

// A call is closed when, right after a ")", as many ")" as "(" were met.
bool callIsClosed(const U& r) {
    // The counts are compared only at a ")", so the name before the first "(" cannot pass as
    // closed with 0 and 0. "sin(2)+1" is closed at 1 and 1; "sin(cos(2)" ends at 2 and 1 and is
    // still open.
    int opens = 0, closes = 0;
    for (char32_t c : r) {
        if (c == U'(') ++opens;
        else if (c == U')') {
            ++closes;
            if (opens == closes) return true;
        }
    }
    return false;
}

// The ";" between the "(" at `open` and the end that are not inside a group
// closed before the end.
int parameterIndex(const U& s, size_t open) {
    int depth = 0, count = 0;
    // Going backwards, a ")" opens a finished group and its "(" ends it. In "ran(gcd(4;6);" the
    // last ";" counts, the one between 4 and 6 is met at depth 1 and does not, so the index is 1.
    // The loop stops just after `open`.
    for (size_t i = s.size(); i-- > open + 1;) {
        if (s[i] == U')') ++depth;
        else if (s[i] == U'(') --depth;
        else if (s[i] == U';' && depth <= 0) ++count;
    }
    return count;
}

}  // namespace

// Entries are matched by everything up to and including the "(", case included, so "sin(" is not
// taken for "sinh(". Parameters must be parted by a semicolon and exactly one space, since parts()
// steps over two characters.
const std::vector<std::string>& UIVisualFunctionHelpView::syntaxTable() {
    static const std::vector<std::string> table = {
        "ran(lower; upper)",
        "gcd(number1; number2)",
        "lcm(number1; number2)",
        "mod(dividend; divisor)",
        "fib(number)",
        "lg(x)",
        "sinh(x)",
        "asinh(x)",
        "cosh(x)",
        "acosh(x)",
        "tanh(x)",
        "atanh(x)",
        "sin(x)",
        "asin(x)",
        "cos(x)",
        "acos(x)",
        "tan(x)",
        "atan(x)",
        "csc(x)",
        "acsc(x)",
        "sec(x)",
        "asec(x)",
        "ncr(n; k)",
        "npr(n; k)",
        "\xE2\x88\x91(expression; variable; start; end; [step])",
        "\xE2\x88\x8F(expression; variable; start; end; [step])",
        "\xC6\x92(expression; variable; value)",
        "\xCE\xB4(expression; variable; value)",
        "\xE2\x88\xAB(expression; variable; lower; upper)",
        "fnRoot(expression; variable; lower; upper)",
        "db(cost; salvage; life; period; month=12)",
        "syd(cost; salvage; life; period)",
        "sln(cost; salvage; life)",
        "rate(nper; pmt; pv; fv; p/y; type=0)",
        "nper(rate; pmt; pv; fv; p/y; type=0)",
        "pmt(rate; nper; pv; fv; p/y; type=0)",
        "pv(rate; nper; pmt; fv; p/y; type=0)",
        "fv(rate; nper; pmt; pv; p/y; type=0)",
        "IRR(values; guess)",
        "NPV(rate; value1; value2; value3; ...)",
        "\xE2\x88\x9A(x)",
        "det(square matrix)",
        "inv(square matrix)",
        "eigv(matrix)",
        "eigl(matrix)",
        "orth(symmetric matrix)",
        "rank(matrix)",
        "trans(matrix)",
        "diag(matrix)",
        "tri(matrix)",
        "solve(Ax matrix; B matrix)",
        "ln(x)",
        "PoissonPDF(k; lambda)",
        "BinomialPDF(k; n; p)",
        "GammaPDF(x; k; theta)",
        "GeoPDF(k; p)",
        "RayPDF(x; variance)",
        "GausPDF(x; mean; variance)",
    };
    return table;
}

// The view takes no touches and has no background of its own; DrawBk() paints it.
UIVisualFunctionHelpView::UIVisualFunctionHelpView(const ui::Rect& frame) : ui::View(frame) {
    fontText_ = ui::Font{kFunctionHelpFontFamily, 13};
    fontTextBold_ = ui::Font{kFunctionHelpFontFamily, 13, true};
    setOpaque(false);
    setBackgroundColor(std::nullopt);
    setUserInteractionEnabled(false);
}

void UIVisualFunctionHelpView::show(std::string_view text, ui::Point caretPoint) {
    caretPoint_ = caretPoint;
    const U s = trimmedText(text);
    stringInput_ = ToUtf8(s);
    // The last "(" is tried first, so the innermost open call wins. Position 0 is left out because
    // no name can stand before it.
    for (size_t p = s.size(); p-- > 1;) {
        if (s[p] != U'(' || !isNameCharacter(s[p - 1])) continue;
        size_t start = p - 1;
        while (start > 0 && isNameCharacter(s[start - 1])) --start;
        const U r = s.substr(start);
        for (const std::string& entry : syntaxTable()) {
            const U e = ToUtf32(entry);
            const U name = e.substr(0, e.find(U'(') + 1);
            if (r.compare(0, name.size(), name) != 0) continue;
            // A finished call is passed over and the search goes on outwards: for "ran(sin(2);"
            // the sin call is closed, so the ran call is taken, with parameter index 1.
            if (callIsClosed(r)) continue;
            curFuncName_ = ToUtf8(name);
            curFuncDetail_ = entry;
            parameterIndex_ = parameterIndex(s, p);
            CreateHelp();
            return;
        }
    }
    hide();
}

void UIVisualFunctionHelpView::hide() {
    curFuncName_.clear();
    curFuncDetail_.clear();
    parameterIndex_ = 0;
    setHidden(true);
}

// The hint starts at the caret if it fits before kRightEdge; otherwise it moves left until it ends
// there, but not past kLeftMost.
void UIVisualFunctionHelpView::CreateHelp() {
    const double c = gfx::defaultTextMetrics().measureLine("8", fontText_).width;
    // An estimate: the width of an "8" for each code point of the entry. Counting bytes would make
    // entries with symbol names too wide.
    const double w = c * static_cast<double>(ToUtf32(curFuncDetail_).size());
    double x = w < kRightEdge - caretPoint_.x ? caretPoint_.x : kRightEdge - w;
    x = std::max(x, kLeftMost);
    setFrame(ui::Rect(x, caretPoint_.y + 2, std::min(w, kRightEdge), kHeight));
    setHidden(false);
    setNeedsDisplay();
}

// Returns exactly three strings, which DrawText() relies on. For "ran(lower; upper)" and index 1
// they are "ran(lower; ", "upper" and ")".
std::vector<std::string> UIVisualFunctionHelpView::parts() const {
    const U e = ToUtf32(curFuncDetail_);
    const size_t open = e.find(U'(');
    const auto separators = static_cast<int>(std::count(e.begin(), e.end(), U';'));
    // With more semicolons typed than the entry holds, or with an entry without parameters, the
    // whole text goes in the first part and nothing is bold. This check also guarantees that the
    // search for separators below finds each one.
    if (open == U::npos || parameterIndex_ > separators || (open + 1 < e.size() && e[open + 1] == U')'))
        return {curFuncDetail_, "", ""};
    size_t from = open + 1;
    if (parameterIndex_ >= 1) {
        size_t g = open;
        for (int k = 0; k < parameterIndex_; ++k) g = e.find(U';', g + 1);
        from = std::min(g + 2, e.size());
    }
    // The parameter ends at the next semicolon, or at the ")" if it is the last one.
    size_t to = e.find(U';', from);
    if (to == U::npos) to = e.find(U')', from);
    if (to == U::npos) to = e.size();
    return {ToUtf8(e.substr(0, from)), ToUtf8(e.substr(from, to - from)), ToUtf8(e.substr(to))};
}

void UIVisualFunctionHelpView::draw(gfx::Context& ctx, const ui::Rect& dirty) {
    (void)dirty;
    const ui::Rect rect = bounds();
    ctx.clearRect(rect);
    DrawBk(ctx, rect);
    DrawText(ctx, rect);
}

void UIVisualFunctionHelpView::DrawBk(gfx::Context& ctx, const ui::Rect& rect) {
    ctx.setFillColor(GetSkinColor(SkinDictionary, "VisualFunctionHelp_border", ui::Color::black()));
    ctx.fillRect(rect);
    ctx.setFillColor(GetSkinColor(SkinDictionary, "VisualFunctionHelp_ForeGround", ui::Color::rgb255(255, 255, 225)));
    // Filled one point in from each side, so the first fill remains visible as the border.
    ctx.fillRect(ui::Rect(rect.x() + 1, rect.y() + 1, rect.width() - 2, rect.height() - 2));
}

void UIVisualFunctionHelpView::DrawText(gfx::Context& ctx, const ui::Rect& rect) {
    const std::vector<std::string> p = parts();
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    const ui::Font* fonts[3] = {&fontText_, &fontTextBold_, &fontText_};
    const ui::Color colors[3] = {
        GetSkinColor(SkinDictionary, "VisualFunctionHelp_BeforePara", ui::Color::rgb255(0, 0, 128)),
        GetSkinColor(SkinDictionary, "VisualFunctionHelp_CurrentPara", ui::Color::rgb255(128, 0, 0)),
        GetSkinColor(SkinDictionary, "VisualFunctionHelp_AfterPara", ui::Color::rgb255(0, 0, 128)),
    };
    double widths[3], total = 0;
    // Each part is measured in the font it is drawn in, since bold text has its own width; the sum
    // centres the line as a whole.
    for (int i = 0; i < 3; ++i) total += widths[i] = p[static_cast<size_t>(i)].empty() ? 0 : metrics.measureLine(p[static_cast<size_t>(i)], *fonts[i]).width;
    const double lineHeight = metrics.fontMetrics(fontText_).lineHeight;
    double x = rect.x() + (rect.width() - total) / 2;
    const double y = rect.y() + std::max(0.0, (rect.height() - lineHeight) / 2);
    for (int i = 0; i < 3; ++i) {
        if (p[static_cast<size_t>(i)].empty()) continue;
        // Saving and restoring keeps the clip and the colour to this one part.
        ctx.save();
        ctx.clipToRect(rect);
        ctx.setFillColor(colors[i]);
        ctx.drawText(p[static_cast<size_t>(i)], {x, y}, *fonts[i]);
        ctx.restore();
        x += widths[i];
    }
}
