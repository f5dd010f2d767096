// The constants list: grouped physical and mathematical constants and area
// and volume formulas, two or three levels deep, in a popover. The keyboard
// opens it for its constants key and keeps it, so the level last shown is
// shown again; the chosen value goes to the delegate.
//
//   auto list = std::make_shared<ConstantListController>(0);
//   list->setDelegate(page);
//   auto popover = list->popoverController();
//   popover->presentPopoverFromRect(anchor, view, ui::kPopoverArrowDirectionLeft, true);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/navigation_controller.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class ConstantListController;

// A group's or constant's name as the list shows it: the data file's
// English name in the current language.
std::string ConstantShownName(const std::string& name);

class ConstantListDelegate {
public:
    virtual ~ConstantListDelegate() = default;
    // A constant was chosen: its value as the calculator takes it
    // (6.62607015E-34), or a formula text as it stands.
    virtual void constantListController(ConstantListController& list, const std::string& value) = 0;
};

class ConstantListController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate {
public:
    // Mode 0 lists the top-level groups, 1 the sub-groups of one group, 2
    // the constants of one group.
    explicit ConstantListController(int mode = 0);

    struct Row {
        std::string name;   // as the data file has it (the list shows ConstantShownName)
        std::string type;   // "0" group, "1" group with sub-groups, "2" constant
        std::string value;  // constants only
    };

    int constMode() const { return constMode_; }
    void setConstMode(int mode);
    bool isRoot() const { return constMode_ == 0; }
    const std::vector<Row>& rows() const { return _arrData; }

    void initRootData();
    void loadSubGroupDataOfGroup(const std::string& name);
    void loadConstDataOfGroup(const std::string& name);
    void reloadList();

    ConstantListDelegate* delegate() const { return delegate_; }
    void setDelegate(ConstantListDelegate* delegate) { delegate_ = delegate; }
    ConstantListController* childController() const { return childController_.get(); }

    // Made on first use, with this list at the bottom of the stack.
    ui::NavigationController& navController();
    std::shared_ptr<ui::PopoverController> popoverController();

    // Chooses a row as a tap would.
    void selectRow(int row);
    // The value a constant row hands over (Planck's "6.62607015e-34 J Hz^-1"
    // gives 6.62607015E-34).
    std::string deliveredValue(const Row& row) const;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    // The pop-up, once shown, ends after this level's last whole row: no
    // row shows cut at rest (the list scrolls to the others).
    void fitWholeRows();
    int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(_arrData.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    // A constant's row grows to the lines its name and value take.
    static constexpr double kRowHeight = 48;
    // The pop-up's size before the screen's room cuts it down.
    static constexpr ui::Size kPopoverSize{250, 480};
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
    void setPaths();
    ConstantListController* rootController();

    int constMode_ = 0;
    std::string groupName_;  // the data file's name of the group listed
    std::vector<Row> _arrData;
    std::string constGroupPath_, constDataPath_;
    std::shared_ptr<ui::TableView> _tableView;
    std::shared_ptr<ConstantListController> childController_;
    std::shared_ptr<ui::NavigationController> navController_;
    std::shared_ptr<ui::PopoverController> popoverController_;
    ConstantListDelegate* delegate_ = nullptr;
    ConstantListController* parent_ = nullptr;
};
