// The two item editors as the list screen opens them: the category editor
// (the name in a field) and the formula editor (name, typeset formula and
// parameters, read-only here). Each keeps its own copy of the item's record
// and shows inside a page with a black bar whose back button closes it.
//
// The list screen makes them only through OpenItemEditor and
// OpenNewFormulaWizard below and closes them through their close handler,
// so the full editors, which keep these names, take their place by swapping
// this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "library/module_state.h"
#include "store/formula_records.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace ui {
class TextField;
}

class EditDirFormulaViewController : public ui::ViewController, public ui::TableViewDataSource {
public:
    // The table and the name field exist once made.
    EditDirFormulaViewController();
    ~EditDirFormulaViewController() override;

    void loadView() override;
    // Keeps its own copy of the record and shows its name.
    void setFormInfoWithNode(const FORMULA_NODE_INFO& info);
    const FORMULA_NODE_INFO& m_EditingFormulaInfo() const { return editing_; }
    ui::TextField* m_pEditFormulaName() const { return nameField_.get(); }
    // Called by the page's back button.
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::TextField> nameField_;
    FORMULA_NODE_INFO editing_{};
    std::function<void()> closeHandler_;
};

class EditFormulaViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    EditFormulaViewController();
    ~EditFormulaViewController() override;

    void loadView() override;
    void setFormInfoWithNode(const FORMULA_NODE_INFO& info);
    const FORMULA_NODE_INFO& m_EditingFormulaInfo() const { return editing_; }
    // 1985 edits an item, 1982 makes a new one.
    std::int32_t m_nViewMode() const { return viewMode_; }
    void setViewMode(std::int32_t mode) { viewMode_ = mode; }
    void setCloseHandler(std::function<void()> handler) { closeHandler_ = std::move(handler); }

    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

private:
    std::int32_t viewMode_ = 1985;
    FORMULA_NODE_INFO editing_{};
    std::shared_ptr<ui::TableView> table_;
    std::function<void()> closeHandler_;
};

// Makes the editor of the record's kind (a category's for type 2, the
// formula editor otherwise) and hands it the record.
std::shared_ptr<ui::ViewController> OpenItemEditor(const FORMULA_NODE_INFO& info);
// The new-formula wizard on a book: the formula editor in its create mode
// (1982) on an empty formula of that book.
std::shared_ptr<ui::ViewController> OpenNewFormulaWizard(const std::string& book = kUserDefineBook);
