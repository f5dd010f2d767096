// The city chooser: every city of the city table in a list with a search
// field, shown over the whole window. In add mode a picked city becomes a
// new clock of the world clock page; in change mode it replaces one clock's
// city. Cities already on the world clock carry a check mark and cannot be
// picked again.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

class UICtrlTableTimeZoneDelegate;
class CityTable;

class UIViewCtrlTableTimeZone : public ui::ViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::SearchBarDelegate {
public:
    enum Mode { kModeNone = 0, kModeAdd = 1, kModeChange = 2 };
    static constexpr double kRowHeight = 36;

    UIViewCtrlTableTimeZone();
    ~UIViewCtrlTableTimeZone() override;

    void setMode(int mode) { mode_ = mode; }
    int mode() const { return mode_; }
    // Change mode: the position in WorldClockCityKeys of the key to replace.
    void setIndexChange(int index) { indexChange_ = index; }
    void set_delegate(std::weak_ptr<UICtrlTableTimeZoneDelegate> delegate) { delegate_ = std::move(delegate); }
    // Called once the chooser has closed; its opener lets it go.
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

    void loadView() override;
    void filterContentForSearchText(const std::string& text);
    void back();
    // Escape closes the chooser, like its Cancel button.
    bool keyDown(const ui::KeyPress& key) override;

    // ---- the list and the search field ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    ui::TableView* tableView() const { return _tableTimeZone.get(); }
    ui::SearchBar* searchBar() const { return _searchBtn.get(); }
    const std::vector<std::string>& listedCities() const { return _arrDisplayCityTimeZone; }

private:
    std::shared_ptr<ui::TableView> _tableTimeZone;
    std::shared_ptr<ui::SearchBar> _searchBtn;
    std::shared_ptr<const CityTable> table_;
    std::vector<std::string> _arrCityTimeZone;
    std::vector<std::string> _arrDisplayCityTimeZone;
    // Each city key as a row shows it, its country in the app's language.
    std::map<std::string, std::string> shownNames_;
    // Each city key's names in every installed language, one a line.
    std::map<std::string, std::string> searchNames_;
    std::string shownName(const std::string& city) const;
    std::weak_ptr<UICtrlTableTimeZoneDelegate> delegate_;
    std::function<void()> onClose_;
    int indexChange_ = 0;
    int mode_ = kModeNone;
    bool closed_ = false;
};
