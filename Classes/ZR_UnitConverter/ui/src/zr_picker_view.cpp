/*
 * Draws a multi-column picker as a row of table views side by side, one per component.
 * reloadAllComponents asks the data source for the column count and the delegate for sizes, then
 * builds, lays out or drops tables to match. Each table calls back here for rows and cells, and
 * its address in tables_ tells which column is asking. The selection is not stored: it is
 * whichever row lies under the centre line, so taps and finished scrolls bring a row there and
 * report it to the delegate.
 */
#include "unitconverter/zr_picker_view.h"

ZRPickerView::ZRPickerView(const ui::Rect& frame) : ui::View(frame) { reloadAllComponents(); }

ZRPickerView::~ZRPickerView() {
    // The tables are shared and hold this view as data source and delegate, so one that outlives
    // the picker must not call back into it.
    for (auto& table : tables_) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
}

// Gives nullptr for an index outside the current columns, including the -1 that componentOf
// returns for an unknown table.
ui::TableView* ZRPickerView::tableForComponent(int component) const {
    return component >= 0 && component < static_cast<int>(tables_.size()) ? tables_[static_cast<std::size_t>(component)].get()
                                                                          : nullptr;
}

double ZRPickerView::rowHeight(int component) const {
    ui::TableView* table = tableForComponent(component);
    return table ? table->rowHeight() : bounds().height() / 5;
}

void ZRPickerView::reloadAllComponents() {
    const int n = dataSource_ ? dataSource_->numberOfComponentsInZRPickerView(*this) : 0;
    numberOfComponents_ = n;
    const double w = bounds().width(), h = bounds().height();
    double x = 0;
    for (int a = 0; a < n; ++a) {
        // Existing tables are reused. Indexes rise by one, so at most one table is missing per
        // pass.
        if (static_cast<int>(tables_.size()) < a + 1) {
            auto table = std::make_shared<ui::TableView>(ui::Rect(), ui::TableViewStyle::Plain);
            table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
            table->setBackgroundColor(ui::Color::clear());
            table->setShowsVerticalScrollIndicator(false);
            table->setDelegate(this);
            table->setDataSource(this);
            addSubview(table);
            tables_.push_back(table);
        }
        ui::TableView& table = *tables_[static_cast<std::size_t>(a)];
        // The fallback is an equal share of the full width, not of what is left. With width 300
        // and three columns, a delegate width of 60 for the first leaves the others at 100,
        // starting at x 60 and 160.
        const double width = delegate_ ? delegate_->widthForComponent(*this, a).value_or(w / n) : w / n;
        table.setFrame(ui::Rect(x, 0, width, h));
        x += width;
        const double row = delegate_ ? delegate_->rowHeightForComponent(*this, a).value_or(h / 5) : h / 5;
        table.setRowHeight(row);
        // Room above the first row and below the last, so each can reach
        // the centre line.
        const double spacer = (h - row) / 2;
        // With height 200 and rows of 40 the spacer is 80. Row 2 then spans 160 to 200 in the
        // content, and a scroll offset of 80 puts its middle at 100, the centre line.
        auto top = std::make_shared<ui::View>(ui::Rect(0, 0, width, spacer));
        auto bottom = std::make_shared<ui::View>(ui::Rect(0, 0, width, spacer));
        top->setBackgroundColor(ui::Color::clear());
        bottom->setBackgroundColor(ui::Color::clear());
        table.setTableHeaderView(top);
        table.setTableFooterView(bottom);
        table.reloadData();
    }
    // Surplus columns go from the end, which keeps the remaining indexes valid. Each is unhooked
    // first, as in the destructor.
    while (static_cast<int>(tables_.size()) > n) {
        auto& last = tables_.back();
        last->setDelegate(nullptr);
        last->setDataSource(nullptr);
        last->removeFromSuperview();
        tables_.pop_back();
    }
}

void ZRPickerView::reloadComponent(int component) {
    if (ui::TableView* table = tableForComponent(component)) table->reloadData();
}

int ZRPickerView::numberOfRowsInComponent(int component) {
    return dataSource_ ? dataSource_->numberOfRowsInComponent(*this, component) : 0;
}

int ZRPickerView::componentOf(const ui::ScrollView& table) const {
    for (std::size_t i = 0; i < tables_.size(); ++i)
        if (tables_[i].get() == &table) return static_cast<int>(i);
    return -1;
}

// Ignores a missing column or a row out of range. The delegate is not told from here.
void ZRPickerView::selectRow(int row, int component, bool animated) {
    ui::TableView* table = tableForComponent(component);
    if (!table || row < 0 || row >= numberOfRowsInComponent(component)) return;
    table->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, animated);
}

// Reads the row from the scroll position: height 200, offset 80, spacer 80 and rows of 40 give
// point 180, which is 100 into the rows, so row 2. Returns -1 for a missing column and 0 when no
// row lies under the centre, as in an empty column.
int ZRPickerView::selectedRowInComponent(int component) {
    ui::TableView* table = tableForComponent(component);
    if (!table) return -1;
    const ui::Point centre(table->bounds().width() / 2, table->contentOffset().y + table->bounds().height() / 2);
    auto path = table->indexPathForRowAtPoint(centre);
    return path ? path->row : 0;
}

int ZRPickerView::numberOfRowsInSection(ui::TableView& table, int section) {
    (void)section;
    return numberOfRowsInComponent(componentOf(table));
}

std::shared_ptr<ui::TableViewCell> ZRPickerView::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    auto cell = table.dequeueReusableCellWithIdentifier("1");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "1");
        cell->setBackgroundColor(ui::Color::clear());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
        cell->textLabel()->setFont(ui::Font::system(15));
        cell->textLabel()->setShadowColor(ui::Color::whiteColor());
        cell->textLabel()->setShadowOffset(ui::Size(0, 1));
        cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
        cell->textLabel()->setMinimumFontSize(9);
    }
    // Set on every call, since a recycled cell still carries its previous row's text.
    std::string title;
    if (delegate_) title = delegate_->titleForRow(*this, path.row, componentOf(table)).value_or("");
    cell->textLabel()->setText(title);
    return cell;
}

void ZRPickerView::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
    table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Middle, true);
    // Reports the tapped row from the path, because the animated scroll may not have brought it to
    // the centre yet.
    if (delegate_) delegate_->didSelectRow(*this, path.row, componentOf(table));
    table.deselectRowAtIndexPath(path, true);
}

void ZRPickerView::snap(ui::TableView& table) {
    const int component = componentOf(table);
    const int row = selectedRowInComponent(component);
    // An empty column yields row 0, which this check keeps from being scrolled to.
    if (row < numberOfRowsInComponent(component))
        table.scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, true);
    if (delegate_) delegate_->didSelectRow(*this, row, component);
}

void ZRPickerView::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    // The list is still moving, so the snap waits for scrollViewDidEndDecelerating. A drag that
    // stops dead is snapped here instead.
    if (willDecelerate) return;
    if (auto* table = dynamic_cast<ui::TableView*>(&scrollView)) snap(*table);
}

void ZRPickerView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    if (auto* table = dynamic_cast<ui::TableView*>(&scrollView)) snap(*table);
}
