// The accessors of formula items and parameters: the form-index and entry
// setter rules, the check-box reading, and deep copies.
#include <gtest/gtest.h>

#include "library/formula_dictionary.h"

using foundation::Array;
using foundation::Dictionary;

namespace {

// Checks the accessors on items and parameters built in memory, with nothing shared between the
// tests. Getters return an optional that is empty when the form, entry or key is missing. Setters
// that take an index change an existing place, append when the index equals the count, and ignore
// anything beyond that. The later tests cover how check-box entries are found by their names, and
// that a copy can be changed without touching its source.
TEST(FormulaDictionary, FormGettersAreAbsentOutOfRange) {
    QMFormulaDictionary item;
    EXPECT_FALSE(item.isMultiForm());
    EXPECT_FALSE(item.formulaMime());
    EXPECT_FALSE(item.formulaParameterArrayForForm(0));

    // Setting the text on an empty item creates form 0; a single form does not yet make the item
    // multi-form.
    item.setFormulaMime("a = b");
    EXPECT_FALSE(item.isMultiForm());
    EXPECT_EQ(item.formulaMime(), "a = b");
    EXPECT_FALSE(item.formulaParameterArrayForForm(1));

    // Index equal to the count appends a form holding only that key.
    item.setFormulaParameterArray(Array{Dictionary{{"Alias", "x"}}}, 1);
    EXPECT_TRUE(item.isMultiForm());
    ASSERT_TRUE(item.formulaParameterArrayForForm(1));
    EXPECT_FALSE(item.formulaMimeForForm(1));
    EXPECT_EQ(item.formulaFormArray()->at(1).asDictionary()->size(), 1u);

    // An index beyond the end changes nothing.
    item.setFormulaMime("ignored", 3);
    EXPECT_EQ(item.formulaFormArray()->size(), 2u);
}

TEST(FormulaDictionary, EntryZeroSettersCreateWhatIsMissing) {
    FormulaParameterDictionary p;
    p.setParameterValue("9.81");
    EXPECT_EQ(p.parameterValue(), "9.81");
    // The new entry holds a value only, so its name is absent rather than empty.
    EXPECT_FALSE(p.parameterValueName());
    EXPECT_EQ(p.parameterValueArray()->size(), 1u);
}

TEST(FormulaDictionary, EntryIndexSettersCreateNothingAndAppendAtTheEnd) {
    FormulaParameterDictionary bare;
    // Unlike setParameterValue above, the setter with an index does not create a missing value
    // array, not even for index 0.
    bare.setValue("1", 0);
    EXPECT_FALSE(bare.parameterValueArray());

    FormulaParameterDictionary p;
    p.setParameterValueArray(Array{Dictionary{{"Value", "1"}}, Dictionary{{"Value", "2"}}});
    // The array holds two entries, so index 2 is the one place where this call appends.
    p.setValue("3", 2);
    EXPECT_EQ(p.valueForParameterValuesAtIndex(2), "3");
    p.setName("four", 4);  // beyond the end: nothing
    EXPECT_EQ(p.parameterValueArray()->size(), 3u);
    EXPECT_FALSE(p.valueForParameterValuesAtIndex(7));
}

// In these cases a name starting with Y or T in either case reads as true, as does a number with a
// nonzero digit after leading spaces, a sign or zeros: "+007" is true and "+0" is false. Empty,
// missing and other names read as false.
TEST(FormulaDictionary, CheckBoxNamesReadAsTrueOrFalse) {
    struct Case {
        std::optional<std::string> name;
        bool expected;
    } cases[] = {
        {"Yes", true}, {"y", true},    {"T", true},   {"true", true}, {"1", true},  {"  9", true},
        {"+007", true}, {"-3", true},  {"No", false}, {"n", false},   {"", false},  {"0", false},
        {"00", false}, {"+0", false},  {"x", false},  {std::nullopt, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckBoxNameReadsAsTrue(c.name), c.expected) << c.name.value_or("<none>");
}

TEST(FormulaDictionary, CheckBoxValuesFollowTheFlaggedEntries) {
    FormulaParameterDictionary p;
    // The No entry comes first, so the checked value "1" is found at index 1 by its name and not
    // by its position.
    p.setParameterValueArray(Array{Dictionary{{"Name", "No"}, {"Value", "0"}}, Dictionary{{"Name", "Yes"}, {"Value", "1"}}});
    EXPECT_EQ(p.parameterValueForCheckedState(), "1");
    EXPECT_EQ(p.parameterValueForUncheckedState(), "0");

    FormulaParameterDictionary fresh;
    // On an empty parameter the two setters end up with both entries, No at index 0 and Yes at
    // index 1.
    fresh.setParameterValueForUncheckedState("off");
    fresh.setParameterValueForCheckedState("on");
    EXPECT_EQ(fresh.nameForParameterValuesAtIndex(0), "No");
    EXPECT_EQ(fresh.valueForParameterValuesAtIndex(0), "off");
    EXPECT_EQ(fresh.nameForParameterValuesAtIndex(1), "Yes");
    EXPECT_EQ(fresh.valueForParameterValuesAtIndex(1), "on");

    FormulaParameterDictionary bothYes;
    bothYes.setParameterValueArray(Array{Dictionary{{"Name", "Yes"}, {"Value", "a"}}, Dictionary{{"Name", "Yes"}, {"Value", "b"}}});
    // Both names read as true, so no entry stands for the unchecked state. Setting that state must
    // neither rename an entry nor overwrite the first value; the second value is not checked here.
    EXPECT_FALSE(bothYes.parameterValueForUncheckedState());
    bothYes.setParameterValueForUncheckedState("z");
    EXPECT_EQ(bothYes.nameForParameterValuesAtIndex(0), "Yes");
    EXPECT_EQ(bothYes.nameForParameterValuesAtIndex(1), "Yes");
    EXPECT_EQ(bothYes.valueForParameterValuesAtIndex(0), "a");
}

TEST(FormulaDictionary, DeepCopySharesNothing) {
    QMFormulaDictionary item;
    item.setFormulaName("Original");
    item.setFormulaParameterArray(Array{Dictionary{{"Alias", "a"}}});
    QMFormulaDictionary copy = item.formulaByCopying();
    EXPECT_EQ(copy.dictionary(), item.dictionary());
    // The line above compares contents, this one identity: equal contents must not mean the same
    // object.
    EXPECT_FALSE(copy.sameObject(item));

    copy.setFormulaName("Copy");
    copy.formulaParameterArray()->at(0);
    // find gives a pointer into the copy, so this changes a parameter two arrays down. Together
    // with the name and the added form, the copy is changed at several depths.
    copy.formulaParameterArray()->find(0)->asDictionary()->set("Alias", "z");
    copy.formulaFormArray()->append(Dictionary());
    EXPECT_EQ(item.formulaName(), "Original");
    EXPECT_EQ(item.formulaParameterArray()->at(0).asDictionary()->getString("Alias"), "a");
    EXPECT_EQ(item.formulaFormArray()->size(), 1u);
}

TEST(FormulaDictionary, IdentifiersAreUpperCaseUuids) {
    std::string a = CreateUUIDString(), b = CreateUUIDString();
    EXPECT_NE(a, b);
    ASSERT_EQ(a.size(), 36u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 13, 18 and 23, which makes 36
        // characters.
        if (i == 8 || i == 13 || i == 18 || i == 23)
            EXPECT_EQ(a[i], '-');
        else
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(a[i])) || (a[i] >= 'A' && a[i] <= 'F')) << a;
    }
}

}  // namespace
