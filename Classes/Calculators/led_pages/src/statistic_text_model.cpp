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

void StatisticTextModel::setItems(const std::vector<std::string>& items, char separator) {
    separator_ = separator;
    text_.clear();
    for (const std::string& item : items) {
        text_ += item;
        text_ += separator_;
    }
    selection_ = {text_.size(), 0};
    refreshCount();
}

void StatisticTextModel::setText(std::string text) {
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
    bool inItem = false;
    for (char ch : text) {
        if (ch == separator) {
            inItem = false;
        } else if (!inItem) {
            inItem = true;
            ++count;
        }
    }
    return count;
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

void StatisticTextModel::InputCommand(int code) {
    using namespace KeyCode;
    const char c = separator_;
    if (code == KeyClear) {
        text_.clear();
        selection_ = {0, 0};
        count_ = 0;
        return;
    }
    if (code == KeyDelete) {
        // A selection goes exactly; without one the character before the
        // caret, or at the very start the one after it.
        if (selection_.length > 0) {
            erase(selection_.location, selection_.length);
        } else {
            const size_t start = selection_.location == 0 ? 0 : selection_.location - 1;
            if (start < text_.size()) erase(start, 1);
        }
        refreshCount();
        return;
    }
    if (code == KeyNegative) {
        const size_t s = itemStart(selection_.location);
        if (s < text_.size() && text_[s] == '-') {
            erase(s, 1);
        } else if (s < text_.size()) {
            text_.insert(s, 1, '-');
            selection_ = {s + 1, 0};
        } else {
            selection_ = {text_.size(), 0};
            insertAtSelection("-");
        }
        refreshCount();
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
        // comes with its zero, unless the value has a point already.
        const char before = loc == 0 ? c : text_[loc - 1];
        if (before == c) {
            const size_t e = itemEnd(loc);
            if (text_.find('.', loc) >= e) insertAtSelection("0.");
        } else if (before != '.') {
            const size_t s = itemStart(loc), e = itemEnd(loc);
            if (text_.find('.', s) >= e) insertAtSelection(".");
        }
    } else {  // the separator key
        if (loc == 0) return refreshCount();
        const size_t p = loc - 1;
        const char before = text_[p];
        if (before == '-') {
            // a value cannot end in a lone sign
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
    refreshCount();
}

namespace {

// Numbers written with an exponent ("1e-04", "2.5E+3") become plain
// decimals before the filter keeps only digits, points and signs: the "e"
// alone would be dropped and 1e-04 read as 104.
std::string ExpandExponentForms(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const bool numberStart = isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]));
        if (!numberStart) {
            out += text[i++];
            continue;
        }
        size_t j = i;
        while (j < text.size() && (isDigit(text[j]) || text[j] == '.')) ++j;
        size_t end = j;
        if (j < text.size() && (text[j] == 'e' || text[j] == 'E')) {
            size_t k = j + 1;
            if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
            const size_t digits = k;
            while (k < text.size() && isDigit(text[k])) ++k;
            if (k > digits) end = k;
        }
        out += end > j ? PlainDecimalOfExponentForm(std::string_view(text).substr(i, end - i)) : text.substr(i, j - i);
        i = end;
    }
    return out;
}

}  // namespace

std::string StatisticTextModel::cleanPasted(std::string pasted, int outputMode, bool* separatorChanged) {
    pasted = ExpandExponentForms(pasted);
    // The first separator kind in the text is the pasted text's separator.
    char q = 0;
    for (char ch : pasted)
        if (isSeparatorKind(ch)) {
            q = ch;
            break;
        }
    const char kept = q ? q : separator_;
    std::string filtered;
    filtered.reserve(pasted.size());
    for (char ch : pasted)
        if (isDigit(ch) || ch == '.' || ch == ',' || ch == '-' || ch == kept) filtered += ch;
    if (q) {
        if (!text_.empty()) {
            std::replace(filtered.begin(), filtered.end(), q, separator_);
        } else if (q != separator_) {
            // A first paste into an empty text brings its separator along.
            separator_ = q;
            *separatorChanged = true;
        }
    }

    std::string result;
    result.reserve(filtered.size() + 1);
    size_t start = 0;
    while (start <= filtered.size()) {
        size_t end = filtered.find(separator_, start);
        if (end == std::string::npos) end = filtered.size();
        std::string piece = filtered.substr(start, end - start);
        start = end + 1;
        // A minus sign only where it starts the value.
        std::string value;
        for (size_t i = 0; i < piece.size(); ++i)
            if (piece[i] != '-' || value.empty()) value += piece[i];
        // Decimal comma or group marks, by the output mode.
        if (outputMode == 1) {
            std::erase(value, ',');
        } else if (value.find(',') != std::string::npos) {
            std::erase(value, '.');
            const size_t comma = value.find(',');
            value[comma] = '.';
            std::erase(value, ',');
        }
        // One decimal point: "3.1.4" reads 3.14.
        const size_t point = value.find('.');
        if (point != std::string::npos) value.erase(std::remove(value.begin() + point + 1, value.end(), '.'), value.end());
        if (value.empty()) continue;
        result += value;
        result += separator_;
    }
    return result;
}

StatisticTextModel::PasteResult StatisticTextModel::paste(std::string_view pasted, int outputMode) {
    PasteResult outcome;
    const size_t loc = std::min(selection_.location, text_.size());
    const size_t len = std::min(selection_.length, text_.size() - loc);
    std::string text(pasted);
    std::string suffix;
    size_t insertAt = loc;
    bool separatorFollows = false;
    if (loc < text_.size()) {
        // The value the paste lands in is rebuilt around it.
        const size_t s = itemStart(loc);
        const size_t e = itemEnd(loc + len);
        const std::string prefix = text_.substr(s, loc - s);
        suffix = text_.substr(loc + len, e > loc + len ? e - (loc + len) : 0);
        text = prefix + text + suffix;
        text_.erase(s, e - s);
        insertAt = s;
        separatorFollows = s < text_.size();
    }
    text = cleanPasted(std::move(text), outputMode, &outcome.separatorChanged);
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
    const std::vector<std::string> values = items();
    setItems(values, separator);
}

bool StatisticTextModel::limitValues(int limit) {
    if (count_ <= limit) return false;
    int seen = 0;
    bool inItem = false;
    for (size_t i = 0; i < text_.size(); ++i) {
        const char ch = text_[i];
        if (ch == separator_) {
            if (inItem && seen == limit) {
                text_.erase(i + 1);
                break;
            }
            inItem = false;
        } else if (!inItem) {
            inItem = true;
            ++seen;
        }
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
