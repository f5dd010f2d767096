// The formula calculate page as a user fills it in: values typed into the
// fields a tap chooses, "=" on the page's pad. A refusal names the parameter
// asked for and why; a tap on a field after the list was scrolled takes the
// next digits there.
#include <gtest/gtest.h>

#include <string>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/key_codes.h"
#include "screens/formula_controller.h"
#include "screens/ui_image_control.h"
#include "ui/alert_view.h"
#include "ui/table_view.h"

namespace {

class FormulaCalculateValuesAppTest : public FormulaCalculateAppTest {
protected:
    // Typed on the desktop keyboard, one key event a character.
    void type(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
        host->advance(0.2);
    }
};

// The voltage divider (electric.yaml: R_2 = a*o/(v-o)) asked for its lower
// resistor with the input voltage equal to the output voltage: the refusal
// names the resistor and says the divisor V_in - V_out is zero, in the
// parameters' names as the page shows them (by hand from the formula).
TEST_F(FormulaCalculateValuesAppTest, ARefusalNamesTheParameterAndTheDivisorThatIsZero) {
    launch();
    openFormulaFoundBy("Voltage divider");
    ASSERT_EQ(page().curNode()->formulaName(), "Voltage divider");
    tapField(0);
    type("5");
    tapField(1);
    type("5");
    tapField(2);
    type("1000");
    // R_2's row is below the keyboard's top: the list dragged up, then its
    // box ticked where it shows.
    ui::TableView& list = *page().tableView();
    const ui::Rect shownList = list.convertRect(list.bounds(), nullptr);
    host->drag({160, shownList.maxY() - 20}, {160, shownList.y() + 5}, 0.3);
    host->advance(1);
    UIImageControl* box = page().rowViews(3).m_pCheckboxView.get();
    const ui::Rect boxShown = box->convertRect(box->bounds(), nullptr).intersection(shownList);
    ASSERT_GT(boxShown.height(), 10);
    host->tap({boxShown.midX(), boxShown.midY()});
    host->advance(0.3);
    tapKeyCode(page().keyboard(), KeyCode::KeyEquals, 0.3);
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr) << "no refusal";
    EXPECT_EQ(alert->title(), "Warning!");
    EXPECT_EQ(alert->message(),
              "Lower resistor cannot be calculated from these values: it divides by Input voltage - Output voltage, "
              "which is zero.");
    alert->dismissWithClickedButtonIndex(0, false);
    host->advance(0.3);

    // With the voltages apart the same page calculates: 1000 * 4 / (9 - 4).
    host->drag({160, shownList.y() + 5}, {160, shownList.maxY() - 20}, 0.3);
    host->advance(1);
    tapField(1);
    host->pressKey(ui::Key::Backspace);
    type("9");
    tapField(0);
    host->pressKey(ui::Key::Backspace);
    type("4");
    tapKeyCode(page().keyboard(), KeyCode::KeyEquals, 0.3);
    EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(shown(3), "800.00000");
}

// Fields typed into, the list dragged to its end and, while it would still
// be settling, the last row's field tapped: the digits typed next go there,
// the field typed into before keeps its own (on the 480-point screen the
// keyboard leaves room for three of the divider's four rows).
TEST_F(FormulaCalculateValuesAppTest, ATapOnTheLastFieldRightAfterAScrollTakesTheNextDigits) {
    for (const double pause : {0.05, 0.15, 0.6}) {
        SCOPED_TRACE("tapped " + std::to_string(pause) + " s after the drag");
        startOverInAnEmptyHome();
        launch();
        openFormulaFoundBy("Voltage divider");
        tapField(1);
        type("1000");
        ui::TableView& list = *page().tableView();
        const ui::Rect shownList = list.convertRect(list.bounds(), nullptr);
        host->drag({160, shownList.maxY() - 20}, {160, shownList.y() + 5}, 0.3);
        host->advance(pause);
        // The last row's field, where it shows now.
        MyLedViewLite* last = page().rowViews(3).m_pLEDView.get();
        const ui::Rect field = last->convertRect(last->bounds(), nullptr).intersection(shownList);
        ASSERT_GT(field.height(), 4) << "the last field is not in sight";
        host->tap({field.midX(), field.midY()});
        host->advance(0.3);
        type("3000");
        EXPECT_EQ(shown(3), "3000");
        EXPECT_EQ(shown(1), "1000");
    }
}

}  // namespace
