/*
 * Gives named access to formula items, forms, parameters and value entries held in nested
 * dictionaries. Nothing is cached: a getter starts at dict_ each time, steps down through "Forms"
 * or "Values" when the key lies deeper, and returns std::nullopt at the first step that fails.
 * Setters of top-level keys write straight to dict_, while nested ones go through setFormKey,
 * setEntryKey, setEntryZeroKey or setCheckState. Those four fetch a container and change it in
 * place without storing it back, so they depend on Array and Dictionary being handles to shared
 * storage.
 */
#include "library/formula_dictionary.h"

#include <cctype>

#include "foundation/identifiers.h"

using foundation::Array;
using foundation::Dictionary;
using foundation::Value;

std::string CreateUUIDString() { return foundation::makeUuid(); }

// Copies the text out, so the result stays usable after the dictionary changes. An empty string
// that is present comes back as "", distinct from std::nullopt for a missing key or a value that
// is not a string.
std::optional<std::string> FormulaStringForKey(const Dictionary& dictionary, std::string_view key) {
    if (const std::string* text = dictionary.get(key).asString()) return *text;
    return std::nullopt;
}

// Scans once from the left and looks at no more than is needed to decide. " -007" is true: the
// blank, the sign and the zeros are skipped and 7 decides. "0.5" is false, because the scan stops
// at the point.
bool CheckBoxNameReadsAsTrue(const std::optional<std::string>& name) {
    // An entry without a "Name" counts as unchecked, which both state getters and setCheckState
    // build on.
    if (!name) return false;
    std::size_t i = 0;
    const std::string& s = *name;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    // Covers empty and all-blank names, and keeps the s[i] read below within the string.
    if (i >= s.size()) return false;
    char c = s[i];
    // The first letter alone decides, so any word beginning with T or Y is true. The test comes
    // before the sign is skipped, so "+Y" is false.
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    if (c == '+' || c == '-') ++i;
    while (i < s.size() && s[i] == '0') ++i;
    return i < s.size() && s[i] >= '1' && s[i] <= '9';
}

namespace {

// The setters below append to the returned Array and expect the change to show up in the
// dictionary it came from.
std::optional<Array> arrayForKey(const Dictionary& dictionary, std::string_view key) {
    return dictionary.getArray(key);
}

}  // namespace

// ---- QMFormulaDictionary ---------------------------------------------------

QMFormulaDictionary::QMFormulaDictionary() = default;
QMFormulaDictionary::QMFormulaDictionary(Dictionary dictionary) : dict_(std::move(dictionary)) {}

std::optional<std::string> QMFormulaDictionary::formulaName() const { return FormulaStringForKey(dict_, "Name"); }
void QMFormulaDictionary::setFormulaName(std::string_view name) { dict_.set("Name", name); }
std::optional<std::string> QMFormulaDictionary::formulaType() const { return FormulaStringForKey(dict_, "Type"); }
void QMFormulaDictionary::setFormulaType(std::string_view type) { dict_.set("Type", type); }
std::optional<std::string> QMFormulaDictionary::formulaUUID() const { return FormulaStringForKey(dict_, "UUID"); }
void QMFormulaDictionary::setFormulaUUID(std::string_view uuid) { dict_.set("UUID", uuid); }
std::optional<std::string> QMFormulaDictionary::formulaDescription() const {
    return FormulaStringForKey(dict_, "Description");
}
void QMFormulaDictionary::setFormulaDescription(std::string_view description) { dict_.set("Description", description); }
std::optional<Array> QMFormulaDictionary::formulaChildArray() const { return arrayForKey(dict_, "Children"); }
void QMFormulaDictionary::setFormulaChildArray(Array children) { dict_.set("Children", std::move(children)); }
std::optional<Array> QMFormulaDictionary::formulaFormArray() const { return arrayForKey(dict_, "Forms"); }
void QMFormulaDictionary::setFormulaFormArray(Array forms) { dict_.set("Forms", std::move(forms)); }

// Absent when "Forms" is missing, the index is past the end, or the element is not a dictionary.
// The bounds test must come before at(). The form getters all pass through here, so they need no
// checks of their own.
std::optional<Dictionary> QMFormulaDictionary::formAt(std::uint32_t form) const {
    auto forms = formulaFormArray();
    if (!forms || form >= forms->size()) return std::nullopt;
    if (const Dictionary* d = forms->at(form).asDictionary()) return *d;
    return std::nullopt;
}

std::optional<std::string> QMFormulaDictionary::formulaMimeForForm(std::uint32_t form) const {
    auto d = formAt(form);
    return d ? FormulaStringForKey(*d, "Mime") : std::nullopt;
}
std::optional<Array> QMFormulaDictionary::formulaParameterArrayForForm(std::uint32_t form) const {
    auto d = formAt(form);
    return d ? arrayForKey(*d, "Parameters") : std::nullopt;
}
std::optional<Array> QMFormulaDictionary::formulaImageArrayForForm(std::uint32_t form) const {
    auto d = formAt(form);
    return d ? arrayForKey(*d, "Images") : std::nullopt;
}

// Common path of the per-form setters. With one form stored, index 1 appends a second and fills
// it, while index 2 leaves the list as it is.
void QMFormulaDictionary::setFormKey(std::string_view key, Value value, std::uint32_t form) {
    auto forms = formulaFormArray();
    if (!forms) {
        forms = Array();
        // The new array is attached first and filled afterwards through the same handle, so the
        // append below lands inside dict_.
        dict_.set("Forms", *forms);
    }
    if (form == forms->size()) forms->append(Dictionary());
    // Runs after the append, so an index equal to the old count passes. Larger ones stop here,
    // before find() is asked for an element that is not there.
    if (form >= forms->size()) return;
    // An element that is not a dictionary is left untouched and the value is dropped without
    // notice.
    if (Dictionary* d = forms->find(form)->asDictionary()) d->set(key, std::move(value));
}

void QMFormulaDictionary::setFormulaMime(std::string_view mime, std::uint32_t form) { setFormKey("Mime", mime, form); }
void QMFormulaDictionary::setFormulaParameterArray(Array parameters, std::uint32_t form) {
    setFormKey("Parameters", std::move(parameters), form);
}
void QMFormulaDictionary::setFormulaImageArray(Array images, std::uint32_t form) {
    setFormKey("Images", std::move(images), form);
}

// Counts elements of any kind, and a missing "Forms" gives false.
bool QMFormulaDictionary::isMultiForm() const {
    auto forms = formulaFormArray();
    return forms && forms->size() > 1;
}

// A plain copy of this object would share dict_, so the tree itself is duplicated. The "UUID" is
// copied with everything else; a caller that wants a distinct identity must set a new one.
QMFormulaDictionary QMFormulaDictionary::formulaByCopying() const { return QMFormulaDictionary(dict_.deepCopy()); }

// ---- FormulaParameterDictionary ----------------------------------------------

FormulaParameterDictionary::FormulaParameterDictionary() = default;
FormulaParameterDictionary::FormulaParameterDictionary(Dictionary dictionary) : dict_(std::move(dictionary)) {}

std::optional<std::string> FormulaParameterDictionary::parameterName() const { return FormulaStringForKey(dict_, "Name"); }
void FormulaParameterDictionary::setParameterName(std::string_view name) { dict_.set("Name", name); }
std::optional<std::string> FormulaParameterDictionary::parameterType() const { return FormulaStringForKey(dict_, "Type"); }
void FormulaParameterDictionary::setParameterType(std::string_view type) { dict_.set("Type", type); }
std::optional<std::string> FormulaParameterDictionary::parameterAlias() const { return FormulaStringForKey(dict_, "Alias"); }
void FormulaParameterDictionary::setParameterAlias(std::string_view alias) { dict_.set("Alias", alias); }
std::optional<std::string> FormulaParameterDictionary::parameterDescription() const {
    return FormulaStringForKey(dict_, "Description");
}
void FormulaParameterDictionary::setParameterDescription(std::string_view description) {
    dict_.set("Description", description);
}
std::optional<std::string> FormulaParameterDictionary::parameterFormula() const {
    return FormulaStringForKey(dict_, "Formula");
}
void FormulaParameterDictionary::setParameterFormula(std::string_view formula) { dict_.set("Formula", formula); }
std::optional<std::string> FormulaParameterDictionary::parameterUnit() const { return FormulaStringForKey(dict_, "Unit"); }
void FormulaParameterDictionary::setParameterUnit(std::string_view unit) { dict_.set("Unit", unit); }
std::optional<std::string> FormulaParameterDictionary::parameterPrecision() const {
    return FormulaStringForKey(dict_, "Precision");
}
void FormulaParameterDictionary::setParameterPrecision(std::string_view precision) { dict_.set("Precision", precision); }
std::optional<Array> FormulaParameterDictionary::parameterValueArray() const { return arrayForKey(dict_, "Values"); }
void FormulaParameterDictionary::setParameterValueArray(Array values) { dict_.set("Values", std::move(values)); }

// Looks up one key of one entry in "Values". A missing list, an index past the end, an element
// that is not a dictionary and a missing key all give the same std::nullopt.
std::optional<std::string> FormulaParameterDictionary::entryKey(std::uint32_t index, std::string_view key) const {
    auto values = parameterValueArray();
    if (!values || index >= values->size()) return std::nullopt;
    if (const Dictionary* entry = values->at(index).asDictionary()) return FormulaStringForKey(*entry, key);
    return std::nullopt;
}

// Unlike setEntryZeroKey, this does not create a missing "Values"; the text is then dropped. With
// two entries, index 2 appends a third and index 3 is ignored.
void FormulaParameterDictionary::setEntryKey(std::uint32_t index, std::string_view key, std::string_view text) {
    auto values = parameterValueArray();
    if (!values || index > values->size()) return;
    if (index == values->size()) values->append(Dictionary());
    if (Dictionary* entry = values->find(index)->asDictionary()) entry->set(key, text);
}

// Creates whatever is missing on the way to entry 0, then sets just the one key. Calling
// setParameterValue and then setParameterValueName therefore fills "Value" and "Name" of the same
// entry.
void FormulaParameterDictionary::setEntryZeroKey(std::string_view key, std::string_view text) {
    auto values = parameterValueArray();
    if (!values) {
        values = Array();
        dict_.set("Values", *values);
    }
    if (values->empty()) values->append(Dictionary());
    if (Dictionary* entry = values->find(0)->asDictionary()) entry->set(key, text);
}

std::optional<std::string> FormulaParameterDictionary::parameterValue() const { return entryKey(0, "Value"); }
void FormulaParameterDictionary::setParameterValue(std::string_view value) { setEntryZeroKey("Value", value); }
std::optional<std::string> FormulaParameterDictionary::parameterValueName() const { return entryKey(0, "Name"); }
void FormulaParameterDictionary::setParameterValueName(std::string_view name) { setEntryZeroKey("Name", name); }

std::optional<std::string> FormulaParameterDictionary::valueForParameterValuesAtIndex(std::uint32_t index) const {
    return entryKey(index, "Value");
}
void FormulaParameterDictionary::setValue(std::string_view value, std::uint32_t index) {
    setEntryKey(index, "Value", value);
}
std::optional<std::string> FormulaParameterDictionary::nameForParameterValuesAtIndex(std::uint32_t index) const {
    return entryKey(index, "Name");
}
void FormulaParameterDictionary::setName(std::string_view name, std::uint32_t index) { setEntryKey(index, "Name", name); }

// The first entry that reads as true settles the answer: if it has no "Value" text the result is
// absent, and later entries are not tried.
std::optional<std::string> FormulaParameterDictionary::parameterValueForCheckedState() const {
    auto values = parameterValueArray();
    if (!values) return std::nullopt;
    for (const Value& v : *values)
        if (const Dictionary* entry = v.asDictionary())
            if (CheckBoxNameReadsAsTrue(FormulaStringForKey(*entry, "Name"))) return FormulaStringForKey(*entry, "Value");
    return std::nullopt;
}

// Entries with no "Name" match here too, so a lone unnamed entry supplies the unchecked value and
// leaves the checked one absent.
std::optional<std::string> FormulaParameterDictionary::parameterValueForUncheckedState() const {
    auto values = parameterValueArray();
    if (!values) return std::nullopt;
    for (const Value& v : *values)
        if (const Dictionary* entry = v.asDictionary())
            if (!CheckBoxNameReadsAsTrue(FormulaStringForKey(*entry, "Name"))) return FormulaStringForKey(*entry, "Value");
    return std::nullopt;
}

// Besides storing the value, this rewrites the "Name" of every dictionary entry to "Yes" or "No".
// Storing an unchecked value into an empty list makes two entries: the first takes the value and
// "No", the second becomes "Yes".
void FormulaParameterDictionary::setCheckState(std::string_view value, bool checked) {
    auto values = parameterValueArray();
    if (!values) {
        values = Array();
        dict_.set("Values", *values);
    }
    while (values->size() < 2) values->append(Dictionary());
    bool stored = false;
    for (Value& v : *values) {
        Dictionary* entry = v.asDictionary();
        // Such an element keeps its place and still counts towards the two entries ensured above.
        if (!entry) continue;
        // Read before either branch renames the entry, so the match goes by the name it had when
        // the call began.
        bool readsTrue = CheckBoxNameReadsAsTrue(FormulaStringForKey(*entry, "Name"));
        // The stored flag limits the value to the first match. A later entry with the same reading
        // takes the else branch and gets the opposite name, keeping its own "Value".
        if (!stored && readsTrue == checked) {
            entry->set("Value", value);
            entry->set("Name", checked ? "Yes" : "No");
            stored = true;
        } else {
            entry->set("Name", checked ? "No" : "Yes");
        }
    }
}

void FormulaParameterDictionary::setParameterValueForCheckedState(std::string_view value) { setCheckState(value, true); }
void FormulaParameterDictionary::setParameterValueForUncheckedState(std::string_view value) {
    setCheckState(value, false);
}

// Uses the same key of dict_ as parameterName(), so on one object the two are the same text.
std::optional<std::string> FormulaParameterDictionary::valueName() const { return FormulaStringForKey(dict_, "Name"); }
void FormulaParameterDictionary::setValueName(std::string_view name) { dict_.set("Name", name); }
// Reads "Value" of this dictionary itself, for an object wrapped around a single value entry;
// parameterValue() instead looks inside entry 0 of "Values".
std::optional<std::string> FormulaParameterDictionary::valueValue() const { return FormulaStringForKey(dict_, "Value"); }
void FormulaParameterDictionary::setValueValue(std::string_view value) { dict_.set("Value", value); }
std::optional<std::string> FormulaParameterDictionary::formMime() const { return FormulaStringForKey(dict_, "Mime"); }
void FormulaParameterDictionary::setFormMime(std::string_view mime) { dict_.set("Mime", mime); }
