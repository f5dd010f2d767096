// The formulas tab: the library browsed one category at a time through the
// module's navigator, or searched below the shown category. A category row
// opens the category; a formula row opens the formula on the calculate tab
// and makes its book the current book. Up goes back one category.
//
// Besides the library it shows, the screen keeps the book records the item
// actions work on (the open book's tree, the shown records, the open path,
// the search results across the books: FormulaModuleState), its last
// position in "FormulasLastSession.sav", and the two operations on one item
// of its rows: removing it from its book and opening its editor.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "foundation/value.h"
#include "library/formula_dictionary.h"
#include "store/book_commit.h"
#include "store/formula_records.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "ui/navigation_controller.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/view_controller.h"

namespace ui {
class TextField;
class Label;
class BarButtonItem;
class Button;
class NavigationBar;
class NavigationItem;
}  // namespace ui

class UIImageControl;
class EditFormulaViewController;
class EditDirFormulaViewController;

inline constexpr const char* kItemNotFound = "This item was not found in its book.";

// What became of a removal.
enum class RemoveOutcome { Removed, BadRow, Refused, Failed };

class FormulaViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::SearchBarDelegate,
                              public ui::ActionSheetDelegate,
                              public ui::NavigationControllerDelegate {
public:
    static constexpr double kStripHeight = 44;
    static constexpr double kStripButtonSize = 44;
    static constexpr double kNameLeft = 10;
    // A row's icon control carries the row plus this as its tag.
    static constexpr int kRowTagBase = 9999;
    static constexpr std::int32_t kEditorViewMode = 1985;
    static constexpr const char* kEditNotification = "updateFormulaListAfterEdit";

    // Sets no move pending, listens for edits and for library changes, and
    // loads the four row icons.
    FormulaViewController();
    // Stops listening and lets go of any editor still held.
    ~FormulaViewController() override;

    void loadView() override;
    void viewWillAppear(bool animated) override;
    // The strip's words in the language just loaded; the list, its place
    // and a search in progress stay.
    void updateLanguage();

    // ---- icons and data ------------------------------------------------
    void initVariables();
    void initImages();
    // Reads the last session, opens the current book's tree (writing
    // nothing) and shows the books or the stored node's siblings.
    void loadData();
    // Once a run: an alert naming each book of the documents folder that is
    // damaged or cannot be read (such a book is never written over).
    void warnOfDamagedBooks();
    // -1 to -7, then -8 when the user's book has its book file.
    void getBooks(std::vector<std::int32_t>* ids) const;
    // Index into m_arrImages for an item "Type".
    static int iconIndexForType(const std::optional<std::string>& type);

    // ---- last session ----------------------------------------------------
    bool loadLastSession();
    bool saveCurrentSession();

    // ---- item operations ---------------------------------------------------
    // Resolves a row of the legacy list in use into a record that owns its
    // own copies of the description and detail. Nullopt for a row outside the
    // list; `tooLong` tells a book name or trace over its field.
    std::optional<FORMULA_NODE_INFO> resolveRowItem(int row, bool* tooLong = nullptr) const;
    RemoveOutcome removeFormulaWithIndex(int row);
    // True when an editor page opened.
    bool editFormulaWithIndex(int row);

    // ---- searches over the book records ------------------------------------
    // Every record of every book whose name holds the text (ASCII case
    // ignored), with its book and enclosing categories, by book and name.
    void searchAllBooks(const char* text);
    // Inside a book: the shown records become the matches of the whole open
    // book, categories first. At the books level nothing changes.
    void searchOpenBook(const char* text);

    // ---- rows and their book records ----------------------------------------
    // The key (book, trace, name, type) of the item in `row`; nullopt for a
    // book row or a row outside the list.
    std::optional<BookItemKey> keyOfRow(int row) const;
    // Fills the legacy list of the rows in use, in row order, with the record
    // each row's key finds in its book (an inert entry, type 0xFFFFFFFF, for
    // a book row and for a key that finds no record or two). False when a
    // row's record was not found.
    bool rebuildLegacyRows();
    bool rowHasRecord(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rowFound_.size() && rowFound_[static_cast<std::size_t>(row)];
    }
    // Why the row's record was not found, for the user: its book could not
    // be read, two records clash, or it is missing ("" when it was found).
    std::string rowProblem(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rowProblems_.size() ? rowProblems_[static_cast<std::size_t>(row)]
                                                                                : std::string();
    }

    // ---- refreshes ---------------------------------------------------------
    virtual void updateFormulaListAfterEdit();
    void updateFavHisAfterEditItemWithNodeInfo(FORMULA_NODE_INFO info);
    void updateFavHisAfterDeleteItemWithNodeInfo(FORMULA_NODE_INFO info);
    void updateFormulaListAfterDeleteItemAtRow(int row);

    // ---- operations kept for their senders; each does nothing ---------------
    void didDeselectedRow();
    void tableViewRowClicked();
    void switchToCalculate();
    void getChildNode(std::vector<std::int32_t>* ids, const char* index, const char* file);

    // The positions in the module state's book node list of the direct
    // children of the record with the dotted id `index` (the ids one more
    // part long that begin with it; "" gives the top level).
    void getChildNode(std::vector<std::int32_t>* ids, const char* index) const;
    // For a text field wired to the screen: the return key searches for the
    // field's text and hides the keyboard; an emptied search bar ends the
    // search at once.
    bool textFieldShouldReturn(ui::TextField& field);
    void textFieldDidChanged();

    // A row's icon: opens the item sheet of that row.
    void onItemAction(UIImageControl& sender);

    // The search: the hits for a non-empty text below the shown category,
    // in search mode; an empty text ends search mode. Run on the search key.
    void onSearch(const std::string& text);
    // The last search again, over the library as it is now; it ends when
    // the category it ran in is gone.
    void runSearch();
    // The search ends: no text, the rows of the shown category.
    void endSearch();
    // Up one category; a search ends.
    void onUp();
    // The keyboard goes; the text and the rows stay.
    void hideKeyboard();
    // "+": the new-formula wizard on the user's book.
    void onAdd();
    void reload();

    bool isSearching() const { return searchMode_; }
    const std::string& currentSearchText() const { return searchText_; }
    // What the list says when a search finds nothing: what was searched,
    // and in which category.
    std::string noHitText() const;
    ui::TableView* tableView() const { return m_pSearchTable; }
    ui::SearchBar* searchBar() const { return m_pSearchBar; }
    ui::Button* upButton() const { return _btnUp; }
    ui::Button* hideKeyboardButton() const { return hideKeyboardButton_; }
    ui::Button* addButton() const { return addButton_; }
    // The page an editor shows in, while one is open.
    ui::NavigationController* editorPage() const { return editorPage_.get(); }
    // The strip's title: the shown category's name.
    std::string stripTitle() const;
    // The item shown in `row`: a child of the category or a search hit.
    std::optional<QMFormulaDictionary> itemAtRow(int row) const;
    // The name `row` shows: a bundled book's or category's in the interface
    // language, any other as stored.
    std::string shownNameAtRow(int row) const;
    // The text `row` shows: its shown name; in a search, a hit whose name
    // reads like another hit's name follows it with its place (book and
    // categories), so that hits of one name are told apart.
    std::string shownRowText(int row) const;
    static double rowHeightForName(const std::string& name);
    // The note over a category or book that holds nothing; hidden otherwise.
    ui::Label* emptyNote() const { return emptyNote_; }

    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void textDidChange(ui::SearchBar& bar, const std::string& text) override;
    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    void clickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void didShowViewController(ui::NavigationController& nav, ui::ViewController& shown, bool animated) override;
    // Takes the editor page away; the list counts as shown again.
    void closeEditorPage();

    // ---- the screen's fields ---------------------------------------------
    ui::Button* _btnUp = nullptr;
    ui::SearchBar* m_pSearchBar = nullptr;
    ui::TableView* m_pSearchTable = nullptr;
    std::int32_t m_nSelectedRow = 0;
    std::vector<std::int32_t> m_vecShowingFormulaIds;
    std::vector<ui::Image> m_arrImages;
    bool m_bAccessoryAction = false;
    _fornode m_Node{};
    std::shared_ptr<EditFormulaViewController> m_pEditFormulaController;
    std::shared_ptr<EditDirFormulaViewController> m_pEditDirFormulasController;
    // Owns its description and detail copies.
    FORMULA_NODE_INFO m_EditingFormulaInfo{};
    ui::NavigationItem* navItem = nullptr;
    foundation::Array arrSearchResult;

private:
    foundation::Array rows() const;
    void openItem(int row);
    void takeBookFromTrace();
    void showRemoveFailure();
    void setEditingInfo(const FORMULA_NODE_INFO& info);
    void openEditorPage(std::shared_ptr<ui::ViewController> editor);
    // The search mode, the open path and the open book follow the rows.
    void syncLegacyPosition();
    void showItemSheet(int row);
    // The removal's question about the item asked for, naming it.
    void askToRemove(bool category);
    void moveItem();

    // The row texts and the empty note follow the rows each time the table
    // counts them (every reload does).
    void followRows();

    ui::Button* hideKeyboardButton_ = nullptr;
    ui::Button* addButton_ = nullptr;
    ui::Label* emptyNote_ = nullptr;
    std::vector<std::string> rowTexts_;
    std::shared_ptr<ui::NavigationController> editorPage_;
    std::string searchText_;
    // The UUID of the category the search was run in; none for the root.
    std::optional<std::string> searchBase_;
    bool searchMode_ = false;
    std::vector<bool> rowFound_;
    std::vector<std::string> rowProblems_;
    // The item the remove confirmation asks about.
    std::optional<BookItemKey> pendingRemoval_;
    std::shared_ptr<ui::ViewController> explorer_;
    foundation::ObserverToken editObserver_;
    foundation::ObserverToken libraryObserver_;
    foundation::ObserverToken selectionObserver_;
};

// The names of the categories enclosing the record at `index` of a
// pre-order list with levels, outermost first; a top-level record has none.
std::vector<std::string> EnclosingCategoryPath(const std::vector<_fornode>& records, std::size_t index);

// The search hits with the shown category standing once in each "Trace".
foundation::Array WithoutRepeatedCategory(foundation::Array hits);

// Once a run: an alert naming each book of the documents folder that is
// damaged or cannot be read, shown as soon as a window takes alerts.
void WarnOfDamagedBooksOnce();

// Frees a record's description and detail and nulls both pointers.
void FreeNodeInfoRecords(FORMULA_NODE_INFO& info);
