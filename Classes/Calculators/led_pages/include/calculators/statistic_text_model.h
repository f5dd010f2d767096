// The data editor's text and its editing rules, without a view: values one
// after another, each followed by the separator ("\n", "\t", ";" or " ").
// An item is the run of characters between two separators; only non-empty
// items are values. The editor's text view always shows exactly this text
// with this selection.
//
//   StatisticTextModel model;          // separator "\n"
//   model.InputCommand(4);             // "4"
//   model.InputCommand(KeyStatNext);   // "4\n"
//   model.count();                     // 1
#pragma once

#include <cstddef>
#include <string>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class StatisticTextModel {
public:
    struct Range {
        size_t location = 0;
        size_t length = 0;
        bool operator==(const Range&) const = default;
    };

    const std::string& text() const { return text_; }
    // The text becomes these items, each followed by the separator; the
    // caret goes to the end. `typing` is what stood after the last
    // separator when the text was kept (typingAtEnd): a value still being
    // typed comes back as typed, unended, in place of the last item it
    // stands for, and the next key goes on with it; a start with no value
    // yet (a sign alone) follows the items. A typing that stands for no
    // item of these (another data set's) is left out.
    void setItems(const std::vector<std::string>& items, char separator, std::string_view typing = {});
    // What stands after the text's last separator: the value being typed
    // at the end, empty when the text ends with a separator.
    std::string typingAtEnd() const;
    // Replaces the text as it is (the display's text when the two must be
    // brought together again).
    void setText(std::string text);
    char separator() const { return separator_; }
    Range selection() const { return selection_; }
    // Clamped to the text.
    void setSelection(Range range);

    // The number of items that are values: non-empty and a number (a lone
    // "-" is not the value 0).
    int count() const { return count_; }
    static int countItems(std::string_view text, char separator);
    static bool isValueItem(std::string_view item);
    // Whether every value of a text (values parted by `separator`) is one
    // the calculator holds.
    static bool valuesInRange(std::string_view text, char separator);
    // The non-empty items, in order.
    std::vector<std::string> items() const;
    // The values of the items that are numbers, in order, as the data set
    // keeps them (an unfinished exponent left off).
    std::vector<std::string> values() const;

    // The bytes the last key changed, taken once: the text before the key
    // with [from, from + oldLength) replaced by the text's [from, from +
    // newLength) is the text now. None after any other change, so that the
    // display can follow a key without comparing the whole text.
    struct Edit {
        size_t from = 0;
        size_t oldLength = 0;
        size_t newLength = 0;
    };
    std::optional<Edit> takeLastEdit() { return std::exchange(lastEdit_, std::nullopt); }

    // A key of the editor's pad: digits, point (22), sign (23), the
    // separator key (220), delete (54), clear (17); and of the desktop
    // keyboard: the exponent's "e" (246). Others do nothing. False when the
    // key is refused because it would make a value beyond what the
    // calculator holds (IsStatisticValueInRange); the text is then unchanged.
    bool InputCommand(int code);

    // What a paste did: the separator it set, and whether values beyond
    // 65,535 were dropped.
    struct PasteResult {
        bool separatorChanged = false;
        bool truncated = false;
        // The pasted words that are not numbers and were left out.
        std::vector<std::string> refused;
        // The pasted numbers past what the calculator holds (1e5000), left
        // out as a typed one is refused at its key.
        std::vector<std::string> outOfRange;
    };
    // Pastes a text at the selection; the value the selection lands in is
    // rebuilt around it. Every blank, tab, line end or ";" separates values;
    // each word is read whole as a number or left out (and listed), never
    // merged with its neighbour. outputMode is "Setting_OutputMode": in 0
    // and 2 a comma is the decimal point, in 1 a group mark.
    PasteResult paste(std::string_view pasted, int outputMode);
    // The text view has cut `removed` at `location`; the model follows, and
    // drops the separator of an item left empty. False when `removed` is not
    // there (the caller then takes the display's text).
    bool cut(size_t location, std::string_view removed);
    // Every value followed by the new separator; empty items go.
    void changeSeparator(char separator);
    // Keeps the first `limit` values and drops the rest of the text; true
    // when something was dropped.
    bool limitValues(int limit);

    // The separator's name in the label and the chooser: "Enter", "Tab",
    // ";", "Space"; empty for another character.
    static std::string separatorName(char separator);
    // Chooser row 0..3 to separator, and back (-1 for none).
    static char separatorForRow(int row);
    static int rowForSeparator(char separator);

private:
    // The key's edit, without the count.
    void applyKey(int code);
    void insertAtSelection(std::string_view text);
    void erase(size_t from, size_t length);
    size_t itemStart(size_t location) const;
    size_t itemEnd(size_t location) const;
    void refreshCount() { count_ = countItems(text_, separator_); }
    std::string cleanPasted(std::string pasted, int outputMode, PasteResult* outcome);

    std::string text_;
    char separator_ = '\n';
    Range selection_;
    int count_ = 0;
    std::optional<Edit> lastEdit_;
};
