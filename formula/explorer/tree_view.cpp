/*
 * Lets the user walk through the books and their categories and choose where the selected item is
 * to go. A tapped row is remembered in didSelectRowAtIndexPath, taken up by didDeselectedRow on
 * the selection notification and handled a moment later in tableViewRowClicked, which has loadItem
 * refill mArrItem and reload the table. pNodeList holds the open book without its formulas,
 * m_pSecondNode the category on show, and m_nLevel the depth, 0 being the list of books. "Choose"
 * hands the path in the module state to one of two move methods, and releaseBuf takes everything
 * down.
 */
#include "explorer/tree_view.h"

#include <algorithm>

#include "shell/language_manager.h"
#include "explorer/item_content_view.h"
#include "explorer/path_bar.h"
#include "foundation/run_loop.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "tree/formula_tree.h"
#include "ui/bar_button_item.h"
#include "ui/table_view_cell.h"
#include "ui/toolbar.h"

namespace {

constexpr const char* kClickName = "tableViewRowClicked";

ItemTree rowFromRecord(const _fornode& record) {
    ItemTree row;
    // The kind is fixed because openBookRow has already taken everything but categories out of the
    // tree. Name, type and trace stay as stored, since categoryOfRow compares them with the nodes.
    row.m_nItemKind = kItemTreeCategory;
    row.m_uiItemType = record.m_uiNodeType;
    row.m_szItemName = record.m_szNodeName;
    row.m_szItemTrace = record.m_szTrace;
    return row;
}

ItemTree upRow() {
    ItemTree row;
    row.m_nItemKind = kItemTreeUp;
    row.m_szItemName = "..";
    return row;
}

}  // namespace

TreeView::TreeView(const ui::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::whiteColor());
    m_nLevel = 0;
    // The first load runs before any subview exists and relies on the null checks in loadItem. The
    // rows are then ready when the table gets its data source, and the path bar clears the shared
    // book in its own constructor.
    loadItem(0);
    initView(frame);
}

TreeView::~TreeView() {
    // A click still waiting in the run loop holds this pointer and must not fire after
    // destruction.
    foundation::RunLoop::main().cancelPerforms(this);
    releaseBuf();
    // The table outlives the release as a subview; it must not call back.
    if (auto table = table_.lock()) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

void TreeView::initView(const ui::Rect& frame) {
    _toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, kToolbarWidth, kToolbarHeight));
    backItem_ = std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kBack", "Formula", "Back"),
                                                 ui::BarButtonItemStyle::Bordered,
                                                    [this](ui::BarButtonItem&) { onBack(); });
    backItem_->setLeadsBack(true);
    chooseItem_ = std::make_shared<ui::BarButtonItem>(LanguageManager::shared().getText("kChoose", "Formula", "Choose"),
                                                   ui::BarButtonItemStyle::Bordered,
                                                      [this](ui::BarButtonItem&) { onDone(); });
    _toolbar->setItems({backItem_, ui::BarButtonItem::flexibleSpace(), chooseItem_},
                       false);
    _toolbar->setFrame(ui::Rect(0, 0, frame.size.width, kToolbarHeight));
    _toolbar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
    addSubview(_toolbar);

    const double width = frame.size.width, height = frame.size.height;
    _tableViewManager = std::make_shared<ui::TableView>(
        ui::Rect(0, kToolbarHeight, width, height - kToolbarHeight - StatusbarView::kHeight),
        ui::TableViewStyle::Plain);
    table_ = _tableViewManager;
    _tableViewManager->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    _tableViewManager->setDataSource(this);
    _tableViewManager->setDelegate(this);
    _tableViewManager->setRowHeight(kRowHeight);
    selectionObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        this, ui::UITableViewSelectionDidChangeNotification, [this](const foundation::Notification&) { didDeselectedRow(); },
        _tableViewManager.get());
    addSubview(_tableViewManager);

    _pStatusBar = std::make_shared<StatusbarView>(
        ui::Rect(0, height - StatusbarView::kHeight, width, StatusbarView::kHeight));
    _pStatusBar->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleTopMargin);
    addSubview(_pStatusBar);
}

void TreeView::layoutSubviews() {
    // Turned, the toolbar, the list and the path bar take the new width, and
    // the path bar stays along the bottom edge.
    const double width = bounds().size.width, height = bounds().size.height;
    if (_toolbar) _toolbar->setFrame(ui::Rect(0, 0, width, kToolbarHeight));
    // In a view lower than the toolbar and the path bar together, the list gets height 0, not a
    // negative one.
    if (_tableViewManager)
        _tableViewManager->setFrame(
            ui::Rect(0, kToolbarHeight, width, std::max(0.0, height - kToolbarHeight - StatusbarView::kHeight)));
    if (_pStatusBar) _pStatusBar->setFrame(ui::Rect(0, height - StatusbarView::kHeight, width, StatusbarView::kHeight));
}

const ItemTree* TreeView::rowAt(int index) const {
    // m_nSelectedRow is -1 once a click has been handled, which gives null here. A pointer to a
    // valid row lasts until mArrItem is refilled.
    if (index < 0 || static_cast<std::size_t>(index) >= mArrItem.size()) return nullptr;
    return &mArrItem[static_cast<std::size_t>(index)];
}

void TreeView::showChildren(const CTreeNode* node) {
    std::vector<_fornode> children;
    GetChildList(children, node);
    mArrItem.clear();
    mArrItem.push_back(upRow());
    // The book's own categories show their names in the interface language.
    const bool topLevel = node == pNodeList->m_pRoot;
    for (const _fornode& record : children) {
        ItemTree row = rowFromRecord(record);
        if (topLevel) row.m_szShownName = ShownCategoryName(pNodeList->m_strBookName, row.m_szItemName);
        mArrItem.push_back(std::move(row));
    }
    ClearNodeList(children);
    if (_tableViewManager) _tableViewManager->reloadData();
}

CTreeNode* TreeView::categoryOfRow(const ItemTree& row) const {
    // The rows are the shown node's children: the one of the row's exact
    // name comes first, since names that differ only in case (A and a) may
    // share a level and a trace search ignores case.
    const CTreeNode* shown = pNodeList->m_pSecondNode ? pNodeList->m_pSecondNode : pNodeList->m_pRoot;
    for (CTreeNode* child = shown->m_pChild; child; child = child->m_pNext)
        if (child->m_strNodeName == row.m_szItemName && child->m_uiNodeType == row.m_uiItemType &&
            child->m_strTrace == row.m_szItemTrace)
            return child;
    return CTreeDataFormula::FindNodeByNameAndTrace(pNodeList->m_pRoot, row.m_szItemName, row.m_szItemTrace,
                                                    row.m_uiItemType);
}

// The argument names a step, not a depth: 0 lists the books, 1 shows the top of a book just
// opened, 2 enters the selected category and 3 shows the level above. Steps 1 and 2 raise
// m_nLevel, while for 3 the caller has already lowered it. A step that finds no tree, row or node
// returns with the rows and the path unchanged.
void TreeView::loadItem(int level) {
    switch (level) {
    case 0:
        m_nLevel = 0;
        mArrItem.clear();
        if (pNodeList) pNodeList->m_pSecondNode = nullptr;
        // Back at the books no book is chosen: "Choose" asks for one.
        if (_pStatusBar) _pStatusBar->setBook("");
        for (const char* book : kBuiltInBookList) {
            ItemTree row;
            row.m_nItemKind = kItemTreeBook;
            row.m_szItemName = book;
            row.m_szShownName = ShownBookName(book);
            mArrItem.push_back(row);
        }
        if (_tableViewManager) _tableViewManager->reloadData();
        break;
    case 1:
        if (!pNodeList) return;
        ++m_nLevel;
        showChildren(pNodeList->m_pRoot);
        break;
    case 2: {
        const ItemTree* row = rowAt(m_nSelectedRow);
        if (!row || !pNodeList) return;
        CTreeNode* node = categoryOfRow(*row);
        if (!node) return;
        if (_pStatusBar) {
            _pStatusBar->resetPath();
            // The path is built before showChildren, because getLabelNode reads the clicked row
            // from mArrItem and showChildren replaces the rows.
            getLabelNode(node);
            _pStatusBar->setNeedsDisplay();
        }
        ++m_nLevel;
        pNodeList->m_pSecondNode = node;
        showChildren(node);
        break;
    }
    case 3: {
        if (!pNodeList) return;
        CTreeNode* current = pNodeList->m_pSecondNode;
        // A node without a parent stays current, so going up cannot leave the tree.
        if (current && current->m_pParent) current = current->m_pParent;
        if (!current) current = pNodeList->m_pRoot;
        pNodeList->m_pSecondNode = current;
        // The path bar follows the user up, so "Choose" targets the level
        // shown, not the one opened last.
        if (_pStatusBar) {
            _pStatusBar->resetPath();
            for (const CTreeNode* up = current; up; up = up->m_pParent)
                if (up != pNodeList->m_pRoot && !up->m_strNodeName.empty()) _pStatusBar->addText(up->m_strNodeName);
            _pStatusBar->setNeedsDisplay();
        }
        showChildren(current);
        break;
    }
    default:
        break;
    }
}

// Adds the clicked row's name and then those of the node's ancestors, each in front of the last,
// so it relies on a path emptied beforehand: b under a gives {a, b}. Nameless ancestors add
// nothing.
void TreeView::getLabelNode(const CTreeNode* node) {
    const ItemTree* row = rowAt(m_nSelectedRow);
    if (!node || !row || !_pStatusBar) return;
    _pStatusBar->addText(row->m_szItemName);
    for (const CTreeNode* up = node->m_pParent; up; up = up->m_pParent)
        if (!up->m_strNodeName.empty()) _pStatusBar->addText(up->m_strNodeName);
}

int TreeView::numberOfRowsInSection(ui::TableView& table, int section) {
    (void)table, (void)section;
    return static_cast<int>(mArrItem.size());
}

std::shared_ptr<ui::TableViewCell> TreeView::cellForRowAtIndexPath(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    const ItemTree* row = rowAt(indexPath.row);
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    ItemContentView* text = nullptr;
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        auto view = std::make_shared<ItemContentView>(ui::Rect(5, 0, ItemContentView::kWrapWidth, kRowHeight));
        text = view.get();
        cell->contentView()->addSubview(view);
    } else {
        text = dynamic_cast<ItemContentView*>(cell->contentView()->viewWithTag(ItemContentView::kTag));
    }
    if (text && row) text->setContent(row->shownName());
    // Worked out for each cell, since a reused one may still carry the arrow of another row.
    const bool opens = row && row->m_nItemKind != kItemTreeUp && row->m_nItemKind != kItemTreeFormula;
    cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                 : ui::TableViewCellAccessoryType::None);
    return cell;
}

double TreeView::RowHeightForName(const std::string& name) {
    return ItemContentView::RowHeight(ItemContentView::getSize(name).height);
}

std::optional<double> TreeView::heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    (void)table;
    const ItemTree* row = rowAt(indexPath.row);
    // Measured on the shown name, the text the cell draws: a translated name can need more room
    // than the stored one.
    return row ? RowHeightForName(row->shownName()) : kRowHeight;
}

void TreeView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    m_nSelectedRow = indexPath.row;
    table.deselectRowAtIndexPath(indexPath, true);
}

void TreeView::didDeselectedRow() {
    const ItemTree* row = rowAt(m_nSelectedRow);
    if (!row) return;
    if (row->m_nItemKind == kItemTreeFormula) {
        if (!pNodeList || !_pStatusBar) return;
        CTreeNode* node = CTreeDataFormula::FindNodeByNameAndTrace(pNodeList->m_pRoot, row->m_szItemName,
                                                                   row->m_szItemTrace, row->m_uiItemType);
        if (!node) return;
        _pStatusBar->resetPath();
        getLabelNode(node);
        _pStatusBar->setNeedsDisplay();
        return;
    }
    // Handled later, so the rows are not replaced while the selection notification is still being
    // delivered. Passing this as the target lets the destructor cancel the call.
    foundation::RunLoop::main().performAfterDelay(kClickDelay, [this] { tableViewRowClicked(); }, this, kClickName);
}

void TreeView::tableViewRowClicked() {
    // Releasing the explorer empties the rows, so a click that was already waiting ends here.
    if (mArrItem.empty()) return;
    const ItemTree* selected = rowAt(m_nSelectedRow);
    // A second click of a double tap finds the row already handled.
    if (!selected) return;
    // A copy, because loadItem clears mArrItem and would leave the pointer dangling.
    const ItemTree row = *selected;
    switch (row.m_nItemKind) {
    case kItemTreeUp:
        // Opening a book and then a and b inside it makes m_nLevel 3. Three steps up give 2 and
        // show a, then 1 and the top of the book, then 0 and the list of books.
        --m_nLevel;
        loadItem(m_nLevel != 0 ? 3 : 0);
        break;
    case kItemTreeBook:
        openBookRow(row);
        break;
    case kItemTreeCategory:
        loadItem(2);
        break;
    default:
        break;
    }
    // Reset last, as loadItem(2) still needs the selected row.
    m_nSelectedRow = -1;
}

void TreeView::openBookRow(const ItemTree& row) {
    // The whole book from wherever it lives now (a built-in book never
    // changed is read from the bundle), then pruned to its categories.
    pNodeList = std::make_unique<CTreeDataFormula>();
    ReadBookTree(row.m_szItemName, *pNodeList);
    pNodeList->m_strBookName = row.m_szItemName;
    // A stack of sibling chains takes the place of recursion: the inner loop follows one chain,
    // and each category's first child is pushed as a new chain. For an empty book the one entry is
    // null and the inner loop does nothing.
    std::vector<CTreeNode*> pending{pNodeList->m_pRoot->m_pChild};
    std::vector<CTreeNode*> formulas;
    while (!pending.empty()) {
        CTreeNode* node = pending.back();
        pending.pop_back();
        for (; node; node = node->m_pNext) {
            if (node->m_uiNodeType != kFormulaNodeCategory) {
                // Formulas are gathered and removed after the walk, since removing one here would
                // break the m_pNext chain being followed. Their children are not visited, so
                // nothing below a formula is listed for removal as well.
                formulas.push_back(node);
                continue;
            }
            CTreeDataFormula::FreeNodeData(node);
            if (node->m_pChild) pending.push_back(node->m_pChild);
        }
    }
    for (CTreeNode* node : formulas) pNodeList->RemoveNode(node);
    pNodeList->m_pSecondNode = nullptr;
    if (_pStatusBar) _pStatusBar->setBook(row.m_szItemName);
    loadItem(1);
}

void TreeView::onBack() {
    if (m_bReleased) return;
    formulaModuleState().m_nPendingMove = -1;
    closeExplorer();
}

void TreeView::closeExplorer() {
    // Listeners hear of the close after the rows, trees and path names are gone, so whoever needs
    // them takes them before calling this.
    releaseBuf();
    foundation::NotificationCenter::defaultCenter().post(kExplorerBackToMain, this);
}

void TreeView::freeMoveTrees() {
    // The trees outlive the move attempt they belong to, because clickedButtonAtIndex works on
    // them when the replace question is answered; the next "Choose" or the release frees them.
    m_pTreeDataNew.reset();
    m_pTreeDataOld.reset();
}

void TreeView::onDone() {
    // After a release the path bar is gone: nothing left to choose.
    if (m_bReleased) return;
    FormulaModuleState& state = formulaModuleState();
    state.m_bMovedInBook = 1;
    // A retry after "NO" starts from nothing the last attempt gathered.
    ClearNodeList(state.m_vecBookNodes);
    freeMoveTrees();
    // Copies, because releaseBuf empties the shared names and the path is still needed below,
    // after the move.
    const std::string book = state.PathBarBook;
    std::vector<std::string> path = state.PathBarNodes;
    if (book.empty()) {
        showAlert("Please choose a book first.", "OK", {}, 0);
        return;
    }
    path.emplace_back(state.m_SelectedItemInfo.m_NodeInfo.m_szNodeName);
    if (state.m_bSearchMode == 1 && state.m_vecOpenPath.empty()) {
        const MoveOutcome outcome = moveItemModeSearch(book, path);
        // Another outcome leaves the search result alone; when the replace question is answered
        // with "YES", clickedButtonAtIndex updates it.
        if (outcome != MoveOutcome::Moved) return;
        const int row = state.m_nActionRow;
        if (row < 0 || static_cast<std::size_t>(row) >= state.m_vecSearchResults.size()) return;
        BookSearchResult& result = state.m_vecSearchResults[static_cast<std::size_t>(row)];
        // The last element is the item's own name, so the categories are what comes before it. For
        // {a, b, Circle} the trace becomes /a/b/ and the level 3; at the top of a book the trace
        // is / and the level 1.
        result.m_vecPath.assign(path.begin(), path.end() - 1);
        result.m_strBook = book;
        std::string trace = "/";
        for (const std::string& name : result.m_vecPath) trace += name + "/";
        result.m_NodeInfo.m_nLevelNode = static_cast<std::int32_t>(path.size());
        CopyTextToField(result.m_NodeInfo.m_szTrace, kTraceSize, trace);
    } else {
        moveItemModeBook(book, path);
    }
}

// True needs a node that was found and has no named child. False also stands for no tree, no start
// or no match, so it does not prove that children exist.
bool TreeView::isLeaf(const _fornode& item, const CTreeNode* start) const {
    if (!pNodeList || !start) return false;
    const CTreeNode* node = CTreeDataFormula::FindNodeByNameAndLevel(const_cast<CTreeNode*>(start), item.m_szNodeName,
                                                                     item.m_uiNodeType, item.m_nLevelNode);
    if (!node) return false;
    for (const CTreeNode* child = node->m_pChild; child; child = child->m_pNext)
        if (!child->m_strNodeName.empty()) return false;
    return true;
}

void TreeView::showAlert(const std::string& message, const std::string& cancel, std::vector<std::string> others,
                         int tag) {
    // The explorer's sentences in the user's language.
    static const std::pair<const char*, const char*> kKeys[] = {
        {"Please choose a book first.", "kFormulaChooseBookFirst"},
        {"You cannot move a category into itself or into a category inside it.", "kFormulaMoveIntoItself"},
        {"The books could not be saved. Nothing was changed.", "kFormulaBooksNotSaved"},
        {"This item was not found in its book.", "kFormulaItemNotFound"},
        {"The destination path is too long.", "kFormulaPathTooLong"},
    };
    const LanguageManager& texts = LanguageManager::shared();
    std::string shown = message;
    // The English sentence itself is the key, so a caller's text must match the table letter for
    // letter, the two sentences of the replace answer included. One that is not listed is shown as
    // it came.
    for (const auto& [english, key] : kKeys)
        if (message == english) shown = texts.getText(key, "Formula", english);
    auto answer = [&](const std::string& word) {
        if (word == "OK") return word;
        if (word == "YES") return texts.getText("kYes", "More", "Yes");
        if (word == "NO") return texts.getText("kNo", "More", "No");
        return word;
    };
    for (std::string& other : others) other = answer(other);
    alert_ = std::make_shared<ui::AlertView>(texts.getText("kFormulaWarning", "Formula", "Warning!"), shown, this,
                                             answer(cancel), std::move(others));
    // Set before the alert appears, since clickedButtonAtIndex tells the cases apart by tag and
    // ignores one outside the replace range.
    alert_->setTag(tag);
    alert_->show();
}

// Runs on closing and again from the destructor, so each step has to work when its object is
// already gone.
void TreeView::releaseBuf() {
    FormulaModuleState& state = formulaModuleState();
    foundation::NotificationCenter::defaultCenter().removeObserver(this);
    selectionObserver_.reset();
    mArrItem.clear();
    if (_tableViewManager) {
        _tableViewManager->reloadData();
        _tableViewManager.reset();
    }
    _toolbar.reset();
    pNodeList.reset();
    if (_pStatusBar) {
        _pStatusBar->releaseBuf();
        _pStatusBar.reset();
    } else {
        state.PathBarNodes.clear();
    }
    // The selected item's formula data is cleared too, so a move must be finished with it before
    // the explorer closes.
    ClearFormulaDes(state.m_SelectedItemInfo.m_NodeInfo.pFormulasDes);
    ClearFormulaDetail(state.m_SelectedItemInfo.m_NodeInfo.pFormulasDet);
    freeMoveTrees();
    ClearNodeList(state.m_vecBookNodes);
    m_bReleased = true;
}
