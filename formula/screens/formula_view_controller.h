// The formulas tab: the library browsed one category at a time through the
// module's navigator, or searched below the shown category. A category row
// opens the category; a formula row opens the formula on the calculate tab
// and makes its book the current book. Up goes back one category.
//
// The top strip keeps its right end free for the list's later actions.
#pragma once

#include <memory>
#include <string>

#include "foundation/value.h"
#include "library/formula_dictionary.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace ui {
class BarButtonItem;
class NavigationBar;
class NavigationItem;
}  // namespace ui

class FormulaViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::SearchBarDelegate {
public:
    static constexpr double kStripHeight = 44;
    static constexpr double kNameLeft = 10;

    ~FormulaViewController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // Shows the search hits for `text` below the shown category, or the
    // category itself for an empty text.
    void searchText(const std::string& text);
    void goUp();
    void reload();

    bool isSearching() const { return !searchText_.empty(); }
    const std::string& currentSearchText() const { return searchText_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::SearchBar* searchBar() const { return searchBar_.get(); }
    ui::BarButtonItem* upItem() const { return upItem_.get(); }
    ui::NavigationBar* strip() const { return strip_.get(); }
    // The strip's title: the shown category's name.
    std::string stripTitle() const;
    // The item shown in `row`: a child of the category or a search hit.
    std::optional<QMFormulaDictionary> itemAtRow(int row) const;
    static double rowHeightForName(const std::string& name);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

private:
    foundation::Array rows() const;
    void openItem(int row);
    void takeBookFromTrace();
    void refreshStrip();

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::SearchBar> searchBar_;
    std::shared_ptr<ui::NavigationBar> strip_;
    std::shared_ptr<ui::NavigationItem> stripItem_;
    std::shared_ptr<ui::BarButtonItem> upItem_;
    std::string searchText_;
    foundation::Array hits_;
};
