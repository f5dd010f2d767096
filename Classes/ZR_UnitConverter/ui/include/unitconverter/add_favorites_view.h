// The full-screen list in which the user picks a category's favourite
// units: every unit with a button that adds it to or removes it from the
// favourites, a search field that filters as the user types, and "Done".
// The picker stores nothing itself: every toggle goes to its delegate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/navigation_bar.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "unitconverter/converter_unit.h"

class UnitConverterAddFavoritesDelegate {
public:
    virtual ~UnitConverterAddFavoritesDelegate() = default;
    virtual void unitConverterAddFavoritesDelegateDidClickDone() = 0;
    // sender: the row's button, or null for a tap on the row.
    virtual void unitConverterAddFavoritesDelegateDidClickButton(ui::View* sender, const ConverterUnitRef& unit) = 0;
    virtual void unitConverterAddFavoritesDelegateDidSelectUnits(const std::vector<ConverterUnitRef>& units) {
        (void)units;
    }
};

class UnitConverterAddFavoritesView : public ui::View,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ui::TextFieldDelegate {
public:
    explicit UnitConverterAddFavoritesView(const ui::Rect& frame);
    ~UnitConverterAddFavoritesView() override;

    UnitConverterAddFavoritesDelegate* delegate() const { return delegate_; }
    void setDelegate(UnitConverterAddFavoritesDelegate* delegate) { delegate_ = delegate; }
    void setArrayData(const std::vector<ConverterUnitRef>& units);
    const std::vector<ConverterUnitRef>& rows() const { return arrDataTable_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::TextField* searchBar() const { return searchBar_.get(); }
    ui::NavigationBar* navigationBar() const { return navigationBar_.get(); }
    void updateLanguage();
    // The filter the search field runs on each change.
    void textFieldDidChange();
    void onClickDone();
    // Escape on the desktop is "Done": the screen covers the page.
    bool keyDown(const ui::KeyPress& key) override;
    // A row's favourite button, or a tap on the row (sender null).
    void addRemoveFavorite(ui::View* sender);
    void touchRow(int row);

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;

private:
    void initViews();

    std::vector<ConverterUnitRef> arrDataTable_, arrTemp_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> searchBarBgrV_;
    std::shared_ptr<ui::TextField> searchBar_;
    std::shared_ptr<ui::NavigationBar> navigationBar_;
    std::shared_ptr<ui::Label> m_pLblHelp_;
    UnitConverterAddFavoritesDelegate* delegate_ = nullptr;
    foundation::ObserverToken textObserver_;
};
