// The two item editors as the list screen opens them: the category editor
// (the name in a field) and the formula editor (name, typeset formula and
// parameters, read-only here). Each keeps its own copy of the item's record
// and shows inside a page with a black bar whose back button closes it.
//
// The list screen reaches them only through OpenItemEditor below, so the
// full editors take their place by changing that one function.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
    void setFormInfoWithNode(FORMULA_NODE_INFO info);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<ui::TextField> m_pEditFormulaName;
    FORMULA_NODE_INFO m_EditingFormulaInfo{};
};

class EditFormulaViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    EditFormulaViewController();
    ~EditFormulaViewController() override;

    void loadView() override;
    void setFormInfoWithNode(FORMULA_NODE_INFO info);

    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    std::int32_t m_nViewMode = 1985;
    FORMULA_NODE_INFO m_EditingFormulaInfo{};
    std::shared_ptr<ui::TableView> m_pTableView;
};

// Makes the editor of the record's kind (a category's for type 2, the
// formula editor otherwise) and hands it the record.
std::shared_ptr<ui::ViewController> OpenItemEditor(const FORMULA_NODE_INFO& info);
// The new-formula wizard on a book: the formula editor in its create mode
// (1982) on an empty formula of that book.
std::shared_ptr<ui::ViewController> OpenNewFormulaWizard(const std::string& book);
