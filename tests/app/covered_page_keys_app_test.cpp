// Keys reach only what is in front: a page's pad that a list of the same
// page hides takes none of the keys typed while the list shows.
#include <gtest/gtest.h>

#include <string>

#include "number_entry_fixture.h"

using value_round_trip::NumberEntryAppTest;

namespace {

// The value the dump gives the view labelled `label`; "(none)" when no
// shown view has that label.
std::string valueOf(const std::string& dump, const std::string& label) {
    const std::string key = "\"" + label + "\" = \"";
    for (size_t at = dump.find(key); at != std::string::npos; at = dump.find(key, at + 1)) {
        const size_t start = dump.rfind('\n', at) + 1;
        if (dump.substr(start, at - start).find(") hidden") != std::string::npos) continue;
        const size_t end = dump.find('"', at + key.size());
        return dump.substr(at + key.size(), end - at - key.size());
    }
    return "(none)";
}

class CoveredPageKeysAppTest : public NumberEntryAppTest {
protected:
    // The unit converter on the angle category, milliradians the input row.
    void openAngles() {
        startIn(1);
        open(kModuleUnitConverter);
        ASSERT_TRUE(AppTest::tapLabelled("Angle")) << dumpText();
        settle();
        if (viewLabelled("Done")) {
            ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dumpText();
            ASSERT_TRUE(AppTest::tapLabelled("\u00B5rad Microradian")) << dumpText();
            ASSERT_TRUE(AppTest::tapLabelled("Done")) << dumpText();
            settle();
        }
        ASSERT_TRUE(AppTest::tapLabelled("mrad Milliradian")) << dumpText();
    }
    std::string milliradians() { return valueOf(dumpText(), "mrad Milliradian"); }
    // The list's refusal line shows, with the words that say where typing goes.
    bool listRefusalShown() {
        return dumpText().find("ui::TypingNote") != std::string::npos &&
               dumpText().find("open a category to type a value") != std::string::npos;
    }
};

// Fault: `5`, Cate, `7`, Convert showed 57: the 7 typed on the list went
// into the converter, which nothing on the screen showed. Letters typed on
// the list left a refused key behind, which then swallowed the first digit
// typed on the converter. On the list the keys are refused with a word and
// change nothing (Backspace takes them back): the converter shows 5, and a
// 3 typed there after the letters makes 53.
TEST_F(CoveredPageKeysAppTest, KeysTypedOnTheCategoryListLeaveTheConverterAlone) {
    ASSERT_NO_FATAL_FAILURE(openAngles());
    typeKeys("5");
    ASSERT_EQ(milliradians(), "5") << dumpText();
    ASSERT_TRUE(AppTest::tapLabelled("Cate")) << dumpText();
    settle();
    const std::string list = dumpText();
    typeKeys("7");
    EXPECT_TRUE(listRefusalShown()) << dumpText();
    host->pressKey(ui::Key::Backspace);
    settle();
    EXPECT_EQ(dumpText(), list) << "the list changed under typed keys";
    typeKeys("abc");
    EXPECT_TRUE(listRefusalShown()) << dumpText();
    ASSERT_TRUE(AppTest::tapLabelled("Convert")) << dumpText();
    settle();
    EXPECT_EQ(milliradians(), "5") << dumpText();
    typeKeys("3");
    EXPECT_EQ(milliradians(), "53") << dumpText();
}

}  // namespace
