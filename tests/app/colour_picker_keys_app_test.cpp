// The graph page's colour picker is a panel in front of the page: what is
// typed while it shows reaches nothing under it (the input picked before
// keeps what it held), Escape closes it as a tap beside the swatches does,
// and the page beneath then shows as it did under the picker.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "app_test_support.h"
#include "graph/graph_controller.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"

namespace {

// The lines of dump `a` that dump `b` lacks, one a line.
std::string LinesOnlyIn(const std::string& a, const std::string& b) {
    std::multiset<std::string> others;
    std::istringstream in(b);
    for (std::string line; std::getline(in, line);) others.insert(line);
    std::string out;
    std::istringstream mine(a);
    for (std::string line; std::getline(mine, line);) {
        auto it = others.find(line);
        if (it == others.end()) out += line + "\n";
        else others.erase(it);
    }
    return out;
}

class ColourPickerKeysAppTest : public RealPagesAppTest {
protected:
    ZRGraphController& graph() { return *pager().graphController(); }
    // The picker opened by a tap on the first input's colour button.
    void openPicker() {
        ASSERT_TRUE(host->tap(graph().colourButton(0)));
        host->advance(0.5);
        ASSERT_NE(graph().colourPicker(), nullptr);
        ASSERT_NE(graph().colourPicker()->window(), nullptr) << "the picker did not open";
    }
    // The dump as the next frame draws the screen (its layout done).
    std::string drawnDump() {
        host->snapshot();
        return dumpText();
    }
    bool pickerShown() { return graph().colourPicker() && graph().colourPicker()->window(); }
};

}  // namespace

// Fault: a digit typed while the picker showed went into the input under it,
// the picker staying up, where a tap on the pad's digit closes the picker.
TEST_F(ColourPickerKeysAppTest, TypedKeysReachNothingUnderThePickerAndEscapeClosesIt) {
    launchOnlyOn(kModuleGraph);
    runScriptLines({"type 2"});
    const std::string typed = ShownInDump(dumpText(), "MyLedViewLite");
    ASSERT_EQ(typed, "2");
    const std::string page = drawnDump();
    openPicker();
    for (const char* line : {"type 9", "type x", "key Return", "key Backspace", "key Left"}) {
        SCOPED_TRACE(line);
        runScriptLines({line});
        EXPECT_EQ(ShownInDump(dumpText(), "MyLedViewLite"), typed) << "the key reached the input under the picker";
        EXPECT_TRUE(pickerShown());
    }
    runScriptLines({"key Escape"});
    host->advance(1.0);
    EXPECT_FALSE(pickerShown()) << "Escape left the picker up";
    const std::string after = drawnDump();
    EXPECT_EQ(LinesOnlyIn(after, page), "") << "the page beneath changed";
    EXPECT_EQ(LinesOnlyIn(page, after), "") << "the page beneath changed";
}
