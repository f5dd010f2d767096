/*
 * Stores what the user entered on a calculate page and decides whether it may be shown again.
 * toDictionary and fromDictionary convert between the page and its stored form, and fromDictionary
 * checks the shape and ranges of the data without knowing the formula. fits then compares the page
 * with the formula as it is now and with the box types of a freshly filled page. A page read from
 * a file has to pass both before it is used, and one bad row rejects all of it.
 */
#include "library/kept_calculate_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

namespace {

// These keys are part of the stored form. fromDictionary requires every one of them, so renaming a
// key makes pages kept earlier unreadable.
constexpr const char* kUUID = "uuid";
constexpr const char* kForm = "form";
constexpr const char* kRows = "rows";
constexpr const char* kSelected = "selected";
constexpr const char* kName = "name";
constexpr const char* kBox = "box";
constexpr const char* kCheck = "check";
constexpr const char* kChoice = "choice";
constexpr const char* kField = "field";
constexpr const char* kCaret = "caret";

// The box types a row filled afresh with box type [i] can show after the
// user's taps: a radio moves between the calculable rows (a lone one stays
// chosen), a check box switches on and off, a row without a box keeps none.
constexpr std::array<std::array<bool, 5>, 5> kBoxAfterTaps = {{
    //  0      1      2      3      4
    {{true, false, false, false, false}},  // no formula
    {{false, true, false, false, false}},  // the lone unknown
    {{false, true, true, false, false}},   // calculable
    {{false, false, false, true, true}},   // calculated together, on
    {{false, false, false, true, true}},   // calculated together, off
}};

// Besides rejecting unknown codes, this bounds the values that fits uses as indices into
// kBoxAfterTaps.
bool isBoxType(std::int64_t type) { return type >= kBoxInputOnly && type <= kBoxTogetherOff; }

// Gives nothing when the value is not an integer, so that a wrong kind is not mistaken for 0.
std::optional<std::int64_t> integer(const Dictionary& d, const char* key) {
    if (const std::int64_t* n = d.get(key).asInt()) return *n;
    return std::nullopt;
}

std::optional<KeptCalculateRow> rowFrom(const Value& stored) {
    const Dictionary* d = stored.asDictionary();
    if (!d) return std::nullopt;
    const std::string* name = d->get(kName).asString();
    const auto box = integer(*d, kBox), check = integer(*d, kCheck), choice = integer(*d, kChoice),
               caret = integer(*d, kCaret);
    const Array* field = d->get(kField).asArray();
    // The ranges are checked on the 64-bit values, before the casts to int below could change
    // them.
    if (!name || !box || !check || !choice || !caret || !field || !isBoxType(*box) || (*check != 0 && *check != 1) ||
        *choice < 0 || *choice > INT32_MAX)
        return std::nullopt;
    KeptCalculateRow row;
    row.name = *name;
    row.boxType = static_cast<int>(*box);
    row.check = static_cast<int>(*check);
    row.valueIndex = static_cast<int>(*choice);
    for (const Value& object : *field) {
        const std::string* text = object.asString();
        if (!text || text->empty()) return std::nullopt;
        row.objects.push_back(*text);
    }
    // The caret is a position between objects, so it can be checked only once they are read. Three
    // objects allow 0 to 3, where 3 is after the last one.
    if (*caret < 0 || *caret > static_cast<std::int64_t>(row.objects.size())) return std::nullopt;
    row.caret = static_cast<int>(*caret);
    return row;
}

}  // namespace

bool KeptCalculatePage::sameValues(const KeptCalculatePage& other) const {
    // The row counts must match before std::equal runs, because it reads as many rows from `other`
    // as this page has.
    if (uuid != other.uuid || form != other.form || rows.size() != other.rows.size()) return false;
    // Compares field by field because the rows' own == would also compare the caret.
    auto sameRow = [](const KeptCalculateRow& a, const KeptCalculateRow& b) {
        return a.name == b.name && a.boxType == b.boxType && a.check == b.check && a.valueIndex == b.valueIndex &&
               a.objects == b.objects;
    };
    return std::equal(rows.begin(), rows.end(), other.rows.begin(), sameRow);
}

Dictionary KeptCalculatePage::toDictionary() const {
    Array storedRows;
    for (const KeptCalculateRow& row : rows) {
        Array field;
        for (const std::string& object : row.objects) field.append(object);
        storedRows.append(Dictionary{{kName, row.name},
                                     {kBox, row.boxType},
                                     {kCheck, row.check},
                                     {kChoice, row.valueIndex},
                                     {kField, field},
                                     {kCaret, row.caret}});
    }
    return Dictionary{
        {kUUID, uuid}, {kForm, static_cast<std::int64_t>(form)}, {kRows, storedRows}, {kSelected, selected}};
}

std::optional<KeptCalculatePage> KeptCalculatePage::fromDictionary(const Dictionary& stored) {
    const std::string* uuid = stored.get(kUUID).asString();
    const auto form = integer(stored, kForm), selected = integer(stored, kSelected);
    const Array* rows = stored.get(kRows).asArray();
    // The row count is cast to a signed type so that a selection of -1 compares as -1 and not as a
    // huge unsigned number. With three rows -1 to 2 pass; with none, only -1.
    if (!uuid || uuid->empty() || !form || !selected || !rows || *form < 0 || *form > UINT32_MAX ||
        rows->size() > static_cast<std::size_t>(kFormulaRowCount) || *selected < -1 ||
        *selected >= static_cast<std::int64_t>(rows->size()))
        return std::nullopt;
    KeptCalculatePage page;
    page.uuid = *uuid;
    page.form = static_cast<std::uint32_t>(*form);
    page.selected = static_cast<int>(*selected);
    for (const Value& r : *rows) {
        std::optional<KeptCalculateRow> row = rowFrom(r);
        // Rows are matched to parameters by position, so leaving out a bad one would shift those
        // after it.
        if (!row) return std::nullopt;
        page.rows.push_back(std::move(*row));
    }
    return page;
}

bool KeptCalculatePage::fits(const QMFormulaDictionary& item, std::uint32_t shownForm,
                             const std::vector<int>& freshBoxTypes) const {
    // An item without a UUID counts as "", which no page from fromDictionary has.
    if (item.formulaUUID().value_or("") != uuid || form != shownForm) return false;
    const Array parameters = item.formulaParameterArrayForForm(form).value_or(Array());
    // Parameters beyond kFormulaRowCount have no row, so the kept page must have exactly this
    // capped number.
    const std::size_t count = std::min<std::size_t>(parameters.size(), kFormulaRowCount);
    if (rows.size() != count || freshBoxTypes.size() < count) return false;
    int chosen = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Dictionary* d = parameters.at(i).asDictionary();
        // A parameter that is not a dictionary is read as an empty one, so it still takes up its
        // row, with an empty name.
        const FormulaParameterDictionary p(d ? *d : Dictionary());
        const KeptCalculateRow& row = rows[i];
        if (row.name != p.parameterName().value_or("")) return false;
        const int fresh = freshBoxTypes[i];
        // Both types are range-checked before they index the table. A row freshly filled as
        // calculable may have become the chosen one, but not a row without a box.
        if (!isBoxType(fresh) || !isBoxType(row.boxType) ||
            !kBoxAfterTaps[static_cast<std::size_t>(fresh)][static_cast<std::size_t>(row.boxType)])
            return false;
        // The table judges each row alone, so two calculable rows both kept as chosen would pass
        // it; the count refuses that page at the end.
        chosen += row.boxType == kBoxChosen;
        // A listed value is one of the list's (an empty list shows none).
        const std::size_t values = p.parameterValueArray().value_or(Array()).size();
        // Index 0 passes even without a list, as it is also the default of a row that has none.
        // Otherwise a list of three allows up to 2, so a page kept before the list was shortened
        // can fail here.
        if (row.valueIndex != 0 && static_cast<std::size_t>(row.valueIndex) >= values) return false;
    }
    return chosen <= 1;
}
