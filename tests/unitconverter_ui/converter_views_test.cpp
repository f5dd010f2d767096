// The converter's small views: the clothing wheels, the list cell's layout
// and the rounded panel.
#include <gtest/gtest.h>

#include "converter_test_support.h"
#include "unitconverter/clothing_view.h"
#include "unitconverter/rounded_view.h"
#include "unitconverter/uc_table_view_cell.h"

namespace {

// Builds `n` size systems whose sizes are separated by spaces, with an underscore inside the
// third: "10 11 12_1/2 13 14 15". System 1 stops after 13, which gives the tests one column
// shorter than its neighbours.
std::vector<ConverterUnitRef> sizeSystems(int n, int sizes = 6) {
    std::vector<ConverterUnitRef> units;
    for (int i = 0; i < n; ++i) {
        auto unit = std::make_shared<ConverterUnit>();
        unit->name = "System " + std::to_string(i);
        // System 1 is short: four sizes only.
        const int count = i == 1 ? 4 : sizes;
        for (int k = 0; k < count; ++k) unit->values += (k ? " " : "") + std::to_string(10 + k) + (k == 2 ? "_1/2" : "");
        units.push_back(unit);
    }
    return units;
}

class ClothingWheels : public ConverterScreenTest {
protected:
    // The view is put straight into the window, without the module, so these tests need no
    // category or database rows.
    std::shared_ptr<ClothingView> make() {
        auto view = std::make_shared<ClothingView>(ui::Rect(0, 44, 320, 360));
        host->window().addSubview(view);
        return view;
    }
};

// The systems are split over two pickers, half of them rounded up in each: 7 systems give 4
// columns, 316 / 4 = 79 points wide, with 3 dividers per picker, 6 in all. One view is reused for
// all cases, so changing the data must also refresh the layout.
TEST_F(ClothingWheels, ColumnWidthsAndDividersFollowTheNumberOfSystems) {
    struct Case {
        int systems;
        double width;
        int dividers;
    } cases[] = {{3, 158, 2}, {4, 158, 2}, {6, 105, 4}, {7, 79, 6}, {8, 79, 6}};
    auto view = make();
    for (const Case& c : cases) {
        view->setDataArray(sizeSystems(c.systems));
        EXPECT_EQ(view->columnWidth(), c.width) << c.systems;
        EXPECT_EQ(view->topPickerView()->numberOfComponents(), static_cast<int>(316 / c.width)) << c.systems;
        // Six systems give 3 columns: columnWidth() is the whole number 105, but the tables
        // themselves take 316 / 3 = 105.33 points, hence the comparison with a tolerance.
        EXPECT_NEAR(view->topPickerView()->tableForComponent(0)->frame().width(), 316.0 / view->columnsPerPicker(), 1e-9);
        int shown = 0;
        // Dividers that aren't needed are hidden rather than removed, so only the visible ones are
        // counted.
        for (const auto& d : view->dividers()) shown += d->isHidden() ? 0 : 1;
        EXPECT_EQ(shown, c.dividers) << c.systems;
        EXPECT_EQ(view->dividers()[0]->frame().x(), static_cast<int>(c.width)) << c.systems;
    }
    // Three systems: the lower picker's second column is empty, its title too.
    view->setDataArray(sizeSystems(3));
    // Systems fill the top picker first, from left to right: 0 and 1 on top, 2 below. The lower
    // second column is the fourth place, which is title index 3.
    EXPECT_EQ(view->numberOfRowsInComponent(*view->bottomPickerView(), 1), 0);
    EXPECT_EQ(view->titleLabels()[3]->text(), "");
    // More than eight: the first eight show.
    view->setDataArray(sizeSystems(11));
    EXPECT_EQ(view->clothingDataArray().size(), 8u);
    EXPECT_EQ(view->columnWidth(), 79);
}

TEST_F(ClothingWheels, TurningOneColumnTurnsThemAllAndAShortColumnStays) {
    auto view = make();
    view->setDataArray(sizeSystems(4));
    settle();
    // Reports row 5, the last of six, for the top left column, as the wheel does when it stops;
    // the view must then move the other columns to that row.
    view->didSelectRow(*view->topPickerView(), 5, 0);
    settle();
    EXPECT_EQ(view->topPickerView()->selectedRowInComponent(0), 5);
    EXPECT_EQ(view->bottomPickerView()->selectedRowInComponent(0), 5);
    EXPECT_EQ(view->bottomPickerView()->selectedRowInComponent(1), 5);
    EXPECT_EQ(view->topPickerView()->selectedRowInComponent(1), 0);  // four sizes only
    // The underscore in the stored "12_1/2" is shown as a space.
    EXPECT_EQ(view->titleForRow(*view->topPickerView(), 2, 0).value_or(""), "12 1/2");
    // Rows are a fifth of the 133-point wheel.
    EXPECT_NEAR(view->topPickerView()->rowHeight(0), 26.6, 1e-9);
}

TEST_F(ClothingWheels, ATallScreenPutsEverythingFortyPointsLower) {
    restartHost(ui::ScreenHeight::Phone480);
    auto regular = make();
    regular->setDataArray(sizeSystems(4));
    // Both positions are read before the window is replaced, and the tall layout is then compared
    // with them.
    const double y = regular->topPickerView()->frame().y(), title = regular->titleLabels()[0]->frame().y();
    restartHost(ui::ScreenHeight::Phone568);
    auto tall = make();
    tall->setDataArray(sizeSystems(4));
    EXPECT_EQ(tall->topPickerView()->frame().y(), y + 40);
    EXPECT_EQ(tall->titleLabels()[0]->frame().y(), title + 40);
}

// A fifth of 57 is 11.4, taken as 11: the symbol label is 5 × 11 = 55 high, and the name label
// starts at 3 × 11 = 33 and is 2 × 11 = 22 high. The widths come from the content view, less 5
// points on each side.
TEST(ConverterCell, ARowOf57PointsLaysItsLabelsOutInFifths) {
    auto cell = std::make_shared<UCTableViewCell>(ui::TableViewCellStyle::Default, "0");
    cell->setFrame(ui::Rect(0, 0, 312, 57));
    cell->layoutIfNeeded();
    const double w = cell->contentView()->bounds().width(), h = cell->contentView()->bounds().height();
    EXPECT_EQ(cell->symbolTextLabel()->frame(), ui::Rect(5, -10, w - 10, 55));
    EXPECT_EQ(cell->nameTextLabel()->frame(), ui::Rect(5, 33, w - 10, 22));
    EXPECT_EQ(cell->valueTextLabel()->frame(), ui::Rect(5, 0, w - 10, h));
    cell->setSelectedCell(true);
    EXPECT_NE(cell->valueTextLabel()->textColor(), ui::Color::black());
    // The picker's cells never turn blue.
    auto picker = std::make_shared<UCTableViewCell>(ui::TableViewCellStyle::Default, UCTableViewCell::kPickerIdentifier);
    picker->setSelectedCell(true);
    EXPECT_EQ(picker->valueTextLabel()->textColor(), ui::Color::black());
}

// On a view of 30 by 20 points a radius of 8 is too large and 5 is used. Setting a white
// background or opacity has no effect on what is read back, so the corners outside the rounding
// stay see-through.
TEST(ConverterRoundedView, TheRadiusIsClampedAndTheBackgroundStaysClear) {
    RoundedView view(ui::Rect(0, 0, 30, 20));
    view.cornerRadius = 8;
    EXPECT_EQ(view.usedCornerRadius(), 5);
    view.setBackgroundColor(ui::Color::whiteColor());
    view.setOpaque(true);
    EXPECT_EQ(view.backgroundColor(), ui::Color::clear());
    EXPECT_FALSE(view.isOpaque());
}

}  // namespace
