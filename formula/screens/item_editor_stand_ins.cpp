/*
 * Shows one library item on a table-based page, a category by its name in a text field and a
 * formula by its name, its rendered expression and its parameters. A page is built first and then
 * handed its record, which it copies into its own storage before reloading the table; the table
 * callbacks read that copy, not the caller's record. The copy is released when the next record
 * arrives or the page is destroyed. The two functions at the end choose the page for an existing
 * item, or open the formula page on a nearly blank record for a new one.
 */
#include "screens/item_editor_stand_ins.h"

#include "keyboard/latex/latex_views.h"
#include "library/string_helpers.h"
#include "store/byte_cursor.h"
#include "store/formula_records.h"
#include "shell_ui/window_pages.h"
#include "ui/label.h"
#include "ui/table_view_cell.h"
#include "ui/text_field.h"

namespace {

// Leaves the 60-high expression view a margin of 5 above and below: 70 - 10 = 60, placed at y = 5.
constexpr double kFormulaRowHeight = 70;
// Finds the expression view again inside a recycled cell.
constexpr int kTexTag = 4711;

// The editor's own copy: both halves duplicated, so the list's refreshes can
// free theirs.
void keepCopy(FORMULA_NODE_INFO& mine, const FORMULA_NODE_INFO& info) {
    // The old halves go first, because the reset below overwrites the only pointers to them. For
    // the same reason `info` must not be `mine` itself: its halves would be gone before they were
    // copied.
    DeleteFormulaDes(&mine.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&mine.m_NodeInfo.pFormulasDet);
    mine = FORMULA_NODE_INFO{};
    CopyNodeRecord(&mine.m_NodeInfo, info.m_NodeInfo);
    // The book name lies outside m_NodeInfo, so the node copy above does not carry it.
    std::copy(std::begin(info.m_szBook), std::end(info.m_szBook), std::begin(mine.m_szBook));
}

void freeCopy(FORMULA_NODE_INFO& mine) {
    DeleteFormulaDes(&mine.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&mine.m_NodeInfo.pFormulasDet);
}

// A recycled cell keeps the style it was made with, so one identifier must always go with one
// style.
std::shared_ptr<ui::TableViewCell> reusedCell(ui::TableView& table, const char* identifier, ui::TableViewCellStyle style) {
    auto cell = table.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = std::make_shared<ui::TableViewCell>(style, identifier);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

}  // namespace

// ---------------------------------------------------------------- category

EditDirFormulaViewController::EditDirFormulaViewController() {
    // The table and the field are made here rather than in loadView, because setFormInfoWithNode
    // uses both and may run before the view is loaded.
    setTitle("Edit Category");
    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 416), ui::TableViewStyle::Grouped);
    table_->setDataSource(this);
    nameField_ = std::make_shared<ui::TextField>(ui::Rect(20, 12, 260, 24));
    nameField_->setPlaceholder("Category name");
    nameField_->setFont(ui::Font::system(17));
}

EditDirFormulaViewController::~EditDirFormulaViewController() {
    // The table is shared and holds a plain pointer to this page, so the link is cut in case the
    // table outlives it.
    table_->setDataSource(nullptr);
    freeCopy(editing_);
}

void EditDirFormulaViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    table_->setFrame(root->bounds());
    table_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    root->addSubview(table_);
    // The handler is looked up when the button is pressed, so it may be set after the view has
    // loaded; with none set, the press does nothing.
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([this] {
        if (closeHandler_) closeHandler_();
    }));
    setView(root);
}

void EditDirFormulaViewController::setFormInfoWithNode(const FORMULA_NODE_INFO& info) {
    keepCopy(editing_, info);
    nameField_->setText(std::string(FieldText(editing_.m_NodeInfo.m_szNodeName, kNodeNameSize)));
    table_->reloadData();
}

int EditDirFormulaViewController::numberOfRowsInSection(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> EditDirFormulaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                       const ui::IndexPath&) {
    auto cell = reusedCell(table, "name-cell", ui::TableViewCellStyle::Default);
    // There is a single name field, which moves into whichever cell is served; it is added only
    // when it is not there already.
    if (nameField_->superview() != cell->contentView()) cell->contentView()->addSubview(nameField_);
    return cell;
}

// ---------------------------------------------------------------- formula

EditFormulaViewController::EditFormulaViewController() {
    setTitle("Edit Formula");
    table_ = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 416), ui::TableViewStyle::Grouped);
    table_->setDataSource(this);
    table_->setDelegate(this);
}

EditFormulaViewController::~EditFormulaViewController() {
    table_->setDataSource(nullptr);
    table_->setDelegate(nullptr);
    freeCopy(editing_);
}

void EditFormulaViewController::loadView() {
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 416));
    table_->setFrame(root->bounds());
    table_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    root->addSubview(table_);
    navigationItem().setLeftBarButtonItem(MakeBackBarButtonItem([this] {
        if (closeHandler_) closeHandler_();
    }));
    setView(root);
}

void EditFormulaViewController::setFormInfoWithNode(const FORMULA_NODE_INFO& info) {
    keepCopy(editing_, info);
    table_->reloadData();
}

int EditFormulaViewController::numberOfSectionsInTableView(ui::TableView&) { return 3; }

// The name and the expression take one row each. Parameter rows are capped at
// kMaxFormulaParameters, and a record without a detail gives none, which is what lets
// cellForRowAtIndexPath use the detail without a null check.
int EditFormulaViewController::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 2) return 1;
    const _tag_formula_detail* det = editing_.m_NodeInfo.pFormulasDet;
    return det ? static_cast<int>(std::min(det->m_nParamCount, kMaxFormulaParameters)) : 0;
}

std::optional<std::string> EditFormulaViewController::titleForHeaderInSection(ui::TableView&, int section) {
    static const char* const kTitles[] = {"Name", "Formula", "Parameters"};
    return section >= 0 && section < 3 ? std::optional<std::string>(kTitles[section]) : std::nullopt;
}

std::optional<double> EditFormulaViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
    if (path.section == 1) return kFormulaRowHeight;
    return std::nullopt;
}

std::shared_ptr<ui::TableViewCell> EditFormulaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& path) {
    const _fornode& node = editing_.m_NodeInfo;
    if (path.section == 0) {
        auto cell = reusedCell(table, "text-cell", ui::TableViewCellStyle::Default);
        cell->textLabel()->setText(std::string(FieldText(node.m_szNodeName, kNodeNameSize)));
        return cell;
    }
    if (path.section == 1) {
        auto cell = reusedCell(table, "tex-cell", ui::TableViewCellStyle::Default);
        // Null for a cell just made, which has no expression view yet; a recycled cell brings its
        // own, so a second one is not stacked on top.
        auto* tex = dynamic_cast<MIMEView*>(cell->contentView()->viewWithTag(kTexTag));
        if (!tex) {
            auto made = std::make_shared<MIMEView>(ui::Rect(10, 5, 280, kFormulaRowHeight - 10));
            made->setTag(kTexTag);
            made->setAlignment(1);
            cell->contentView()->addSubview(made);
            tex = made.get();
        }
        // Set on every pass, since a recycled view still shows its previous expression; a record
        // without a description renders as an empty text.
        tex->renderExpression(node.pFormulasDes ? node.pFormulasDes->m_strMime.c_str() : "", "\\normalsize");
        return cell;
    }
    auto cell = reusedCell(table, "parameter-cell", ui::TableViewCellStyle::Value1);
    // Reached only for section 2, whose row count guarantees a detail and keeps the row within the
    // parameter limit.
    const _tag_formula_parameter& p = node.pFormulasDet->m_arrParameters[path.row];
    cell->textLabel()->setText(p.m_strName + " (" + p.m_strAlias + ")");
    cell->detailTextLabel()->setText(p.m_strUnit);
    return cell;
}

// Any type other than category gets the formula page. The page keeps its own copy, so the caller
// still owns `info` and may free it afterwards.
std::shared_ptr<ui::ViewController> OpenItemEditor(const FORMULA_NODE_INFO& info) {
    if (info.m_NodeInfo.m_uiNodeType == kFormulaNodeCategory) {
        auto editor = std::make_shared<EditDirFormulaViewController>();
        editor->setFormInfoWithNode(info);
        return editor;
    }
    auto editor = std::make_shared<EditFormulaViewController>();
    editor->setFormInfoWithNode(info);
    return editor;
}

std::shared_ptr<ui::ViewController> OpenNewFormulaWizard(const std::string& book) {
    auto wizard = std::make_shared<EditFormulaViewController>();
    wizard->setViewMode(1982);
    wizard->setTitle("New Formula");
    // The description and detail stay null, so this local record has nothing to free, and the page
    // opens with an empty expression and no parameter rows.
    FORMULA_NODE_INFO info{};
    info.m_NodeInfo.m_nLevelNode = 1;
    info.m_NodeInfo.m_uiNodeType = kFormulaNodeCalculable;
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, "/");
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    wizard->setFormInfoWithNode(info);
    return wizard;
}
