/*
 * Works out how a constant's name and value fit a table row of a given width: fonts, shortened
 * number and row height. ConstantCellTextFor() first shrinks the name's font, then cuts digits
 * from the number through RoundedNumber(), and last counts the lines of the results to get the
 * height. The list controller calls it once for the row's height and again for the cell's labels,
 * so the result must depend only on the name, value and width passed in.
 */
#include "keyboard/lists/constant_cell_text.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"

namespace {

constexpr double kNameSize = 17;
constexpr double kSmallestNameSize = 11;
constexpr double kValueSize = 14;  // the Subtitle cell's detail size
constexpr double kRowHeight = 48;
// The cell's text starts one indentation step (10) and its inset (10) in,
// and stops its inset (10) before the right edge.
constexpr double kTextInsets = 30;
// Room above and below the lines, as the one-line row has it.
constexpr double kRowMargins = 10;
// Fewer digits than this would say little more than the unit.
constexpr int kFewestDigits = 6;

double lineHeight(const ui::Font& font) { return std::ceil(gfx::defaultTextMetrics().fontMetrics(font).lineHeight); }

// A single word has no blank to wrap at, so its width is tested apart from the line count. Runs of
// blanks give empty words, which are skipped.
double widestWord(const std::string& text, const ui::Font& font) {
    double widest = 0;
    for (size_t start = 0; start < text.size();) {
        size_t stop = text.find(' ', start);
        if (stop == std::string::npos) stop = text.size();
        if (stop > start)
            widest = std::max(widest, gfx::defaultTextMetrics().measureLine(text.substr(start, stop - start), font).width);
        start = stop + 1;
    }
    return widest;
}

size_t linesOf(const std::string& text, const ui::Font& font, double width) {
    return gfx::layoutText(gfx::defaultTextMetrics(), text, font, {width, 0}, gfx::LineBreakMode::WordWrap).lines.size();
}

// Accepts an optional sign, digits with at most one point, and an optional exponent: "-1.5e+10"
// and "5." pass, "1.2.3", "1e+" and "e5" do not. RoundedNumber() relies on this form when it cuts
// the text apart.
bool isPlainNumber(const std::string& text) {
    size_t i = text.empty() ? 0 : (text[0] == '-' || text[0] == '+' ? 1 : 0);
    bool digit = false, point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) digit = true;
        else if (text[i] == '.' && !point) point = true;
        else return false;
    }
    if (i == text.size()) return digit;
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) ++j;
    if (j == text.size()) return false;
    for (; j < text.size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>(text[j]))) return false;
    return digit;
}

}  // namespace

std::string RoundedNumber(const std::string& number, int digits) {
    if (!isPlainNumber(number) || digits < 1) return number;
    const size_t signLength = number[0] == '-' || number[0] == '+' ? 1 : 0;
    const size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
    const std::string mantissa = number.substr(signLength, exponentAt - signLength);
    std::string figures;  // the mantissa's digits, without its point
    for (char c : mantissa)
        if (c != '.') figures += c;
    size_t pointAt = std::min(mantissa.find('.'), mantissa.size());  // digits before the point
    const size_t first = figures.find_first_not_of('0');
    // Leading zeros do not count as digits: 0.00012345 to two digits keeps the figures 000012 and
    // gives 0.00012. A zero, or a number already short enough, comes back unchanged.
    if (first == std::string::npos || figures.size() - first <= static_cast<size_t>(digits)) return number;
    const size_t keep = first + static_cast<size_t>(digits);
    std::string kept = figures.substr(0, keep);
    // The first dropped digit alone decides, and the sign is held apart, so halves round away from
    // zero: -1.25 to two digits gives -1.3.
    if (figures[keep] >= '5') {
        size_t k = kept.size();
        while (k > 0 && kept[k - 1] == '9') kept[--k] = '0';
        if (k == 0) {
            // 9.9996 to four digits: 10.00, one digit more before the point
            // and one fewer after it.
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++pointAt;
        } else {
            // The nines passed over are already zeros, so one step finishes the carry: 6.69996 to
            // five digits goes from 66999 to 67000 and gives 6.7000.
            ++kept[k - 1];
        }
    }
    // Digits dropped before the point stay as zeros: the number keeps its size.
    while (kept.size() < pointAt) kept += '0';
    std::string out = number.substr(0, signLength) + kept.substr(0, pointAt);
    // No point is written when nothing follows it: 1234.5 to four digits gives 1235.
    if (kept.size() > pointAt) out += "." + kept.substr(pointAt);
    return out + number.substr(exponentAt);
}

ConstantCellText ConstantCellTextFor(const std::string& name, const std::string& value, double tableWidth) {
    // Kept at 1 or more, so a table narrower than the insets still gives a positive width to lay
    // out in.
    const double width = std::max(1.0, tableWidth - kTextInsets);
    ConstantCellText out;
    out.name = name;
    out.nameFont = ui::Font::boldSystem(kNameSize);
    // Goes down in half points until each word fits and the name takes at most two lines. At 11 it
    // stops even if the name still does not fit.
    while (out.nameFont.size > kSmallestNameSize &&
           (widestWord(name, out.nameFont) > width || linesOf(name, out.nameFont, width) > 2))
        out.nameFont = out.nameFont.withSize(out.nameFont.size - 0.5);

    out.valueFont = ui::Font::system(kValueSize);
    const size_t blank = value.find(' ');
    const std::string number = value.substr(0, blank);
    const std::string unit = blank == std::string::npos ? std::string() : value.substr(blank + 1);
    std::string shown = number;
    const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
    if (isPlainNumber(number) && metrics.measureLine(number, out.valueFont).width > width) {
        // Counts leading zeros and exponent digits as well, so the first passes may change
        // nothing: 1.602176634e-19 starts at 12 and loses its first digit at 9.
        int digits = 0;
        for (char c : number) digits += std::isdigit(static_cast<unsigned char>(c)) ? 1 : 0;
        // Each attempt is stored in shown before it is measured, so the last one tried is what
        // gets displayed.
        while (digits > kFewestDigits && metrics.measureLine(shown = RoundedNumber(number, digits), out.valueFont).width > width)
            --digits;
    }
    // Only the number was measured against the width; the unit may wrap to the second line.
    out.value = unit.empty() ? shown : shown + " " + unit;

    // Both counts stop at two, the number of lines the cell's labels are set to show.
    const double nameLines = static_cast<double>(std::min<size_t>(2, linesOf(out.name, out.nameFont, width)));
    const double valueLines = static_cast<double>(std::min<size_t>(2, linesOf(out.value, out.valueFont, width)));
    // With line heights of 21 and 17, for example, two name lines and one value line need 42 + 17
    // + 10 = 69; smaller sums are raised to 48.
    out.height = std::max(kRowHeight, nameLines * lineHeight(out.nameFont) + valueLines * lineHeight(out.valueFont) +
                                          kRowMargins);
    return out;
}
