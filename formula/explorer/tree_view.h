// The book explorer: a full-screen picker that lists the eight books, then a
// book's categories level by level, between a toolbar ("Back", "Choose") and
// the path bar. It is the destination picker of a move: "Choose" hands the
// path bar's book and names, with the moved item's name last, to the move of
// the open book's item or to the move from search. When a move meets an item
// of the same name and type at the destination it asks before replacing it;
// the answer comes back here (clickedButtonAtIndex).
//
// The explorer is done when it posts "explorerBackToMain" with itself as
// object; whoever presented it takes it off the screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/explorer_rows.h"
#include "foundation/notification_center.h"
#include "store/formula_records.h"
#include "ui/alert_view.h"
#include "ui/table_view.h"
#include "ui/view.h"

class CTreeDataFormula;
class CTreeNode;
class StatusbarView;

namespace ui {
class Toolbar;
class BarButtonItem;
}  // namespace ui

inline constexpr const char* kExplorerBackToMain = "explorerBackToMain";

// The check a move and the replace confirmation make of a book before they
// write it: a name that is not empty and fits its 256-byte field. It opens
// no file; the trees go to CommitBookChanges, which stages them.
bool OpenBookFileForWrite(std::string_view book);

enum class MoveOutcome { Moved, AwaitingReplace, Refused, Failed, NotMoved };

// The tags of the replace question: the move of the open book's item into
// its own book or another; the move from search into its own book or another.
enum ReplaceAlertTag : int {
    kReplaceInBookTag = 1000,
    kReplaceIntoOtherBookTag = 1001,
    kReplaceFromSearchInBookTag = 1002,
    kReplaceFromSearchIntoOtherBookTag = 1003,
};

class TreeView : public ui::View,
                 public ui::TableViewDataSource,
                 public ui::TableViewDelegate,
                 public ui::AlertViewDelegate {
public:
    static constexpr double kToolbarHeight = 45;
    static constexpr double kToolbarWidth = 320;
    static constexpr double kRowHeight = 40;
    static constexpr double kClickDelay = 0.3;
    static constexpr const char* kCellIdentifier = "any-cell";

    explicit TreeView(const ui::Rect& frame);
    ~TreeView() override;
    void layoutSubviews() override;

    // Builds the rows of a level: 0 the books, 1 the open book's top level,
    // 2 the selected category's sub-categories, 3 the level above.
    void loadItem(int level);
    // Puts the node's path, down to the selected row's name, in the path bar.
    void getLabelNode(const CTreeNode* node);

    // The toolbar's actions.
    void onBack();
    void onDone();
    // A node with nothing named below it; false when not found.
    bool isLeaf(const _fornode& item, const CTreeNode* start) const;

    // The moves "Choose" sends: the destination book and the path bar's
    // names with the moved item's name last.
    virtual MoveOutcome moveItemModeBook(std::string book, std::vector<std::string> path);
    virtual MoveOutcome moveItemModeSearch(std::string book, std::vector<std::string> path);

    // Empties the explorer: rows, trees, path bar names, the moved
    // category's collected nodes; drops its toolbar, table and path bar.
    // Safe to run more than once.
    void releaseBuf();

    // The delayed click of a selected row.
    void didDeselectedRow();
    void tableViewRowClicked();

    // Table.
    int numberOfRowsInSection(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override;
    static double RowHeightForName(const std::string& name);

    // The answer to the replace question.
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

    // Read by tests and the controller.
    const std::vector<ItemTree>& rows() const { return mArrItem; }
    int level() const { return m_nLevel; }
    int selectedRow() const { return m_nSelectedRow; }
    int levelNode() const { return m_nLevelNode; }
    bool released() const { return m_bReleased; }
    CTreeDataFormula* bookTree() const { return pNodeList.get(); }
    CTreeDataFormula* treeDataNew() const { return m_pTreeDataNew.get(); }
    CTreeDataFormula* treeDataOld() const { return m_pTreeDataOld.get(); }
    ui::TableView* table() const { return _tableViewManager.get(); }
    ui::Toolbar* toolbar() const { return _toolbar.get(); }
    StatusbarView* pathBar() const { return _pStatusBar.get(); }
    ui::BarButtonItem* backItem() const { return backItem_.get(); }
    ui::BarButtonItem* chooseItem() const { return chooseItem_.get(); }
    // The alert the explorer shows now, if any.
    ui::AlertView* currentAlert() const { return alert_.get(); }

protected:
    // Shows a "Warning!" alert with the given buttons and tag.
    void showAlert(const std::string& message, const std::string& cancel, std::vector<std::string> others, int tag);
    // The "Back" and completed-move ending: release, then tell the presenter.
    void closeExplorer();

    std::vector<ItemTree> mArrItem;
    std::unique_ptr<CTreeDataFormula> pNodeList;
    int m_nSelectedRow = -1;
    int m_nLevel = 0;
    std::unique_ptr<CTreeDataFormula> m_pTreeDataNew;
    std::unique_ptr<CTreeDataFormula> m_pTreeDataOld;
    int m_nLevelNode = 0;

private:
    // Both moves: the checks, the replace question, then one commit.
    MoveOutcome moveItem(const std::string& book, const std::vector<std::string>& path, bool fromSearch);
    void initView(const ui::Rect& frame);
    void openBookRow(const ItemTree& row);
    void showChildren(const CTreeNode* node);
    const ItemTree* rowAt(int index) const;
    CTreeNode* categoryOfRow(const ItemTree& row) const;
    void freeMoveTrees();

    std::shared_ptr<ui::Toolbar> _toolbar;
    std::shared_ptr<ui::BarButtonItem> backItem_, chooseItem_;
    std::shared_ptr<ui::TableView> _tableViewManager;
    std::weak_ptr<ui::TableView> table_;
    std::shared_ptr<StatusbarView> _pStatusBar;
    std::shared_ptr<ui::AlertView> alert_;
    foundation::ObserverToken selectionObserver_;
    bool m_bReleased = false;
};
