#include "screens/formula_view_controller.h"

#include <algorithm>
#include <cmath>

#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/formula_content_view.h"
#include "screens/formula_controller.h"
#include "screens/formula_row_parts.h"
#include "ui/bar_button_item.h"
#include "ui/navigation_bar.h"
#include "ui/screen.h"
#include "ui/table_view_cell.h"

namespace {

FormulaEngine* navigator() { return formulaModuleState().m_pFormulaEngine.get(); }

// The module's bottom bar and the status strip above the page.
constexpr double kPageInset = 68;

}  // namespace

FormulaViewController::~FormulaViewController() {
    if (tableView_) {
        tableView_->setDataSource(nullptr);
        tableView_->setDelegate(nullptr);
    }
    if (searchBar_) searchBar_->setDelegate(nullptr);
}

double FormulaViewController::rowHeightForName(const std::string& name) {
    const double textHeight = FormulaContentView::getSize(name).height;
    return std::max(FormulaContentView::kMinimumRowHeight, textHeight + FormulaContentView::kRowPadding);
}

void FormulaViewController::loadView() {
    const double height = ui::Screen::main().bounds().size.height - kPageInset;
    auto root = std::make_shared<ui::View>(ui::Rect(0, 0, 320, height));
    root->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));

    strip_ = std::make_shared<ui::NavigationBar>(ui::Rect(0, 0, 320, kStripHeight));
    strip_->setBarStyle(ui::BarStyle::Black);
    stripItem_ = std::make_shared<ui::NavigationItem>();
    upItem_ = std::make_shared<ui::BarButtonItem>("Up", ui::BarButtonItemStyle::Bordered,
                                                  [this](ui::BarButtonItem&) { goUp(); });
    stripItem_->setLeftBarButtonItem(upItem_);
    strip_->pushNavigationItem(stripItem_, false);
    root->addSubview(strip_);

    searchBar_ = std::make_shared<ui::SearchBar>(ui::Rect(0, kStripHeight, 320, ui::SearchBar::kHeight));
    searchBar_->setBarStyle(ui::BarStyle::Black);
    searchBar_->setPlaceholder("Search");
    searchBar_->setDelegate(this);
    root->addSubview(searchBar_);

    const double top = kStripHeight + ui::SearchBar::kHeight;
    tableView_ = std::make_shared<ui::TableView>(ui::Rect(0, top, 320, height - top));
    tableView_->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color(0.9, 0.9, 0.9, 1));
    tableView_->setDataSource(this);
    tableView_->setDelegate(this);
    root->addSubview(tableView_);
    setView(root);
    refreshStrip();
}

void FormulaViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    reload();
}

void FormulaViewController::reload() {
    refreshStrip();
    if (tableView_) tableView_->reloadData();
}

std::string FormulaViewController::stripTitle() const {
    FormulaEngine* engine = navigator();
    if (!engine || engine->trace().size() < 2) return "Formulas";
    return engine->curNode().formulaName().value_or("");
}

void FormulaViewController::refreshStrip() {
    if (!stripItem_) return;
    stripItem_->setTitle(stripTitle());
    FormulaEngine* engine = navigator();
    upItem_->setEnabled(engine && engine->trace().size() > 1);
}

foundation::Array FormulaViewController::rows() const {
    if (isSearching()) return hits_;
    FormulaEngine* engine = navigator();
    if (!engine) return foundation::Array();
    return engine->curNode().formulaChildArray().value_or(foundation::Array());
}

std::optional<QMFormulaDictionary> FormulaViewController::itemAtRow(int row) const {
    const foundation::Value& value = rows().at(row);
    if (isSearching()) {
        const foundation::Dictionary* hit = value.asDictionary();
        if (!hit) return std::nullopt;
        return FormulaItemFromValue(hit->get("Formula"));
    }
    return FormulaItemFromValue(value);
}

void FormulaViewController::searchText(const std::string& text) {
    searchText_ = text;
    FormulaEngine* engine = navigator();
    hits_ = engine && !text.empty() ? engine->searchText(text) : foundation::Array();
    if (searchBar_ && searchBar_->text() != text) searchBar_->setText(text);
    reload();
}

void FormulaViewController::goUp() {
    FormulaEngine* engine = navigator();
    if (!engine || !engine->goBack()) return;
    if (isSearching())
        searchText(searchText_);
    else
        reload();
}

int FormulaViewController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(rows().size()); }

std::optional<double> FormulaViewController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto item = itemAtRow(indexPath.row);
    return rowHeightForName(item ? item->formulaName().value_or("") : std::string());
}

std::shared_ptr<ui::TableViewCell> FormulaViewController::cellForRowAtIndexPath(ui::TableView& table,
                                                                                const ui::IndexPath& indexPath) {
    auto cell = table.dequeueReusableCellWithIdentifier("any-cell");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "any-cell");
    ui::View* content = cell->contentView();
    const auto item = itemAtRow(indexPath.row);
    const std::string name = item ? item->formulaName().value_or("") : std::string();
    const double height = rowHeightForName(name);

    AddFormulaRowSeparator(*content, ui::Rect(1, height - 1, 318, 2));
    auto* text = dynamic_cast<FormulaContentView*>(content->viewWithTag(FormulaContentView::kTag));
    if (!text) {
        auto made = std::make_shared<FormulaContentView>(ui::Rect(kNameLeft, 0, FormulaContentView::kFormulaWrapWidth, 40));
        made->setTag(FormulaContentView::kTag);
        content->addSubview(made);
        text = made.get();
    }
    if (isSearching())
        text->setContent(name, searchText_);
    else
        text->setContent(name);
    // The text sits in the middle of the row.
    ui::Rect frame = text->frame();
    frame.origin.y = std::floor((height - frame.size.height) / 2);
    text->setFrame(frame);

    SetFormulaTypeIcon(*cell, item ? item->formulaType() : std::nullopt, height, 0);
    return cell;
}

void FormulaViewController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) {
    table.deselectRowAtIndexPath(indexPath, true);
    openItem(indexPath.row);
}

void FormulaViewController::openItem(int row) {
    FormulaEngine* engine = navigator();
    if (!engine) return;
    std::optional<QMFormulaDictionary> item;
    if (isSearching()) {
        const foundation::Dictionary* hit = rows().at(row).asDictionary();
        auto found = hit ? FormulaItemFromValue(hit->get("Formula")) : std::nullopt;
        if (!found) return;
        std::optional<foundation::Array> trace;
        if (const foundation::Array* t = hit->get("Trace").asArray()) trace = *t;
        item = engine->browseItem(*found, trace);
    } else {
        item = engine->browseItemAtIndex(static_cast<std::uint32_t>(row));
    }
    if (!item) return;
    takeBookFromTrace();
    if (item->formulaType() == std::string(kFormulaTypeList)) {
        // A category opens in the list; a search ends there.
        searchText_.clear();
        hits_ = foundation::Array();
        if (searchBar_) searchBar_->setText("");
        reload();
        return;
    }
    if (ZRFormulaController* controller = ActiveFormulaController()) {
        controller->setCurNode(item);
        controller->displayCaculated();
    }
}

void FormulaViewController::takeBookFromTrace() {
    FormulaEngine* engine = navigator();
    if (!engine || engine->trace().size() < 2) return;
    if (auto book = FormulaItemFromValue(engine->trace().at(1)))
        formulaModuleState().m_strCurrentBook = book->formulaName().value_or("");
}

void FormulaViewController::textDidChange(ui::SearchBar&, const std::string& text) { searchText(text); }

void FormulaViewController::searchButtonClicked(ui::SearchBar& bar) { bar.resignFirstResponder(); }

void FormulaViewController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    searchText("");
}
