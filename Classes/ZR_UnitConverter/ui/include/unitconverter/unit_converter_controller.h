// The unit converter's page: the category lists (all, favourites, history,
// search results) under a tab bar, and the convert mode, which shows the
// converter view or, for clothing and shoe sizes, the clothing view. It
// keeps the last tab and category, starts the unit database's update check
// and answers its notifications.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "modules/module_controller.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/text_field.h"
#include "ui/typing_note.h"
#include "ui/wait_indicator_view.h"
#include "unitconverter/clothing_view.h"
#include "unitconverter/unit_converter_view.h"

class UnitConverterDB;

inline constexpr const char* kLastCategoryTabKey = "ZRUnitConverterLastCategoryTab";
inline constexpr const char* kLastCategoryKey = "ZRUnitConverterLastCategory";
// Whether the converter (rather than a list) was in front when the user left:
// a start shows it again, with the input row kept (kUnitConverterInputKey).
inline constexpr const char* kLastShowsConverterKey = "ZRUnitConverterShowsConverter";

// A small view that tells its controller when it leaves its superview.
class ConverterView : public ui::View {
public:
    using ui::View::View;
    ui::ViewController* controller = nullptr;
    void willMoveToSuperview(ui::View* newSuperview) override;
};

class ZRUnitConverterController : public ZRModuleController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewEditingDataSource,
                                  public ui::TableViewMovingDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextFieldDelegate,
                                  public UnitConverterDelegate {
public:
    enum Mode : int { kModeFavorites = 0, kModeAll = 1, kModeRecent = 2, kModeSearch = 3, kModeConvert = 4 };
    static constexpr double kRowHeight = 45;

    ZRUnitConverterController();
    ~ZRUnitConverterController() override;

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void updateSkin() override;
    void updateLanguage() override;

    // The search field, which the pager makes resign before the menu opens.
    virtual ui::Responder* searchBar();
    // The converter view while it exists (the pager shows the quick help
    // only while it is visible).
    virtual UnitConverterView* converterView() { return converterView_.get(); }
    bool showsConverterView();
    // The converter view (which hands typed keys to its pad) while it is on
    // the page; else the page itself, which says why it takes no key.
    ui::Responder* typingResponder() override;

    // ---- typed keys while no pad is in front (a list, the clothing sizes) ----
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    bool hasText() const override { return true; }
    // The line over the tab row that says why a typed key was not taken.
    ui::TypingNote* typingNote() const { return typingNote_.get(); }

    // ---- state, for the page's own tests ----
    int mode() const { return mode_; }
    const foundation::Array& tableDataArray() const { return tableDataArray_; }
    const foundation::Array& allArray() const { return allArray_; }
    const foundation::Dictionary& currentCategory() const { return currentCategory_; }
    ClothingView* clothingView() const { return clothingView_.get(); }
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::TextField* searchField() const { return searchBar_.get(); }
    ui::Label* titleLabel() const { return lblTitleCategory_.get(); }
    ui::Label* subtitleLabel() const { return lbTitleCategoriesList_.get(); }
    ui::Button* currencyUpdateButton() const { return currencyUpdateBtn_.get(); }
    ui::Button* addUnitsButton() const { return btnAddConverter_.get(); }
    ui::Button* editUnitsButton() const { return btnEditConverter_.get(); }
    ui::Button* editButton() const { return editBtn_.get(); }
    ui::Button* tabButton(int mode) const;
    ui::WaitIndicatorView* waitView() const { return waitUpdatingView_.get(); }
    const std::shared_ptr<UnitConverterDB>& database() const { return ucDB_; }

    // ---- actions ----
    void onAll();
    void onFavorites();
    void onRecent();
    void onClickConvert();
    void onEdit();
    void onEditConverter();
    void onAddConverter();
    void onUpdateCurrency();
    void onUpdateAll();
    void onClickMenu();
    void onClickCancel();
    void addRemoveFavorite(ui::View* button);
    void chooseRow(int row);
    void updateCurrentCategory();
    void updateCurrentMode();

    // ---- the unit database's update ----
    void checkUpdateDatabase();
    void showBtnlUpdate();
    void hideAllUpdateBtn();
    void failUpdate();
    void notifyNeedUpdateChannelListFromServer();
    void notifyFinishUpdateChannelListFromServer();
    void resetArrData();

    // ---- converter view ----
    void unitConverterDelegateAddConverter() override { onAddConverter(); }
    void unitConverterDelegateDidClickAddConverter() override;
    void unitConverterDelegateDidClickDoneConverter() override;
    void unitConverterDelegateDidClickEditConverter() override;
    void unitConverterDelegateDidClickDoneEditConverter() override;
    void unitConverterDelegateDidUpdateCurrency() override;

    // ---- table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    bool canEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style, const ui::IndexPath& path) override;
    void moveRowAtIndexPath(ui::TableView& table, const ui::IndexPath& from, const ui::IndexPath& to) override;
    std::optional<double> heightForFooterInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& table, int section) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

    // ---- search field ----
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;
    void searchTextDidChange();

    bool keyDown(const ui::KeyPress& key) override;

private:
    foundation::Array listedCategories(const foundation::Array& categories) const;
    void selectTab(int newMode);
    void refreshModeButton();
    void updateModeButtons();
    void showSubtitleDate();
    void hideSubtitle();
    bool isDefaultCurrency() const;
    bool isClothing() const;
    std::int64_t currentId() const;
    void ensureConverterView();
    void ensureClothingView();
    void showTitle(const std::string& text, const ui::Rect& frame, const ui::Font& font);
    void setButtonImage(ui::Button* button, const std::string& skinRelative, bool fromSkin);
    double pageHeight() const;
    void quickHelpStateChanged();
    void applySkin();
    void applyLanguage();
    void fitSearchBesideCancel();
    // The list the categories tab shows: all, or what the field's words find.
    foundation::Array allTabList();
    // The hint in place of a list that is empty, where a tab has one.
    void showEmptyListHint();
    // The keys go to what is in front: the converter's pad, or the page.
    void focusTyping();
    // `typed` refused over the tab row, with the words that say where typing goes.
    void refuseTyped(const std::string& typed);
    void endRefusal();
    // A list of categories (not the converter or the clothing sizes) is in front.
    bool showsList() const;
    // The clothing sizes' wheels in front (the page's own, no pad).
    bool showsClothing() const;
    // Where the list lies while no word is said over the tab row.
    ui::Rect listFrame() const;

    // The categories whose name, or one of whose units' stored or shown
    // names or symbols, holds the typed text, with their counts of such units.
    foundation::Array searchedCategories(const std::string& typed);

    std::shared_ptr<UnitConverterDB> ucDB_;
    foundation::Array allArray_, favoritesArray_, recentArray_, tableDataArray_;
    // Every unit with its shown name, in the language named beside it, and
    // its names in the packs' other languages; made at the first search.
    struct ShownUnit {
        std::int64_t cateid;
        std::string name, symbol, shown;
        std::vector<std::string> others;
    };
    std::vector<ShownUnit> shownUnits_;
    std::string shownUnitsLanguage_;
    foundation::Dictionary currentCategory_;
    int mode_ = kModeAll;
    int prevmode_ = kModeAll;
    bool bSearching_ = false;
    // Return ended the search's typing: the words typed and the list they
    // found stay (Escape or Cancel ends the search itself).
    bool keepSearch_ = false;
    bool isConvertView_ = true;
    bool isFirstLoadMode_ = false;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<UnitConverterView> converterView_;
    std::shared_ptr<ClothingView> clothingView_;
    std::shared_ptr<ui::TextField> searchBar_;
    std::shared_ptr<ui::ImageView> searchBarBgrV_;
    std::array<std::shared_ptr<ui::Button>, 4> tabButtons_;  // all, favourites, recent, convert
    std::shared_ptr<ui::Button> editBtn_, btnEditConverter_, btnAddConverter_, currencyUpdateBtn_, UpdateBtnAll_;
    std::shared_ptr<ui::Button> menuBtn_, m_pBtnCancel_;
    std::shared_ptr<ui::Label> lblTitleCategory_, lbTitleCategoriesList_;
    std::shared_ptr<ui::Label> emptyListHint_;
    std::shared_ptr<ui::WaitIndicatorView> waitUpdatingView_;
    std::shared_ptr<ui::TypingNote> typingNote_;
    std::array<foundation::ObserverToken, 4> observers_;
};
