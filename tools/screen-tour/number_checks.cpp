/*
 * Finds the numbers in a screen's texts or in a copied text and judges their marks against one
 * NumberFormat. Texts are gathered from the view tree, cut into runs of digits and marks by runAt,
 * and NumbersIn turns the runs that count as numbers into ShownNumber records. NumbersOutOfFormat
 * reports those with a reason in `wrong`, while ShownValues keeps their normalised values.
 * CopiedNumbersOutOfFormat needs that set, so ShownValues has to run first, and with the same
 * format, or the values will not compare.
 */
#include "number_checks.h"

#include <string_view>

#include "ui/accessibility_name.h"
#include "ui/button.h"
#include "ui/drawn_text_log.h"

namespace tour {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
// ASCII only, so a number right after an accented letter still counts as a number. The underscore
// counts as a letter, which leaves out the 2 of "x_2".
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// A blank a number may be grouped with: the space, the no-break space and
// the narrow no-break space. Its length in bytes, 0 for none.
size_t blankAt(std::string_view text, size_t i) {
    // The caller may pass i equal to the size, the end of the text: substr then gives an empty
    // view, and only a larger i would throw.
    if (i < text.size() && text[i] == ' ') return 1;
    if (text.substr(i, 2) == "\u00A0") return 2;
    if (text.substr(i, 3) == "\u202F") return 3;
    return 0;
}

size_t digitsFrom(std::string_view text, size_t i) {
    size_t j = i;
    while (j < text.size() && isDigit(text[j])) ++j;
    return j - i;
}

// One run of digits and the marks between them.
struct Run {
    // Byte offsets into the text, `end` one past the last digit. There is one more group than
    // there are marks, and marks[k] stands between groups[k] and groups[k + 1].
    size_t start = 0, end = 0;
    std::vector<std::string> groups;
    std::string marks;  // '.', ',' or ' ' (any blank)
};

// The run that starts at the digit `i`.
Run runAt(std::string_view text, size_t i, const NumberFormat& format) {
    Run run;
    run.start = i;
    size_t j = i + digitsFrom(text, i);
    run.groups.emplace_back(text.substr(i, j - i));
    for (;;) {
        // A mark belongs to the run only when a digit follows, so the full stop in "costs 5."
        // stays outside. Either mark is taken whatever the format, so that judged can see the
        // wrong ones.
        if (j + 1 < text.size() && (text[j] == '.' || text[j] == ',') && isDigit(text[j + 1])) {
            run.marks += text[j];
            const size_t n = digitsFrom(text, j + 1);
            run.groups.emplace_back(text.substr(j + 1, n));
            j += 1 + n;
            continue;
        }
        // A blank parts digits only before a group of three, and only in a
        // format that groups with blanks; elsewhere it parts two numbers.
        const size_t blank = format.groupsWithBlank ? blankAt(text, j) : 0;
        // Exactly three digits: in France "1 234" is one run, but "1 2345" is two numbers.
        if (blank && digitsFrom(text, j + blank) == 3) {
            run.marks += ' ';
            run.groups.emplace_back(text.substr(j + blank, 3));
            j += blank + 3;
            continue;
        }
        break;
    }
    run.end = j;
    return run;
}

// Several marks with groups between them not in threes: a date, a version,
// a section number, never a number of a format.
bool readsAsDateOrVersion(const Run& run) {
    if (run.marks.size() < 2) return false;
    // Only the inner groups are looked at, as the first may be short and the last may be decimals.
    // "5.1.2024" has the inner group "1" and is a date; "1.234,5" has "234" and stays a number.
    for (size_t k = 1; k + 1 < run.groups.size(); ++k)
        if (run.groups[k].size() != 3) return true;
    return false;
}

std::string example(const NumberFormat& format) {
    return std::string("1") + (format.groupsWithBlank ? ' ' : format.group) + "234" + format.decimal + "5";
}

// Why the format does not write the run so; "" when it does.
std::string judged(const Run& run, const NumberFormat& format) {
    const size_t n = run.marks.size();
    if (n == 0) return {};
    const char group = format.groupsWithBlank ? ' ' : format.group;
    // Only the last mark can be the decimal one; those before it must be group marks. "1.234,5" in
    // France leaves '.' to be a group mark where a blank is due, so it is wrong.
    const bool lastDecimal = run.marks.back() == format.decimal;
    const size_t groupMarks = lastDecimal ? n - 1 : n;
    for (size_t k = 0; k < groupMarks; ++k)
        if (run.marks[k] != group) return format.name + " writes " + example(format);
    if (groupMarks == 0) return {};
    // A grouped number starts with one to three digits and not with a lone 0, so "0.123" in Europa
    // is wrong although its last group has three digits.
    const bool threes = !run.groups[0].empty() && run.groups[0].size() <= 3 && run.groups[0] != "0";
    if (!threes) return format.name + " writes " + example(format);
    // This catches a foreign decimal mark that equals the format's group mark: "39.95" in Europa
    // has the group "95", two digits long.
    for (size_t k = 1; k <= groupMarks; ++k)
        if (run.groups[k].size() != 3) return format.name + " writes " + example(format);
    return {};
}

// Drops group marks and writes the decimal mark as a point, so "1.234,5" in Europa gives "1234.5".
// The result is compared as text: "1.50" and "1.5" differ, and a sign is not part of it.
std::string valueOf(const Run& run, const NumberFormat& format) {
    std::string out = run.groups[0];
    for (size_t k = 0; k < run.marks.size(); ++k) {
        if (run.marks[k] == format.decimal) out += '.';
        out += run.groups[k + 1];
    }
    return out;
}

void collectTexts(const ui::View& view, std::vector<std::string>& out) {
    // Leaves out the whole subtree. The alpha is the view's own, not multiplied by that of its
    // ancestors.
    if (view.isHidden() || view.alpha() < 0.05) return;
    for (const std::string& t : {ui::SpokenLabel(view), view.accessibilityValue()})
        if (!t.empty()) out.push_back(t);
    // Without an open log only labels and values are gathered, and numbers a view merely draws go
    // unnoticed.
    if (const ui::DrawnTextLog* log = ui::DrawnTextLog::current())
        for (const gfx::DrawnText& t : log->textsOf(view)) out.push_back(t.asked);
    for (const auto& sub : view.subviews()) collectTexts(*sub, out);
}

void decimalKeys(const ui::View& view, const NumberFormat& format, std::vector<Finding>& out) {
    if (view.isHidden() || view.alpha() < 0.05) return;
    if (dynamic_cast<const ui::Button*>(&view)) {
        const std::string face = ui::SpokenLabel(view);
        if ((face == "." || face == ",") && face[0] != format.decimal)
            out.push_back({FindingKind::NumberFormat, FindingViewName(view),
                           "a decimal key with the face \"" + face + "\": " + format.name + "'s decimal mark is \"" +
                               std::string(1, format.decimal) + "\""});
    }
    for (const auto& sub : view.subviews()) decimalKeys(*sub, format, out);
}

}  // namespace

NumberFormat NumberFormatOfMode(int mode) {
    switch (mode) {
        case 0: return {"Europa", ',', false, '.'};
        case 2: return {"France", ',', true, ' '};
        // Any mode other than 0 and 2 counts as USA.
        default: return {"USA", '.', false, ','};
    }
}

std::vector<ShownNumber> NumbersIn(const std::string& text, const NumberFormat& format) {
    std::vector<ShownNumber> out;
    const std::string_view t(text);
    size_t i = 0;
    while (i < t.size()) {
        if (!isDigit(t[i])) {
            ++i;
            continue;
        }
        const Run run = runAt(t, i, format);
        // Moves on before the checks below, since their `continue` would otherwise read the same
        // run for ever.
        i = run.end;
        // Part of a name ("log2", "X1", an exponent's "E12"), or of a time.
        const char before = run.start > 0 ? t[run.start - 1] : ' ';
        // Both sides are needed: in "00:02.35" the run "00" is known by the colon after it,
        // "02.35" by the one before.
        const bool timePart = before == ':' || (run.end + 1 < t.size() && t[run.end] == ':' && isDigit(t[run.end + 1]));
        if (isLetter(before) || timePart || readsAsDateOrVersion(run)) continue;
        ShownNumber number;
        number.text = std::string(t.substr(run.start, run.end - run.start));
        number.wrong = judged(run, format);
        // A single mark that is not the decimal one counts as grouping even where its digits are
        // not in threes, such as "1,5" in USA.
        number.grouped = run.marks.size() > 1 || (run.marks.size() == 1 && run.marks[0] != format.decimal);
        number.value = valueOf(run, format);
        out.push_back(std::move(number));
    }
    return out;
}

// Returns all the gathered texts, with or without digits and with repeats; callers pick the
// numbers out with NumbersIn.
std::vector<std::string> TextsWithNumbers(const ui::View& root) {
    std::vector<std::string> out;
    collectTexts(root, out);
    return out;
}

std::vector<Finding> NumbersOutOfFormat(const ui::View& root, const NumberFormat& format) {
    std::vector<Finding> out;
    std::set<std::string> seen;
    for (const std::string& text : TextsWithNumbers(root)) {
        for (const ShownNumber& n : NumbersIn(text, format)) {
            // The same wrong number is reported once per call, under the first text that holds it.
            if (n.wrong.empty() || !seen.insert(n.text).second) continue;
            std::string shown = text.substr(0, 48);
            for (char& c : shown)
                if (c == '\n') c = ' ';
            out.push_back({FindingKind::NumberFormat, "\"" + shown + "\"", "\"" + n.text + "\": " + n.wrong});
        }
    }
    decimalKeys(root, format, out);
    return out;
}

std::set<std::string> ShownValues(const ui::View& root, const NumberFormat& format) {
    std::set<std::string> values;
    for (const std::string& text : TextsWithNumbers(root)) {
        for (const ShownNumber& n : NumbersIn(text, format)) values.insert(n.value);
        // A number a display breaks over two lines is one number, broken
        // after a mark or at a blank that parts groups.
        if (text.find('\n') == std::string::npos) continue;
        // In France "1 234\n567" gives 1234567 only when joined with a blank; in Europa
        // "1.234.\n567" does only when joined with nothing. The values of the unjoined lines stay
        // in the set too.
        for (const char* join : {"", " "}) {
            std::string joined = text;
            // The search resumes at the same place because an empty join moves the next character
            // there, which may be another line break.
            for (size_t at = joined.find('\n'); at != std::string::npos; at = joined.find('\n', at))
                joined.replace(at, 1, join);
            for (const ShownNumber& n : NumbersIn(joined, format)) values.insert(n.value);
        }
    }
    return values;
}

std::vector<Finding> CopiedNumbersOutOfFormat(const std::string& copied, const std::set<std::string>& shown,
                                              const NumberFormat& format, const std::string& how) {
    std::vector<Finding> out;
    std::string name = copied.substr(0, 48);
    for (char& c : name)
        if (c == '\n' || c == '\t') c = ' ';
    name = how + " \"" + name + "\"";
    const std::vector<ShownNumber> numbers = NumbersIn(copied, format);
    size_t grouped = 0;
    for (const ShownNumber& n : numbers) grouped += n.grouped ? 1 : 0;
    for (const ShownNumber& n : numbers)
        if (n.grouped) {
            // One finding stands for the whole copy: it names the first grouped number and counts
            // the others.
            out.push_back({FindingKind::CopyFormat, name,
                           "\"" + n.text + "\"" + (grouped > 1 ? " and " + std::to_string(grouped - 1) + " more" : "") +
                               ": a copy is written with " + format.name + "'s decimal mark \"" +
                               std::string(1, format.decimal) + "\" and no group marks"});
            break;
        }
    // One number alone (a sign and an exponent allowed) is what a display
    // shows: it must be that number as shown.
    bool plain = numbers.size() == 1 || (numbers.size() == 2 && copied.find_first_of("eE") != std::string::npos);
    for (char c : copied)
        plain = plain && (isDigit(c) || c == '.' || c == ',' || c == '-' || c == '+' || c == 'e' || c == 'E' ||
                          c == ' ' || c == '\n');
    // `plain` implies at least one number, so front() is valid even for an empty copy. A grouped
    // number was already reported above and is not looked up.
    if (plain && !numbers.front().grouped && !shown.count(numbers.front().value))
        out.push_back({FindingKind::CopyUnshown, name, "the screen shows no such number"});
    return out;
}

}  // namespace tour
