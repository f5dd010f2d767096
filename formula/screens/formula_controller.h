// The formula module's page (module 11): a bottom bar switches between the
// library ("All"), the favourites ("Fav"), the history ("His") and the
// calculate tab ("Formula"). The calculate tab shows the current formula: a
// table with one row per parameter above the formula keyboard, or, for a
// formula that cannot be calculated and for a cheat sheet, a reading page.
// The top bar holds the detail button, the formula's name, the forms button
// and the favourite star.
//
// The arithmetic lives in FormulaCalculation (the library, no views); this
// controller is its delegate and wraps each row's editor as a
// FormulaValueField. Other screens of the module reach the one controller
// through ActiveFormulaController():
//
//   ActiveFormulaController()->setCurNode(item);
//   ActiveFormulaController()->displayCaculated();
//
// The implementation is split by job: formula_controller.cpp (start, view,
// tabs, detail page, files), calculate_page.cpp (the parameter table, keys,
// pick lists) and formula_favorites.cpp (favourites, history, the star).
#pragma once

#include "foundation/notification_center.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "keyboard/editor/my_led_view_lite.h"
#include "keyboard/zr_keyboard.h"
#include "library/formula_calculation.h"
#include "library/formula_dictionary.h"
#include "library/kept_calculate_page.h"
#include "modules/module_controller.h"
#include "screens/detail_view.h"
#include "screens/led_value_field.h"
#include "shell/editor_draft.h"
#include "shell/module_catalogue.h"
#include "ui/alert_view.h"
#include "ui/popover_controller.h"
#include "ui/table_view.h"

namespace ui {
class Button;
class Label;
class PageControl;
}  // namespace ui

class MIMEView;
class ZRImagePicker;
class QMLabel;
class UIImageControl;
class FormulaViewController;
class FavoriteCtrl;
class HistoryCtrl;
class FORParameterDataList;
class LedValueField;

// The four tabs of the bottom bar.
enum FormulaTabMode : std::int32_t {
    kFormulaTabFormulas = 0,
    kFormulaTabFavorites = 1,
    kFormulaTabHistory = 2,
    kFormulaTabCalculate = 3,
};

// The user default that remembers the last tab.
inline constexpr const char* kFormulaLastTabKey = "ZRFormulaLastCategoryTab";

// Tags of a parameter row's views.
inline constexpr int kRowFieldTag = 9999;
inline constexpr int kRowBoxTag = 10000;
inline constexpr int kRowTexTag = 10001;
inline constexpr int kRowLabelTag = 10002;
inline constexpr int kRowCheckAccessoryTag = 10003;
inline constexpr int kRowValueAccessoryTag = 10004;

// The views of one parameter row; record i serves parameter i of the form.
struct FormulaRowViews {
    std::shared_ptr<UIImageControl> m_pCheckboxView;
    std::shared_ptr<QMLabel> m_pUnitLabel;
    std::shared_ptr<MyLedViewLite> m_pLEDView;
    std::shared_ptr<MIMEView> m_pMIMEView;
    std::shared_ptr<UIImageControl> m_pCheckAccessory;
    std::shared_ptr<UIImageControl> m_pValueAccessory;
    std::unique_ptr<LedValueField> field;
};

class ZRFormulaController : public ZRModuleController,
                            public ZRKeyboardDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate,
                            public MyLedViewLiteDelegate,
                            public ui::PopoverControllerDelegate,
                            public ui::AlertViewDelegate,
                            public DetailViewPageReceiver,
                            private FormulaCalculationDelegate {
public:
    // The calculate page's table and keyboard, and the slide of the keyboard.
    static constexpr double kKeyboardHeight = 200;
    static constexpr double kRowHeight = 56;
    static constexpr double kAnimationSeconds = 0.3;

    ZRFormulaController();
    ~ZRFormulaController() override;

    // ---- messages from the pager ----
    void loadView() override;
    void saveData() override;
    void updateSkin() override;
    // The tabs, the list's strip and the detail button in the new
    // language; the open formula, its typed values and the list's place stay.
    void updateLanguage() override;
    void viewWillDisappear(bool animated) override;
    // Escape goes back: it closes the detail page, leaves the calculate tab
    // for the formulas tab, or goes up one category there. On the calculate
    // page the other keys are the pad's (Return calculates), and Ctrl+C and
    // Ctrl+V copy the result (else the picked field) and paste into the
    // picked field.
    bool keyDown(const ui::KeyPress& key) override;
    // The page itself takes the desktop keys and hands them to the pad while
    // the calculate page is on screen.
    ui::Responder* typingResponder() override { return this; }
    bool canBecomeFirstResponder() const override { return true; }
    void insertText(std::string_view text) override;

    // ---- tabs and bars ----
    void onFormulas();
    void onFavorites();
    void onHistory();
    void onCalculate() override;
    void onMenu();
    // "Move" on a list item: the book explorer over the whole window; back
    // from it, the list applies what is pending.
    void openExplorer();
    void explorerBackToMain();
    ui::ViewController* explorer() const { return explorer_.get(); }
    void showDetail();
    void closeDetail();
    void addFavorite();
    // After a commit of the books: the calculate page follows its item to
    // its new version, or leaves it when the library no longer holds it.
    void libraryDidChange();
    void pressForm();

    // ---- the current formula (sent through ActiveFormulaController) ----
    void setCurNode(std::optional<QMFormulaDictionary> item);
    void displayCaculated();
    void updateButtonState() override;
    void setCurrentPage(int page) override;

    // ---- favourites and history ----
    void addHistory(const QMFormulaDictionary& item) override;
    void addToFavoriteList(const QMFormulaDictionary& item);
    void removeFromFavoriteList(const QMFormulaDictionary& item);
    bool isExistInFavoriteList(const QMFormulaDictionary& item) const;

    // ---- calculate page ----
    void calculate();
    void calculateWithLive(bool live);
    bool canPerformLiveCalculate() const;
    void keyPressed(int keyCode);
    void showKeyboard() override;
    void hideKeyboard() override;
    int getCurrentSelectedLedIndex() const;
    void selectCheckbox(UIImageControl* sender);
    void pressCheckAccessory(UIImageControl* sender);
    void pressValueAccessory(UIImageControl* sender);

    // ---- the legacy image counter of the user's book ----
    static std::string imageIdFilePath();
    std::int32_t getNextImageId() const;
    void saveCurrentImageId(std::int32_t imageId) const;

    // ---- state, for the module's other screens and for tests ----
    std::int32_t mode() const { return mode_; }
    const std::optional<QMFormulaDictionary>& curNode() const { return calculation_.curNode; }
    std::uint32_t curForm() const { return calculation_.curForm; }
    const std::vector<int>& boxTypes() const { return calculation_.m_arrBoxType; }
    const CELL_OBJECT& cellObject(int row) const { return calculation_.m_arrCellObjects.at(row); }
    const FormulaRowViews& rowViews(int row) const { return rows_.at(row); }
    FormulaViewController* formulaViewController() const { return _formulaCtrl.get(); }
    FavoriteCtrl* favoritesViewController() const { return _favoritesViewCtrl.get(); }
    HistoryCtrl* historyViewController() const { return _historyViewCtrler.get(); }
    FORParameterDataList* parameterDataList() const { return parameterDataList_.get(); }
    FORParameterDataList* formulaFormList() const { return formulaFormList_.get(); }
    ui::TableView* tableView() const { return m_pTableView.get(); }
    ZRKeyboard* keyboard() const { return m_pKeyboard.get(); }
    DetailView* detailView() const { return m_pDetailView; }
    DetailView* descriptionView() const { return detailViewOfUncalculableContentView.get(); }
    ui::View* calculablePage() const { return calculableContentView.get(); }
    ui::View* uncalculablePage() const { return uncalculableContentView.get(); }
    ui::Button* tabButton(int mode) const;
    ui::Button* menuButton() const { return menuBtn.get(); }
    ui::Button* formButton() const { return btnForm.get(); }
    ui::Button* detailButton() const { return btnShowDetail.get(); }
    ui::Button* favoriteButton() const { return btnAddRemoveFavorite.get(); }
    ui::Label* titleLabel() const { return lbFormulaTitle.get(); }
    // The picture names the star and the detail button show now.
    const std::string& favoriteImageName() const { return favoriteImageName_; }
    const std::string& detailImageName() const { return detailImageName_; }

    // ---- ZRKeyboardDelegate ----
    void didPressKey(ZRKeyboard* keyboard, int keyCode) override;
    // Typed letters ("sin", "pi") go into the picked field as a paste does.
    bool didTypeLetters(ZRKeyboard* keyboard, const std::string& letters) override;
    // After the copy and paste menu the keys go back to the page's pad.
    ui::Responder* myLedViewLiteKeysReturnTo(MyLedViewLite*) override { return typingResponder(); }
    // The picked field takes every sign its editor has, on either page of
    // the pad; Return calculates.
    bool takesTypedCode(ZRKeyboard* keyboard, int code) override {
        return MyLedViewLite::TakesKeyCode(code) || ZRKeyboardDelegate::takesTypedCode(keyboard, code);
    }
    void myLedViewLiteRefusedLongText(MyLedViewLite*) override {
        if (m_pKeyboard) m_pKeyboard->refuseTyped(MyLedViewLite::LongTextRefusal());
    }

    // ---- the parameter table ----
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // ---- the rows' editors ----
    void myLedViewLiteDidReceiveTouch(MyLedViewLite* editor) override;
    bool myLedViewLiteShouldReceiveFocus(MyLedViewLite* editor) override;
    void selectedMyLedViewLite(MyLedViewLite* editor) override;
    void myLedViewLiteWillPaste(MyLedViewLite* editor) override;
    void myLedViewLiteDidPaste(MyLedViewLite* editor) override;

    // ---- pick lists ----
    bool popoverControllerShouldDismissPopover(ui::PopoverController& popover) override;
    void popoverControllerDidDismissPopover(ui::PopoverController& popover) override;

    // ---- the new-formula wizard's image picker ----
    // Which kind of step 2 page asked for a picture: the new-formula wizard's
    // (true) or the formula editor's.
    void setM_bOpenInCreateMode(bool create);
    bool m_bOpenInCreateMode() const;
    ZRImagePicker* imagePicker() const { return imagePicker_.get(); }

private:
    // formula_controller.cpp
    void enableFormulaModule();
    void initBarButton();
    // Shows the tab of mode_; `remember`: the tab the user chose is stored.
    void updateCurrentMode(bool remember = true);
    void initImages();
    void refreshKeyboard();
    void showCalculableContentView() override;
    void showUncalculableContentView() override;
    void removeDetailPage();
    void setDetailImage(const char* name);
    void showTab(ui::ViewController* controller);
    // A list tab chosen on the bar: shown, the detail page closed, the list
    // told it appears.
    void showListTab(int mode);
    double screenHeight() const;

    // calculate_page.cpp
    void createCellObjects();
    void releaseCellObjects();
    void createCalculatePage();
    // Shrinks the form button's title until all its lines fit the button.
    void fitFormButtonTitle();
    void layOutHeader(bool namesAForm);
    // Tab: selects the field of the next (step 1) or previous (-1) row
    // the user types into, round the rows.
    void selectNextTypedRow(int step);
    void selectRowField(int row);
    void scrollRowIntoView(int row);
    void presentList(std::shared_ptr<FORParameterDataList>& list, const std::string& title, int selected, int row,
                     const foundation::Array& choices, const ui::Rect& from, ui::View* in, unsigned arrow);
    int rowOfField(const MyLedViewLite* editor) const;
    // The pad while the calculate page (not a reading page) is on screen.
    ZRKeyboard* padForTyping() const;
    // Typing starts a new calculation: the previous results go (the
    // formula's constants stay). The field that takes the typing, or null.
    MyLedViewLite* startTyping();
    void clearResults();
    // The field the keys go to, or null.
    MyLedViewLite* pickedField() const;
    // What Ctrl+C copies: the solved row's value, else the picked field.
    MyLedViewLite* fieldToCopy() const;
    bool rowTakesFocus(int row) const;
    bool isFixedRow(int row) const;
    // A row whose field shows what the page puts there (a constant, a
    // yes/no, a listed value), never what was typed.
    bool pageFillsField(int row) const;
    // The key's work, before what it changed is kept.
    void typeKey(int keyCode);
    FormulaParameterDictionary parameterAt(int row) const;
    int rowCount() const;

    // calculate_page_kept.cpp: the page's values kept for the formula's
    // next opening, in this run or the next.
    KeptCalculatePage shownPage() const;
    void showKeptPage(const KeptCalculatePage& kept);
    // What the file holds, read once; then followed as it is written.
    const std::optional<KeptCalculatePage>& keptPage();
    // The form a formula opens on: the one its kept values belong to.
    std::uint32_t keptFormOf(const QMFormulaDictionary& item);
    // After the page was filled afresh: the values kept for its formula and
    // form show instead, when they still fit the formula.
    void openKeptPage();
    // After each change the user makes on the page: written when the page
    // differs from what the file holds, in the change's own turn; the file
    // goes when the page is back as it opened.
    void keepTypedValues();

    // FormulaCalculationDelegate
    void showAlert(const std::string& title, const std::string& message) override;
    void scrollRowToTop(int row) override;
    void reloadTable() override;

    FormulaCalculation calculation_;

    std::shared_ptr<FavoriteCtrl> _favoritesViewCtrl;
    std::shared_ptr<HistoryCtrl> _historyViewCtrler;
    std::shared_ptr<FormulaViewController> _formulaCtrl;
    std::int32_t mode_ = kFormulaTabFormulas;
    std::array<FormulaRowViews, kFormulaRowCount> rows_;
    std::shared_ptr<ui::TableView> m_pTableView;
    std::shared_ptr<ZRKeyboard> m_pKeyboard;
    std::vector<ui::Image> m_arrImages;
    DetailView* m_pDetailView = nullptr;  // held by the calculate page
    std::shared_ptr<ui::PageControl> m_pPageCtrl;  // the module makes none
    std::shared_ptr<ui::Button> formulaBtn, menuBtn, favoriteBtn, historyBtn, calculateBtn;
    std::shared_ptr<ui::View> calculableContentView;
    std::shared_ptr<ui::View> uncalculableContentView;
    std::shared_ptr<DetailView> detailViewOfUncalculableContentView;
    std::shared_ptr<FORParameterDataList> parameterDataList_;
    std::shared_ptr<FORParameterDataList> formulaFormList_;
    std::shared_ptr<ui::Button> btnForm, btnShowDetail, btnAddRemoveFavorite;
    std::shared_ptr<ui::Label> lbFormulaTitle;
    std::string favoriteImageName_;
    std::string detailImageName_;
    std::shared_ptr<ui::ViewController> explorer_;
    foundation::ObserverToken openExplorerObserver_;
    foundation::ObserverToken explorerBackObserver_;
    foundation::ObserverToken libraryObserver_;
    std::unique_ptr<ZRImagePicker> imagePicker_;
    EditorDraft keptPageFile_{"formulaCalculatePage"};
    bool keptPageRead_ = false;
    std::optional<KeptCalculatePage> keptPage_;
    // The page of the current formula as it opened, before any kept value
    // showed; none while no page of fields shows.
    std::optional<KeptCalculatePage> freshPage_;
};

// The module's one controller, set when it is made; null before that.
ZRFormulaController* ActiveFormulaController();
