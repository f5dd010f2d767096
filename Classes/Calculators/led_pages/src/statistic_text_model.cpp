#include "calculators/statistic_text_model.h"

#include <algorithm>
#include <cctype>

#include "calculators/statistic_data_set.h"
#include "keyboard/key_codes.h"

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }
bool isSeparatorKind(char ch) { return ch == '\t' || ch == '\n' || ch == ' ' || ch == ';'; }

constexpr char kSeparators[4] = {'\n', '\t', ';', ' '};
constexpr const char* kSeparatorNames[4] = {"Enter", "Tab", ";", "Space"};

}  // namespace

void StatisticTextModel::setItems(const std::vector<std::string>& items, char separator, std::string_view typing) {
    lastEdit_.reset();
    separator_ = separator;
    text_.clear();
    for (const std::string& item : items) {
        text_ += item;
        text_ += separator_;
    }
    // Only what the pad and a paste put into an item (a kept setting may
    // hold anything).
    const bool typable = typing.find_first_not_of("0123456789.,-+eE") == std::string_view::npos;
    if (!typing.empty() && typable) {
        const std::string value = StatisticValueTextOfItem(typing);
        if (value.empty()) {
            text_ += typing;
        } else if (!items.empty() && items.back() == value) {
            text_.resize(text_.size() - items.back().size() - 1);
            text_ += typing;
        }
    }
    selection_ = {text_.size(), 0};
    refreshCount();
}

std::string StatisticTextModel::typingAtEnd() const {
    const size_t last = text_.rfind(separator_);
    return last == std::string::npos ? text_ : text_.substr(last + 1);
}

void StatisticTextModel::setText(std::string text) {
    lastEdit_.reset();
    text_ = std::move(text);
    setSelection(selection_);
    refreshCount();
}

void StatisticTextModel::setSelection(Range range) {
    range.location = std::min(range.location, text_.size());
    range.length = std::min(range.length, text_.size() - range.location);
    selection_ = range;
}

int StatisticTextModel::countItems(std::string_view text, char separator) {
    int count = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && isValueItem(text.substr(start, end - start))) ++count;
        start = end + 1;
    }
    return count;
}

bool StatisticTextModel::isValueItem(std::string_view item) {
    // Every item the pad can make holds a digit exactly when it is a number;
    // the full check is for what a cut leaves ("e5").
    if (item.find_first_of("0123456789") == std::string_view::npos) return false;
    // As StatisticValueTextOfItem reads it, without making a string: this
    // runs over every item at every key.
    const size_t e = item.find_first_of("eE");
    if (e != std::string_view::npos && item.find_first_not_of("+-", e + 1) == std::string_view::npos)
        item = item.substr(0, e);
    return IsStatisticValueText(item);
}

std::vector<std::string> StatisticTextModel::items() const {
    std::vector<std::string> result;
    size_t start = 0;
    while (start <= text_.size()) {
        size_t end = text_.find(separator_, start);
        if (end == std::string::npos) end = text_.size();
        if (end > start) result.emplace_back(text_, start, end - start);
        start = end + 1;
    }
    return result;
}

std::vector<std::string> StatisticTextModel::values() const {
    std::vector<std::string> result;
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find(separator_, start);
        if (end == std::string::npos) end = text_.size();
        if (end > start) {
            std::string value = StatisticValueTextOfItem(std::string_view(text_).substr(start, end - start));
            if (!value.empty()) result.push_back(std::move(value));
        }
        start = end + 1;
    }
    return result;
}

size_t StatisticTextModel::itemStart(size_t location) const {
    location = std::min(location, text_.size());
    if (location == 0) return 0;
    const size_t previous = text_.rfind(separator_, location - 1);
    return previous == std::string::npos ? 0 : previous + 1;
}

size_t StatisticTextModel::itemEnd(size_t location) const {
    const size_t next = text_.find(separator_, std::min(location, text_.size()));
    return next == std::string::npos ? text_.size() : next;
}

void StatisticTextModel::insertAtSelection(std::string_view text) {
    const size_t at = std::min(selection_.location, text_.size());
    text_.insert(at, text);
    selection_ = {at + text.size(), 0};
}

void StatisticTextModel::erase(size_t from, size_t length) {
    if (from >= text_.size()) return;
    text_.erase(from, std::min(length, text_.size() - from));
    selection_ = {from, 0};
}

bool StatisticTextModel::InputCommand(int code) {
    lastEdit_.reset();
    if (code == KeyCode::KeyClear) {
        text_.clear();
        selection_ = {0, 0};
        count_ = 0;
        return true;
    }
    // A key edits only the value the selection is in, its neighbours and the
    // separators between: the count follows from those values alone, so
    // that a key costs the same in a data set of any length.
    const size_t lo = std::min(selection_.location, text_.size());
    const size_t hi = std::min(lo + selection_.length, text_.size());
    const size_t from = itemStart(lo > 0 ? lo - 1 : 0);
    const size_t to = itemEnd(std::min(hi + 1, text_.size()));
    const size_t sizeBefore = text_.size();
    const int before = countItems(std::string_view(text_).substr(from, to - from), separator_);
    const std::string textBefore = text_.substr(from, to - from);
    const Range selectionBefore = selection_;
    applyKey(code);
    const size_t toAfter = to + text_.size() - sizeBefore;
    const std::string_view edited = std::string_view(text_).substr(from, toAfter - from);
    if (!valuesInRange(edited, separator_)) {
        // A value the calculator could not hold (1e5000, 1e-5000) is never
        // made: the key is refused and the text stays as it was.
        text_.replace(from, toAfter - from, textBefore);
        selection_ = selectionBefore;
        return false;
    }
    count_ += countItems(edited, separator_) - before;
    lastEdit_ = Edit{from, to - from, toAfter - from};
    return true;
}

bool StatisticTextModel::valuesInRange(std::string_view text, char separator) {
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        const std::string value = StatisticValueTextOfItem(text.substr(start, end - start));
        if (!value.empty() && !IsStatisticValueInRange(value)) return false;
        start = end + 1;
    }
    return true;
}

void StatisticTextModel::applyKey(int code) {
    using namespace KeyCode;
    const char c = separator_;
    if (code == KeyDelete) {
        // A selection goes exactly; without one the character before the
        // caret, or at the very start the one after it.
        if (selection_.length > 0) {
            erase(selection_.location, selection_.length);
        } else {
            const size_t start = selection_.location == 0 ? 0 : selection_.location - 1;
            if (start < text_.size()) erase(start, 1);
        }
        return;
    }
    const size_t caret = std::min(selection_.location, text_.size());
    const char beforeCaret = caret > 0 ? text_[caret - 1] : c;
    const bool afterExponentMark = beforeCaret == 'e' || beforeCaret == 'E';
    if (code == KeyNegative) {
        // Right after the exponent's "e" the sign is the exponent's: typed
        // "1e-3" is a thousandth.
        if (afterExponentMark && selection_.length == 0) {
            insertAtSelection("-");
            return;
        }
        // Otherwise the sign of the value the caret is in. The caret keeps
        // its place among the digits, so typing goes on where it was:
        // 5 (-) NEXT 7 is -5 and 7.
        const size_t s = itemStart(caret);
        if (s < text_.size() && text_[s] == '-') {
            text_.erase(s, 1);
            if (selection_.location > s) --selection_.location;
            else if (selection_.length > 0) --selection_.length;
        } else if (s < text_.size() && text_[s] != c) {
            text_.insert(s, 1, '-');
            if (selection_.location >= s) ++selection_.location;
        } else {
            // At the end of the text after a separator (or in an empty
            // text, or on an empty item): the sign starts a new value.
            text_.insert(s, 1, '-');
            selection_ = {s + 1, 0};
        }
        setSelection(selection_);
        return;
    }
    if (code == KeyExponent) {
        // "e" after a digit of a value that has no exponent yet.
        if (selection_.length > 0 || caret == 0 || !isDigit(beforeCaret)) return;
        const size_t s = itemStart(caret), e = itemEnd(caret);
        const std::string_view item = std::string_view(text_).substr(s, e - s);
        if (item.find_first_of("eE") != std::string_view::npos) return;
        insertAtSelection("e");
        return;
    }
    const bool digit = code >= KeyDigit0 && code <= KeyDigit9;
    if (!digit && code != KeyPoint && code != KeyStatNext) return;
    // Typing over a selection replaces it, as in any text field.
    if (selection_.length > 0) erase(selection_.location, selection_.length);
    const size_t loc = selection_.location;
    if (digit) {
        insertAtSelection(std::string(1, static_cast<char>('0' + code)));
    } else if (code == KeyPoint) {
        // At the start of a value (the start of the text too) the point
        // comes with its zero, unless the value has a point already. An
        // exponent takes no point.
        const char before = loc == 0 ? c : text_[loc - 1];
        const size_t itemFrom = itemStart(loc);
        const size_t exponentMark = text_.find_first_of("eE", itemFrom);
        if (exponentMark < loc && exponentMark < itemEnd(loc)) {
            // in the exponent
        } else if (before == c) {
            const size_t e = itemEnd(loc);
            if (text_.find('.', loc) >= e) insertAtSelection("0.");
        } else if (before != '.') {
            const size_t s = itemStart(loc), e = itemEnd(loc);
            if (text_.find('.', s) >= e) insertAtSelection(".");
        }
    } else {  // the separator key
        if (loc == 0) return;
        const size_t p = loc - 1;
        const char before = text_[p];
        if (before == '-' || before == 'e' || before == 'E') {
            // a value cannot end in a lone sign or an unfinished exponent
        } else if (before == c) {
            if (loc < text_.size() && isDigit(text_[loc])) {
                insertAtSelection(std::string(1, c));
            } else {
                // Repeats the value before the caret.
                const size_t s = itemStart(p);
                if (p > s) insertAtSelection(text_.substr(s, p - s) + c);
            }
        } else if (before == '.') {
            insertAtSelection("0");
        } else {
            insertAtSelection(std::string(1, c));
        }
    }
}

namespace {

// The integer digits "1,234,567" written with group marks: the first group
// of one to three digits, every other of exactly three.
bool IsGroupedInteger(std::string_view digits, char group) {
    if (digits.find(group) == std::string_view::npos) return true;
    size_t start = 0;
    bool first = true;
    while (true) {
        size_t end = digits.find(group, start);
        const bool last = end == std::string_view::npos;
        if (last) end = digits.size();
        const size_t length = end - start;
        if (first ? (length < 1 || length > 3) : length != 3) return false;
        first = false;
        if (last) return true;
        start = end + 1;
    }
}

// One pasted word as the plain decimal the data set keeps, or empty when
// it is not a number. The output mode says which mark is the decimal one:
// in mode 1 the point, with commas as group marks; in modes 0 and 2 the
// comma, with points as group marks (a number with no comma may still use
// the point as its decimal mark). The Unicode minus is a minus; a value is
// never merged with its neighbour and never loses its sign.
std::string ReadPastedNumber(std::string_view word, int outputMode) {
    std::string text;
    bool negative = false;
    if (word.rfind("\xE2\x88\x92", 0) == 0) {
        negative = true;
        word.remove_prefix(3);
    } else if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        negative = word[0] == '-';
        word.remove_prefix(1);
    }
    // The mantissa, then an exponent with digits.
    size_t exponentAt = word.find_first_of("eE");
    std::string_view mantissa = word.substr(0, exponentAt);
    std::string exponent;
    if (exponentAt != std::string_view::npos) {
        std::string_view rest = word.substr(exponentAt + 1);
        if (rest.rfind("\xE2\x88\x92", 0) == 0) {
            exponent = "-";
            rest.remove_prefix(3);
        } else if (!rest.empty() && (rest[0] == '-' || rest[0] == '+')) {
            if (rest[0] == '-') exponent = "-";
            rest.remove_prefix(1);
        }
        if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos) return {};
        exponent.append(rest);
    }
    if (mantissa.empty() || mantissa.find_first_not_of("0123456789.,") != std::string_view::npos) return {};
    const bool commaDecimal = outputMode != 1 && mantissa.find(',') != std::string_view::npos;
    const char decimal = outputMode == 1 || !commaDecimal ? '.' : ',';
    const char group = decimal == '.' ? ',' : '.';
    const size_t point = mantissa.find(decimal);
    if (point != std::string_view::npos && mantissa.find(decimal, point + 1) != std::string_view::npos) return {};
    const std::string_view integer = mantissa.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    if (fraction.find(group) != std::string_view::npos) return {};
    if (outputMode != 1 && !commaDecimal && integer.find(',') != std::string_view::npos) return {};
    if (!IsGroupedInteger(integer, group)) return {};
    if (!integer.empty() && (integer.front() == group || integer.back() == group)) return {};
    for (char ch : integer)
        if (ch != group) text += ch;
    if (point != std::string_view::npos) {
        text += '.';
        text.append(fraction);
    }
    if (text.find_first_of("0123456789") == std::string::npos) return {};
    if (!exponent.empty()) text = PlainDecimalOfExponentForm(text + "e" + exponent);
    text = (negative ? "-" : "") + text;
    return IsStatisticValueText(text) ? text : std::string();
}

bool isPastedSeparator(char ch) { return isSeparatorKind(ch) || ch == '\r'; }

}  // namespace

std::string StatisticTextModel::cleanPasted(std::string pasted, int outputMode, PasteResult* outcome) {
    // The first separator kind in the text is the pasted text's separator.
    char q = 0;
    for (char ch : pasted)
        if (isPastedSeparator(ch)) {
            q = ch == '\r' ? '\n' : ch;
            break;
        }
    // A first paste into an empty text brings its separator along.
    if (q && text_.empty() && q != separator_) {
        separator_ = q;
        outcome->separatorChanged = true;
    }
    // Every separator kind separates: the rows and columns of a table
    // ("1\t2\n3\t4") are four values, never "1", "23", "4".
    std::string result;
    result.reserve(pasted.size() + 1);
    size_t start = 0;
    while (start < pasted.size()) {
        while (start < pasted.size() && isPastedSeparator(pasted[start])) ++start;
        if (start >= pasted.size()) break;
        size_t end = start;
        while (end < pasted.size() && !isPastedSeparator(pasted[end])) ++end;
        const std::string_view word = std::string_view(pasted).substr(start, end - start);
        start = end;
        const std::string value = ReadPastedNumber(word, outputMode);
        if (value.empty()) {
            outcome->refused.emplace_back(word);
            continue;
        }
        // The one range rule of the typed keys (valuesInRange): a value the
        // calculator could not hold never enters the data set.
        if (!IsStatisticValueInRange(value)) {
            outcome->outOfRange.emplace_back(word);
            continue;
        }
        result += value;
        result += separator_;
    }
    return result;
}

StatisticTextModel::PasteResult StatisticTextModel::paste(std::string_view pasted, int outputMode) {
    lastEdit_.reset();
    PasteResult outcome;
    const size_t loc = std::min(selection_.location, text_.size());
    const size_t len = std::min(selection_.length, text_.size() - loc);
    std::string text(pasted);
    std::string suffix;
    size_t insertAt = loc;
    bool separatorFollows = false;
    const std::string before = text_;
    const Range selectionBefore = selection_;
    const char separatorBefore = separator_;
    std::string prefix;
    if (loc < text_.size()) {
        // The value the paste lands in is rebuilt around it.
        const size_t s = itemStart(loc);
        const size_t e = itemEnd(loc + len);
        prefix = text_.substr(s, loc - s);
        suffix = text_.substr(loc + len, e > loc + len ? e - (loc + len) : 0);
        text = prefix + text + suffix;
        text_.erase(s, e - s);
        insertAt = s;
        separatorFollows = s < text_.size();
    } else if (loc > 0 && text_[loc - 1] != separator_) {
        // Right after a value being typed the paste starts a value of its
        // own: -3 and a pasted 10 are -3 and 10, never -310.
        text_.insert(loc, 1, separator_);
        insertAt = loc + 1;
    }
    text = cleanPasted(std::move(text), outputMode, &outcome);
    if ((!outcome.refused.empty() || !outcome.outOfRange.empty()) && (!prefix.empty() || !suffix.empty())) {
        // The value the paste landed in would go with the refused word: the
        // text stays as it was and the user hears why.
        text_ = before;
        selection_ = selectionBefore;
        separator_ = separatorBefore;
        outcome.separatorChanged = false;
        refreshCount();
        return outcome;
    }
    const bool endsWithSeparator = !text.empty() && text.back() == separator_;
    // The old value's own separator still follows: no empty item.
    if (separatorFollows && endsWithSeparator) text.pop_back();
    text_.insert(insertAt, text);
    size_t back = std::min(suffix.size(), text.size());
    if (!suffix.empty() && !separatorFollows && endsWithSeparator) back = std::min(back + 1, text.size());
    selection_ = {insertAt + text.size() - back, 0};
    refreshCount();
    outcome.truncated = limitValues(kMaxStatisticValues);
    return outcome;
}

bool StatisticTextModel::cut(size_t location, std::string_view removed) {
    lastEdit_.reset();
    if (location > text_.size() || text_.compare(location, removed.size(), removed) != 0) return false;
    text_.erase(location, removed.size());
    selection_ = {location, 0};
    // A value cut whole takes its separator along, so no empty item stays.
    if (!removed.empty() && itemStart(location) == location && itemEnd(location) == location &&
        location < text_.size())
        text_.erase(location, 1);
    refreshCount();
    return true;
}

void StatisticTextModel::changeSeparator(char separator) {
    lastEdit_.reset();
    const std::vector<std::string> values = items();
    setItems(values, separator);
}

bool StatisticTextModel::limitValues(int limit) {
    lastEdit_.reset();
    if (count_ <= limit) return false;
    int seen = 0;
    size_t start = 0;
    while (start < text_.size()) {
        size_t end = text_.find(separator_, start);
        if (end == std::string::npos) end = text_.size();
        if (end > start && isValueItem(std::string_view(text_).substr(start, end - start)) && ++seen == limit) {
            if (end < text_.size()) text_.erase(end + 1);
            break;
        }
        start = end + 1;
    }
    setSelection(selection_);
    refreshCount();
    return true;
}

std::string StatisticTextModel::separatorName(char separator) {
    const int row = rowForSeparator(separator);
    return row < 0 ? std::string() : kSeparatorNames[row];
}

char StatisticTextModel::separatorForRow(int row) { return row >= 0 && row < 4 ? kSeparators[row] : 0; }

int StatisticTextModel::rowForSeparator(char separator) {
    for (int row = 0; row < 4; ++row)
        if (kSeparators[row] == separator) return row;
    return -1;
}
