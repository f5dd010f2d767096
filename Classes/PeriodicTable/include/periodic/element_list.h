// One of the module's four element lists: by name, by atomic number, by
// symbol or by category. Each row shows the element's tile and name; a touch
// opens the detail page, holding a row opens the copy menu, and the bar
// leads to the table and to the application's module menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "periodic/element_data.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

enum ElementSortMode { kSortByName = 0, kSortByNumber = 1, kSortBySymbol = 2, kSortByCategory = 3 };

struct ElementSection {
    std::string headerTitle;
    std::vector<ElementDictionary> rowValues;
};

// The sections of a sort mode (none for the number list, which is one
// section in table order). Names sort with CompareElementsByName within
// their letter; symbols stay in table order; categories follow the ten
// category names.
std::vector<ElementSection> BuildElementSections(const ElementArray& elements, int sortMode);
// Plain character-by-character comparison of the names; an element without
// a name sorts after one with a name.
bool CompareElementsByName(const ElementDictionary& a, const ElementDictionary& b);

class ZRPTElementListViewController : public ui::ViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    static constexpr int kNameLabelTag = 100;
    static constexpr int kTileTag = 200;

    ZRPTElementListViewController(int sortMode, ElementArray elements);

    void loadView() override;
    // The words in the new language (lists sorted by the names it shows);
    // the tab, the place in the list and the options stay.
    void updateLanguage();

private:
    // The tab's title, the bar's title and its table button.
    void sayBarWords();

public:
    unsigned supportedInterfaceOrientations() const override {
        return ui::kInterfaceOrientationMaskPortrait | ui::kInterfaceOrientationMaskPortraitUpsideDown;
    }

    int numberOfSectionsInTableView(ui::TableView& table) override;
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<std::string> titleForHeaderInSection(ui::TableView& table, int section) override;
    std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& table) override;
    int sectionForSectionIndexTitle(ui::TableView& table, const std::string& title, int index) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    void tapAndHoldElementCellButton(int rowTag);
    void updateOptionColorCategoryChanged();
    void updateOptionTemperatureChanged() {}
    void onTable();
    void onMenu();

    int sortMode() const { return modeSort_; }
    const std::vector<ElementSection>& sections() const { return content_; }
    const std::vector<std::string>& indices() const { return indices_; }
    ui::TableView* tableView() const { return tbElementList_.get(); }

private:
    std::optional<ElementDictionary> elementAt(const ui::IndexPath& path) const;

    ElementArray hcElementData_;
    int modeSort_;
    std::vector<ElementSection> content_;
    std::vector<std::string> indices_;
    std::shared_ptr<ui::TableView> tbElementList_;
    foundation::ObserverToken colorObserver_;
    foundation::ObserverToken temperatureObserver_;
};
