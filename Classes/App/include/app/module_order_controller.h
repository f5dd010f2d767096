// The module order page: every entry of the stored menu list with its
// label, icon and an on/off switch; in editing mode the module rows can be
// dragged into a new order (within the first ten rows). At least one of the
// first ten rows stays switched on. The list is written back to the order
// file when the page disappears (from the settings page) or when the
// caller asks (from the modules reminder).
#pragma once

#include <memory>

#include "shell_ui/window_pages.h"
#include "foundation/value.h"
#include "ui/switch.h"
#include "ui/table_view.h"

// Set whenever a row moves or a switch changes on the order page; the
// settings page reads and clears it when it closes.
extern bool ModuleOrderChanged;

class ModuleOrderController : public NavigatedPage,
                              public ui::TableViewDataSource,
                              public ui::TableViewMovingDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr double kRowHeight = 53;
    // Modules can be placed within the first ten rows only.
    static constexpr int kLastModuleRow = 9;

    ModuleOrderController();
    ~ModuleOrderController() override;

    bool isAutoSave() const { return isAutoSave_; }
    void setIsAutoSave(bool on) { isAutoSave_ = on; }
    bool isEditing() const { return isEditing_; }

    // Writes the whole list to the order file, atomically; false when it
    // could not be written.
    bool reOrder();
    void editIndexItem();
    void changeRow(int from, int to);
    // A row's switch changed to `on`.
    void switchOnOffShowQuickBtn(ui::Switch& sender);
    void refreshTable();
    // The title, the edit button and the rows in the current language.
    void updateLanguage();

    const foundation::Array& items() const { return arrMenuOption_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    // The row of an item id, or -1.
    int rowOfItem(int itemId) const;
    static bool isFixedItem(int itemId);

    void loadView() override;
    void viewWillDisappear(bool animated) override;

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    bool canMoveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) override;
    bool shouldIndentWhileEditingRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::IndexPath targetIndexPathForMoveFromRowAtIndexPath(ui::TableView& table, const ui::IndexPath& source,
                                                           const ui::IndexPath& proposed) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void applySwitch(ui::Switch& sender, int row);
    void updateEditButton();
    void updateTitle();

    std::shared_ptr<ui::TableView> tableView_;
    foundation::Array arrMenuOption_;
    bool isEditing_ = false;
    bool isAutoSave_ = true;
};
