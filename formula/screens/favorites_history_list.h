// The favourites tab and the history tab of the formula module: one list
// each over the module's favourites or history root, a row per item with an
// icon for its type. A tap opens the formula on the calculate tab; rows are
// deleted one at a time (swipe, or in edit mode) or all at once after a
// confirmation. The lists hold no copy: every call reads the root.
//
// Adding items, moving a reopened item to the top of the history and writing
// the files belong to the module controller.
#pragma once

#include <memory>
#include <string>

#include "shell/language_manager.h"
#include "library/formula_dictionary.h"
#include "ui/alert_view.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace ui {
class Button;
class Label;
class NavigationBar;
}  // namespace ui

class FormulaItemList : public ui::ViewController,
                        public ui::TableViewDataSource,
                        public ui::TableViewEditingDataSource,
                        public ui::TableViewDelegate,
                        public ui::AlertViewDelegate {
public:
    static constexpr double kMinimumRowHeight = 40;
    static constexpr double kNameWidth = 270;
    static constexpr int kNameLabelTag = 1576;
    static constexpr int kIconTagBase = 9999;

    ~FormulaItemList() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void ReloadData();
    void edit();
    void pressDeleteAll();
    void deleteAll();

    bool isEditingList() const { return _bIsEdit; }
    ui::TableView* tableView() const { return _tableView.get(); }
    ui::Button* editButton() const { return _btnEdit.get(); }
    ui::Button* deleteAllButton() const { return _btnDeleteAll.get(); }
    ui::Label* titleLabel() const { return titleLabel_.get(); }
    // Row height for a name: its wrapped height in the list font plus 10, at
    // least 40.
    static double rowHeightForName(const std::string& name);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                            const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& table,
                                                                const ui::IndexPath& indexPath) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

protected:
    // The root the list shows, and what tells the twins apart.
    virtual QMFormulaDictionary root() const = 0;
    virtual std::string listTitle() const = 0;
    // What the list says while it is empty: how its entries come.
    virtual std::string emptyListHint() const = 0;
    virtual void willOpenItem() {}
    virtual void didDeleteAll() {}

private:
    foundation::Array children() const;
    // The hint over the list shown while the list is empty, in the words in force.
    void showEmptyListHint();

    std::shared_ptr<ui::Button> _btnEdit;
    std::shared_ptr<ui::Button> _btnDeleteAll;
    bool _bIsEdit = false;
    std::shared_ptr<ui::TableView> _tableView;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> emptyHint_;
};

class FavoriteCtrl : public FormulaItemList {
protected:
    QMFormulaDictionary root() const override;
    std::string listTitle() const override {
        return LanguageManager::shared().getText("kFavorites", "Formula", "Favorites");
    }
    std::string emptyListHint() const override {
        return LanguageManager::shared().getText("kFormulaFavoritesEmpty", "Formula",
                                                 "No favorites yet: the formulas you mark as favorites are listed here.");
    }
    void didDeleteAll() override;
};

class HistoryCtrl : public FormulaItemList {
protected:
    QMFormulaDictionary root() const override;
    std::string listTitle() const override { return LanguageManager::shared().getText("kHistory", "Formula", "History"); }
    std::string emptyListHint() const override {
        return LanguageManager::shared().getText("kFormulaHistoryEmpty", "Formula",
                                                 "No history yet: the formulas you open are listed here.");
    }
    void willOpenItem() override;
};
