// The options page: which property colours the tiles (six choices) and the
// unit of temperatures (three). It is the module's fifth tab (screen mode
// 0) and the grid's modal options page (screen mode 1). A choice takes effect
// when it is tapped: it is stored, written to the settings file and
// announced to the screens that show colours or temperatures at once.
#pragma once

#include <memory>

#include "ui/table_view.h"
#include "ui/view_controller.h"

enum OptionScreenMode { kOptionScreenTab = 0, kOptionScreenModal = 1 };

class ZRPTOptionViewController : public ui::ViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
public:
    explicit ZRPTOptionViewController(int screenMode);

    void loadView() override;
    // The words in the new language (lists sorted by the names it shows);
    // the tab, the place in the list and the options stay.
    void updateLanguage();
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // ---- the table ----
    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    void onDone();
    void onTable();
    void onMenu();

    // The portrait tab, or the landscape page over the grid.
    unsigned supportedInterfaceOrientations() const override;

    int screenMode() const { return optionScreenMode_; }
    int chosenColorCategoryRow() const { return nIndexCurColorCategory_; }
    int chosenTemperatureRow() const { return nIndexCurTemperature_; }
    ui::TableView* tableView() const { return tableViewOption_.get(); }

private:
    void readSettings();
    void storeChanges();

    int optionScreenMode_;
    std::shared_ptr<ui::TableView> tableViewOption_;
    int nIndexCurColorCategory_ = 0;
    int nIndexCurTemperature_ = 0;
    int nIndexBeforeColorCategory_ = 0;
    int nIndexBeforeTemperature_ = 0;
};
