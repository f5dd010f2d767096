// The pick list on its own: its rows' texts, the tick, and the popover's
// height for the number of choices.
#include <gtest/gtest.h>

#include "formula_screen_support.h"
#include "screens/parameter_data_list.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"

namespace {

// A null name makes an entry without the "Name" key, which is how a row with no text is tested.
foundation::Array choices(std::initializer_list<const char*> names) {
    foundation::Array list;
    for (const char* name : names) {
        foundation::Dictionary entry;
        if (name) entry.set("Name", std::string(name));
        entry.set("Value", std::string("1"));
        list.append(foundation::Value(entry));
    }
    return list;
}

using PickList = FormulaScreenTest;

TEST_F(PickList, RowsShowTheNamesAndTickOnlyTheChosenRow) {
    auto list = std::make_shared<FORParameterDataList>();
    struct Case {
        int selected;
        int tickedRow;  // -1: none
    };
    // With three rows, 7 and -1 match none, so no row is ticked. The same list object serves each
    // round, so a tick left over from the round before would also fail.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{7, -1}, Case{-1, -1}}) {
        list->setSelectedIndex(c.selected);
        list->setDataArray(choices({"Copper", nullptr, "Gold"}));
        // The height is 44 for each of the three rows plus 44 more: 4 * 44 = 176.
        EXPECT_EQ(list->view()->frame(), ui::Rect(0, 0, 235, 176));
        for (int row = 0; row < 3; ++row) {
            auto cell = list->cellForRowAtIndexPath(*list->tableView(), ui::IndexPath::forRow(row, 0));
            EXPECT_EQ(cell->textLabel()->text(), row == 0 ? "Copper" : row == 1 ? "" : "Gold");
            const bool ticked = row == c.tickedRow;
            EXPECT_EQ(cell->accessoryType(), ticked ? ui::TableViewCellAccessoryType::Checkmark
                                                    : ui::TableViewCellAccessoryType::None)
                << c.selected << " row " << row;
            // The ticked row is also indented by two levels, and the others must be back at 0.
            EXPECT_EQ(cell->indentationLevel(), ticked ? 2 : 0);
        }
    }
    list->releasePopover();
}

TEST_F(PickList, ThePopoverHeightFollowsTheChoicesUpTo420) {
    struct Case {
        std::size_t count;
        double height;
    };
    // Up to nine choices the height is 44 * (count + 1), so none gives 44 and nine give 440. From
    // ten on it is fixed at 420.
    for (const Case& c : {Case{0, 44}, Case{1, 88}, Case{3, 176}, Case{9, 440}, Case{10, 420}, Case{40, 420}})
        EXPECT_EQ(FORParameterDataList::popoverHeightForCount(c.count), c.height) << c.count;
}

}  // namespace
