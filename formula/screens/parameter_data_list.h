// The small pick list the calculate page shows in a popover: the choices of a
// "ValueList" parameter, or the forms of a formula that has several. The
// current choice is ticked; a tap records it, closes the popover and tells
// the popover's delegate, which reads selectedIndex() back. A touch outside
// the popover closes it with the choice the caller set.
//
//   list->setTitle("Formula Forms");
//   list->popoverController()->setDelegate(this);
//   list->setSelectedIndex(curForm);
//   list->setParameterIndex(0);
//   list->setDataArray(forms);            // sizes the popover
//   list->popoverController()->presentPopoverFromRect(rect, view, ui::kPopoverArrowDirectionUp, true);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "foundation/value.h"
#include "ui/navigation_controller.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class FORParameterDataList : public ui::ViewController,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kPopoverWidth = 235;
    static constexpr double kMaximumListHeight = 420;

    FORParameterDataList() = default;
    ~FORParameterDataList() override;

    // The popover's height for `count` choices: the rows plus the title bar,
    // or the longest list that fits when the rows need more than 420 points.
    static double popoverHeightForCount(std::size_t count);

    const foundation::Array& dataArray() const { return dataArray_; }
    // Takes the choices ("Name" is each row's text), sizes the popover and
    // the view to them and reloads the list.
    void setDataArray(foundation::Array choices);
    std::int32_t selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::int32_t index) { selectedIndex_ = index; }
    // The calculate page's row the list serves (0 for the forms); kept for
    // the caller.
    std::int32_t parameterIndex() const { return parameterIndex_; }
    void setParameterIndex(std::int32_t index) { parameterIndex_ = index; }

    // Made on first use, showing the list in a navigation controller with the
    // black bar, so the popover has a title bar.
    std::shared_ptr<ui::PopoverController> popoverController();
    void setPopoverController(std::shared_ptr<ui::PopoverController> popover) { popover_ = std::move(popover); }
    ui::NavigationController* navController() const { return navController_.get(); }
    // The navigation controller holds the list as its root; the list's owner
    // calls this when it lets the list go, so that both can be freed.
    void releasePopover();
    ui::TableView* tableView() const { return tableView_.get(); }

    void loadView() override;

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::NavigationController> navController_;
    std::shared_ptr<ui::PopoverController> popover_;
    foundation::Array dataArray_;
    std::int32_t selectedIndex_ = 0;
    std::int32_t parameterIndex_ = 0;
    std::mutex popoverLock_;
};
