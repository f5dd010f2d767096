/*
 * Shows a long list of rows by keeping cells for those that cross the visible bounds, with section
 * titles, selection and an index strip around them. The data source and delegate are asked for
 * counts, titles and heights, these become a TableLayout of positions, and tile() turns that
 * layout and the scroll offset into placed views. Scrolling and resizing lead back to tile(),
 * while reloadData() first drops the placed views. Loading is lazy: a new data source or delegate
 * clears loaded_, and the next layout pass or geometry query loads again. Cells that scroll out go
 * to a pool from which the data source can take them back.
 */
#include "ui/table_view.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/notification_center.h"
#include "table_cell_parts.h"
#include "table_layout.h"
#include "table_section_views.h"
#include "table_swipe_recognizer.h"

namespace ui {

namespace {
// Cells kept for reuse per identifier; more than a screenful is waste.
constexpr size_t kMaxReusableCells = 24;
// Least heights for titled headers in the grouped style. rebuildLayout() takes the larger of these
// and sectionHeaderHeight_, so with a section height of 10 the first section's titled header gets
// 46 and a later one 36.
constexpr double kGroupedFirstTitledHeader = 46;
constexpr double kGroupedTitledHeader = 36;
const Color kPlainSeparator = Color::rgb255(224, 224, 224);
const Color kGroupedSeparator = Color::rgb255(171, 171, 171);

// Missing, NaN and infinite heights give the fallback, while negative ones give 0. With a fallback
// of 44, nullopt becomes 44 but -5 becomes 0.
double sane(std::optional<double> v, double fallback) {
    if (!v || !std::isfinite(*v)) return fallback;
    return std::max(0.0, *v);
}

}  // namespace

TableView::TableView(const Rect& frame, TableViewStyle style) : ScrollView(frame), style_(style) {
    bool grouped = style == TableViewStyle::Grouped;
    sectionHeaderHeight_ = grouped ? kGroupedSectionSpacing : kPlainSectionHeaderHeight;
    sectionFooterHeight_ = grouped ? kGroupedSectionSpacing : kPlainSectionHeaderHeight;
    separatorColor_ = grouped ? kGroupedSeparator : kPlainSeparator;
    setAlwaysBounceVertical(true);
    // Calls View's setter directly, because the table's own setter would mark the colour as the
    // caller's choice through customBackground_.
    if (!grouped) View::setBackgroundColor(Color::whiteColor());
    layout_ = std::make_unique<TableLayout>();
    swipe_ = std::make_shared<SwipeToDeleteRecognizer>(*this);
    addGestureRecognizer(swipe_);
}

TableView::~TableView() {
    // The recogniser is shared and holds a plain reference to this table, so it is detached before
    // the table goes.
    removeGestureRecognizer(swipe_.get());
    // Cells may outlive the table (a data source keeps one): they must not
    // call back into it.
    auto forget = [&](const std::shared_ptr<TableViewCell>& cell) {
        // A cell that another table has since taken over is left alone.
        if (cell && cell->tableView() == this)
            cell->setTableContext(nullptr, style_, TableViewCellGroupPosition::Single, 0, 0, separatorStyle_,
                                  separatorColor_);
    };
    for (auto& [path, cell] : visible_) forget(cell);
    for (auto& [id, pool] : reusable_)
        for (auto& cell : pool) forget(cell);
    for (auto& cell : dying_) forget(cell);
    if (moving_) forget(moving_->cell);
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    // Only marks the data as stale. Until the next load the old cells stay up, and tile() does
    // nothing because loaded_ is false.
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    tableDelegate_ = delegate;
    // The scroll view gets the same object for its own callbacks. Row heights and section views
    // come from the delegate too, so a new one needs a full reload just as a new data source does.
    ScrollView::setDelegate(delegate);
    loaded_ = false;
    setNeedsLayout();
}

// ---------------------------------------------------------------- data

void TableView::ensureLoaded() {
    if (loaded_) return;
    reloadData();
}

// Asks for everything that fixes positions and builds a fresh layout from the answers. It moves no
// cells, so callers follow it with tile(). Every row's height is asked for here, so the cost grows
// with the total number of rows, not with the visible ones.
void TableView::rebuildLayout() {
    sections_.clear();
    // A negative count is taken as 0, since the cast to size_t below would turn it into a huge
    // one.
    int count = dataSource_ ? std::max(0, dataSource_->numberOfSectionsInTableView(*this)) : 0;
    std::vector<TableLayout::Section> sections(static_cast<size_t>(count));
    sections_.resize(static_cast<size_t>(count));
    bool grouped = style_ == TableViewStyle::Grouped;
    double width = bounds().width();
    for (int s = 0; s < count; ++s) {
        SectionInfo& info = sections_[s];
        info.headerTitle = dataSource_->titleForHeaderInSection(*this, s);
        info.footerTitle = dataSource_->titleForFooterInSection(*this, s);
        // An empty title counts as none, so a plain section reserves no default height for it and
        // no title view is made.
        if (info.headerTitle && info.headerTitle->empty()) info.headerTitle.reset();
        if (info.footerTitle && info.footerTitle->empty()) info.footerTitle.reset();
        std::optional<double> header = tableDelegate_ ? tableDelegate_->heightForHeaderInSection(*this, s) : std::nullopt;
        std::optional<double> footer = tableDelegate_ ? tableDelegate_->heightForFooterInSection(*this, s) : std::nullopt;
        // Grouped sections keep their spacing without a title, but an untitled plain section
        // defaults to 0. A delegate that supplies a view for such a section must therefore give a
        // height as well, because tileSupplementary() skips headers without height.
        double headerDefault = grouped ? (info.headerTitle ? std::max(sectionHeaderHeight_, s == 0 ? kGroupedFirstTitledHeader
                                                                                                   : kGroupedTitledHeader)
                                                           : sectionHeaderHeight_)
                                       : (info.headerTitle ? sectionHeaderHeight_ : 0);
        // A grouped footer's height depends on the width its title has, which is one reason a
        // change of width rebuilds the layout.
        double footerDefault =
            grouped ? (info.footerTitle
                           ? std::max(sectionFooterHeight_, SectionTitleView::groupedFooterHeight(*info.footerTitle, width))
                           : sectionFooterHeight_)
                    : (info.footerTitle ? sectionFooterHeight_ : 0);
        TableLayout::Section& section = sections[s];
        // The delegate's answer replaces the default outright, even when it is smaller: a 0 here
        // removes the header, whatever its title.
        section.headerHeight = sane(header, headerDefault);
        section.footerHeight = sane(footer, footerDefault);
        int rows = std::max(0, dataSource_->numberOfRowsInSection(*this, s));
        section.rowHeights.resize(static_cast<size_t>(rows), rowHeight_);
        if (tableDelegate_)
            for (int r = 0; r < rows; ++r)
                section.rowHeights[r] = sane(tableDelegate_->heightForRowAtIndexPath(*this, {s, r}), rowHeight_);
    }
    double headerHeight = tableHeaderView_ ? tableHeaderView_->frame().height() : 0;
    double footerHeight = tableFooterView_ ? tableFooterView_->frame().height() : 0;
    // The new layout is in place before the content size changes, so code that reacts to the new
    // size finds matching positions.
    layout_ = std::make_unique<TableLayout>(headerHeight, std::move(sections), footerHeight);
    setContentSize({width, layout_->contentHeight()});
}

// The strip is made when titles first appear and kept from then on; without titles it is only
// taken off the table.
void TableView::rebuildIndex() {
    indexTitles_ = dataSource_ ? dataSource_->sectionIndexTitlesForTableView(*this) : std::vector<std::string>{};
    if (indexTitles_.empty()) {
        if (indexView_) indexView_->removeFromSuperview();
        return;
    }
    if (!indexView_) indexView_ = std::make_shared<SectionIndexView>();
    indexView_->setTitles(indexTitles_);
    if (indexView_->superview() != this) addSubview(indexView_);
}

// indexView_ may hold a strip that has been taken down, so being a subview is what counts as
// shown. placeCell() relies on this to choose the right margin.
View* TableView::sectionIndexView() const {
    return indexView_ && indexView_->superview() == this ? indexView_.get() : nullptr;
}

// Clears whatever is tied to the old index paths before asking for new data, since the same path
// may mean another row afterwards. The selection goes without a didDeselect call.
void TableView::reloadData() {
    hideDeleteConfirmation(false);
    // A reload ends a move in progress. The moved cell's state and moveLayout_ must go together,
    // because placeCell() uses moveLayout_ whenever it is set.
    if (moving_) {
        moving_->cell->removeFromSuperview();
        moving_.reset();
        moveLayout_.reset();
    }
    selected_.reset();
    touchedCell_ = nullptr;
    for (auto& [path, cell] : visible_) recycle(cell);
    visible_.clear();
    for (auto* views : {&headerViews_, &footerViews_}) {
        for (auto& [s, v] : *views) v->removeFromSuperview();
        views->clear();
    }
    // Set before the data source is asked, so a callback that queries the table does not start a
    // second reload through ensureLoaded(). Such a query sees the previous layout until the new
    // one is in place.
    loaded_ = true;
    rebuildLayout();
    rebuildIndex();
    // Content that shrank under the offset: show its end rather than nothing.
    Point o = contentOffset();
    double maxY = maximumContentOffset().y;
    // With a maximum of 200, an offset of 500 moves to 200. During a drag the offset is left to
    // the finger.
    if (o.y > maxY && !isDragging()) setContentOffset({o.x, maxY}, false);
    tile();
}

// Hands over the cell pooled last, after prepareForReuse(). A null result means the pool has none,
// and the data source then has to make a cell itself.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto it = reusable_.find(identifier);
    if (it == reusable_.end() || it->second.empty()) return nullptr;
    std::shared_ptr<TableViewCell> cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (!cell) return;
    // The cell may show another row next, and a late end of the touch would then select that row.
    if (touchedCell_ == cell.get()) touchedCell_ = nullptr;
    cell->removeFromSuperview();
    // Without an identifier no one could ask for the cell again, so it is not pooled.
    if (cell->reuseIdentifier().empty()) return;
    auto& pool = reusable_[cell->reuseIdentifier()];
    // The search keeps a cell from entering the pool twice, which would let two rows dequeue the
    // same one. Once 24 cells wait under an identifier, further ones are let go.
    if (pool.size() < kMaxReusableCells && std::find(pool.begin(), pool.end(), cell) == pool.end()) pool.push_back(cell);
}

int TableView::numberOfSections() {
    ensureLoaded();
    return layout_->sectionCount();
}

int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    return layout_->rowCount(section);
}

// ---------------------------------------------------------------- settings

void TableView::setRowHeight(double height) {
    // NaN, infinite and negative heights leave the current value as it was. A valid one asks the
    // data source and delegate again but keeps the selection and the cells on screen, which tile()
    // only moves.
    if (!std::isfinite(height) || height < 0) return;
    rowHeight_ = height;
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setSectionHeaderHeight(double height) {
    if (!std::isfinite(height) || height < 0) return;
    sectionHeaderHeight_ = height;
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setSectionFooterHeight(double height) {
    if (!std::isfinite(height) || height < 0) return;
    sectionFooterHeight_ = height;
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    // The view's frame height decides how much room the rows leave for it, and tileSupplementary()
    // sets its width. A later change of that height shifts the rows only when the layout is next
    // rebuilt.
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) {
        rebuildLayout();
        tile();
    }
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    if (loaded_) tile();
}

void TableView::setSeparatorColor(const Color& color) {
    separatorColor_ = color;
    if (loaded_) tile();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        // Touches pass through to the table. Index 0 puts the view beneath the cells, which tile()
        // inserts at index 1 while it is there.
        backgroundView_->setUserInteractionEnabled(false);
        insertSubview(backgroundView_, 0);
    }
    placeFixedViews();
    setNeedsDisplay();
}

void TableView::setBackgroundColor(std::optional<Color> color) {
    // Any call counts, even one with nullopt: from then on the grouped style's own background is
    // not drawn.
    customBackground_ = true;
    View::setBackgroundColor(color);
    setNeedsDisplay();
}

void TableView::draw(gfx::Context& ctx, const Rect& dirty) {
    // The grouped style's pinstripes run top to bottom, so the cached
    // picture stays right however far the rows scroll.
    if (style_ == TableViewStyle::Grouped && !customBackground_ && !backgroundView_) {
        table_parts::drawGroupedBackground(ctx, bounds());
        return;
    }
    View::draw(ctx, dirty);
}

// ---------------------------------------------------------------- geometry

Rect TableView::rectForSection(int section) {
    ensureLoaded();
    double top = layout_->sectionTop(section);
    return Rect(0, top, bounds().width(), layout_->sectionBottom(section) - top);
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    return Rect(0, layout_->sectionTop(section), bounds().width(), layout_->headerHeight(section));
}

Rect TableView::rectForFooterInSection(int section) {
    ensureLoaded();
    return Rect(0, layout_->rowsBottom(section), bounds().width(), layout_->footerHeight(section));
}

Rect TableView::rectForRowAtIndexPath(const IndexPath& p) {
    ensureLoaded();
    if (!layout_->contains(p)) return Rect();
    return Rect(0, layout_->rowTop(p), bounds().width(), layout_->rowHeight(p));
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) {
    ensureLoaded();
    // The right edge is exclusive: in a table 320 wide, x = 319.5 can hit a row and 320 cannot.
    if (point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    return layout_->rowAt(point.y);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    if (!cell) return std::nullopt;
    for (auto& [path, c] : visible_)
        if (c.get() == cell) return path;
    // A cell being moved answers with the row it came from, since the data has not changed yet.
    if (moving_ && moving_->cell.get() == cell) return moving_->source;
    return std::nullopt;
}

std::vector<IndexPath> TableView::indexPathsForRowsInRect(const Rect& rect) {
    ensureLoaded();
    if (rect.isNull() || rect.isEmpty()) return {};
    Rect r = rect.standardized();
    if (r.maxX() <= 0 || r.minX() >= bounds().width()) return {};
    return layout_->rowsBetween(r.minY(), r.maxY());
}

// Gives null for a row without a cell at the moment. Selection code can then skip the update,
// because makeCell() applies the current selection when the row comes in.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& p) {
    auto it = visible_.find(p);
    if (it != visible_.end()) return it->second.get();
    if (moving_ && moving_->source == p) return moving_->cell.get();
    return nullptr;
}

std::vector<TableViewCell*> TableView::visibleCells() {
    std::vector<TableViewCell*> out;
    for (auto& [path, cell] : visible_) out.push_back(cell.get());
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    std::vector<IndexPath> out;
    for (auto& [path, cell] : visible_) out.push_back(path);
    return out;
}

View* TableView::headerViewForSection(int section) {
    auto it = headerViews_.find(section);
    return it == headerViews_.end() ? nullptr : it->second.get();
}

View* TableView::footerViewForSection(int section) {
    auto it = footerViews_.find(section);
    return it == footerViews_.end() ? nullptr : it->second.get();
}

void TableView::scrollToRowAtIndexPath(const IndexPath& p, TableViewScrollPosition position, bool animated) {
    ensureLoaded();
    if (!layout_->contains(p)) return;
    Rect row = rectForRowAtIndexPath(p);
    Rect b = bounds();
    double y = b.y();
    // For a row from 500 to 544 in a view 400 high, Top gives 500, Middle 522 - 200 = 322 and
    // Bottom 144. None moves as little as it can: from offset 0 it also gives 144, and it stays
    // put when the row is in full view.
    switch (position) {
        case TableViewScrollPosition::Top:
            y = row.y();
            break;
        case TableViewScrollPosition::Middle:
            y = row.midY() - b.height() / 2;
            break;
        case TableViewScrollPosition::Bottom:
            y = row.maxY() - b.height();
            break;
        case TableViewScrollPosition::None:
            if (row.y() < b.y())
                y = row.y();
            else if (row.maxY() > b.maxY())
                y = row.maxY() - b.height();
            break;
    }
    // Rows near the ends may not reach the place asked for: Top for a row at 900 stops at 700 if
    // that is the largest offset.
    y = std::clamp(y, 0.0, maximumContentOffset().y);
    setContentOffset({b.x(), std::round(y)}, animated);
}

// ---------------------------------------------------------------- tiling

static TableViewCellGroupPosition groupPositionFor(int row, int count) {
    // A lone row is both first and last, so this test has to come before the one for Top.
    if (count <= 1) return TableViewCellGroupPosition::Single;
    if (row == 0) return TableViewCellGroupPosition::Top;
    if (row == count - 1) return TableViewCellGroupPosition::Bottom;
    return TableViewCellGroupPosition::Middle;
}

// During a move the other rows are placed by moveLayout_ at the position movedPosition() gives.
// They make room on screen while their index paths, and so their keys in visible_, stay the same.
void TableView::placeCell(TableViewCell& cell, const IndexPath& p) {
    const TableLayout& layout = moveLayout_ ? *moveLayout_ : *layout_;
    IndexPath shown = moving_ ? movedPosition(p) : p;
    bool index = sectionIndexView() != nullptr;
    double left = style_ == TableViewStyle::Grouped ? kGroupMargin : 0;
    // The index strip's width replaces the right margin and is not added to it. The cell's frame
    // spans the full width either way; the margins are passed to the cell separately.
    double right = index ? kSectionIndexWidth : (style_ == TableViewStyle::Grouped ? kGroupMargin : 0);
    cell.setTableContext(this, style_, groupPositionFor(shown.row, layout.rowCount(shown.section)), left, right,
                         separatorStyle_, separatorColor_);
    cell.setFrame(Rect(0, layout.rowTop(shown), bounds().width(), layout.rowHeight(shown)));
}

// A reused cell may still carry the highlight, selection or editing state of its last row, so each
// is set here for the new row, without animation.
std::shared_ptr<TableViewCell> TableView::makeCell(const IndexPath& p) {
    std::shared_ptr<TableViewCell> cell = dataSource_ ? dataSource_->cellForRowAtIndexPath(*this, p) : nullptr;
    // A data source that returns nothing gets an empty row, not a hole.
    if (!cell) cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
    if (tableDelegate_)
        if (auto level = tableDelegate_->indentationLevelForRowAtIndexPath(*this, p)) cell->setIndentationLevel(*level);
    cell->setHighlighted(false, false);
    cell->setSelected(selected_ == p, false);
    configureEditing(*cell, p, false);
    return cell;
}

void TableView::configureEditing(TableViewCell& cell, const IndexPath& p, bool animated) {
    // Editing and moving are opt-in: the data source must implement the matching interface and
    // also allow the row. The cast gives null for a null data source, so the tests below also
    // guard the calls through dataSource_.
    auto* editor = dynamic_cast<TableViewEditingDataSource*>(dataSource_);
    auto* mover = dynamic_cast<TableViewMovingDataSource*>(dataSource_);
    bool editable = editor && dataSource_->canEditRowAtIndexPath(*this, p);
    TableViewCellEditingStyle style = TableViewCellEditingStyle::None;
    // Without a delegate an editable row offers Delete. A row that can't be edited keeps None, and
    // the delegate is not asked for a style.
    if (editable)
        style = tableDelegate_ ? tableDelegate_->editingStyleForRowAtIndexPath(*this, p) : TableViewCellEditingStyle::Delete;
    bool indent = tableDelegate_ ? tableDelegate_->shouldIndentWhileEditingRowAtIndexPath(*this, p) : true;
    bool reorder = mover && dataSource_->canMoveRowAtIndexPath(*this, p);
    // A row with the None style is not indented, whatever the delegate says. The parameters are
    // set before setEditing(), so the cell enters editing with the right ones.
    cell.setEditingParameters(style, indent && style != TableViewCellEditingStyle::None, reorder);
    cell.setEditing(editing_, animated);
}

void TableView::tile() {
    // Callbacks made during the pass can change the offset or size, which leads back here. The
    // flag makes such an inner call do nothing, so visible_ is not changed under the loops below.
    if (!loaded_ || tiling_) return;
    tiling_ = true;
    // Holds the table until the pass ends, in case a callback drops the last other reference to
    // it.
    auto keep = weak_from_this().lock();
    Rect b = bounds();
    std::vector<IndexPath> needed = layout_->rowsBetween(b.y(), b.maxY());
    std::set<IndexPath> wanted(needed.begin(), needed.end());
    // moving_ holds this row's cell, so the row is not kept in visible_ and gets no second cell
    // below.
    if (moving_) wanted.erase(moving_->source);
    // Rows that left are recycled first, so makeCell() can dequeue their cells for the rows coming
    // in.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        recycle(it->second);
        it = visible_.erase(it);
    }
    // New cells go in just above the background view, or at the very bottom without one, so they
    // stay under headers, the index strip and the scroll indicators.
    size_t below = backgroundView_ && backgroundView_->superview() == this ? 1 : 0;
    for (const IndexPath& p : needed) {
        if (moving_ && moving_->source == p) continue;
        auto it = visible_.find(p);
        if (it != visible_.end()) {
            // Cells that stay are placed again as well, since margins, separators or positions may
            // have changed. This is why the separator setters need no more than tile().
            placeCell(*it->second, p);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = makeCell(p);
        // The data source may return a cell that still sits in another view.
        if (cell->superview() && cell->superview() != this) cell->removeFromSuperview();
        // Inside a running animation block a new cell could otherwise glide in from the frame of
        // its last row.
        View::performWithoutAnimation([&] { placeCell(*cell, p); });
        visible_[p] = cell;
        insertSubview(cell, below);
        // Comes last, when the cell has its frame and is in the table, so the delegate's changes
        // are not overwritten by this setup.
        if (tableDelegate_) tableDelegate_->willDisplayCell(*this, *cell, p);
    }
    if (moving_) bringSubviewToFront(moving_->cell.get());
    // Headers may be added or brought forward here, so the strip and the indicators are raised
    // after it.
    tileSupplementary();
    placeFixedViews();
    tiling_ = false;
}

std::shared_ptr<View> TableView::makeSectionView(int section, bool header) {
    std::shared_ptr<View> view;
    // The delegate's view wins over a title. With neither, the result is null and the section's
    // space stays empty.
    if (tableDelegate_)
        view = header ? tableDelegate_->viewForHeaderInSection(*this, section)
                      : tableDelegate_->viewForFooterInSection(*this, section);
    if (view) return view;
    const auto& title = header ? sections_[section].headerTitle : sections_[section].footerTitle;
    if (!title) return nullptr;
    return std::make_shared<SectionTitleView>(style_, header, *title,
                                              style_ == TableViewStyle::Grouped ? kGroupMargin : 0);
}

void TableView::tileSupplementary() {
    Rect b = bounds();
    double width = b.width();
    std::vector<int> sections = layout_->sectionsBetween(b.y(), b.maxY());
    std::set<int> shown(sections.begin(), sections.end());
    bool added = false;
    auto place = [&](std::map<int, std::shared_ptr<View>>& views, bool header) {
        // Section views out of sight are dropped and not pooled, so they are made anew when their
        // section returns.
        for (auto it = views.begin(); it != views.end();) {
            if (shown.count(it->first)) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            it = views.erase(it);
        }
        for (int s : sections) {
            double h = header ? layout_->headerHeight(s) : layout_->footerHeight(s);
            if (h <= 0) continue;
            auto it = views.find(s);
            if (it == views.end()) {
                std::shared_ptr<View> v = makeSectionView(s, header);
                // Nothing is stored for a section without a view, so the delegate is asked again
                // on the next pass.
                if (!v) continue;
                it = views.emplace(s, v).first;
                if (v->superview() != this) {
                    addSubview(v);
                    added = true;
                }
            }
            // Take a plain section from 100 to 500 with a header 20 high. At offset 50 the header
            // sits at 100, at offset 300 it is pinned at 300, and at offset 490 it sits at 480,
            // pushed out by the section's end. Footers and grouped headers stay at their layout
            // position.
            double y = header ? layout_->sectionTop(s) : layout_->rowsBottom(s);
            // Plain headers stay at the top while their rows pass under them.
            if (header && style_ == TableViewStyle::Plain)
                y = std::min(std::max(b.y(), y), layout_->sectionBottom(s) - h);
            it->second->setFrame(Rect(0, y, width, h));
        }
    };
    place(headerViews_, true);
    place(footerViews_, false);
    if (tableHeaderView_) tableHeaderView_->setFrame(Rect(0, 0, width, tableHeaderView_->frame().height()));
    if (tableFooterView_) {
        double h = tableFooterView_->frame().height();
        tableFooterView_->setFrame(Rect(0, layout_->contentHeight() - h, width, h));
    }
    // A view just added lies above the pinned headers, so they are raised again. Passes that add
    // nothing skip the reordering.
    if (added && style_ == TableViewStyle::Plain)
        for (auto& [s, v] : headerViews_) bringSubviewToFront(v.get());
}

// Moves the background and the strip to the current bounds on each pass, which makes them appear
// to stand still while the content scrolls.
void TableView::placeFixedViews() {
    Rect b = bounds();
    if (backgroundView_) {
        backgroundView_->setFrame(b);
        if (!subviews().empty() && subviews().front() != backgroundView_) sendSubviewToBack(backgroundView_.get());
    }
    if (View* index = sectionIndexView()) {
        index->setFrame(Rect(b.maxX() - kSectionIndexWidth, b.y(), kSectionIndexWidth, b.height()));
        if (subviews().back().get() != index) bringSubviewToFront(index);
    }
    // Raised last, so the indicators lie above the index strip.
    for (View* indicator : {horizontalScrollIndicator(), verticalScrollIndicator()})
        if (indicator) bringSubviewToFront(indicator);
}

void TableView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // A table with a new data source or delegate loads here at the latest. The tile() that follows
    // a reload only places the same views again.
    ensureLoaded();
    tile();
}

void TableView::contentOffsetDidChange() {
    // Only a drag puts the Delete button away; scrolling by code leaves it, and so does a drag in
    // editing mode.
    if (isDragging() && deleteConfirmationRow_ && !editing_) hideDeleteConfirmation(true);
    tile();
}

void TableView::boundsSizeDidChange(Size oldSize) {
    ScrollView::boundsSizeDidChange(oldSize);
    if (!loaded_) return;
    // A change of height alone leaves every position valid and only alters which rows are visible.
    if (oldSize.width != bounds().width()) rebuildLayout();
    tile();
}

// ---------------------------------------------------------------- index strip

void TableView::sectionIndexTouched(int index) {
    if (index < 0 || index >= static_cast<int>(indexTitles_.size()) || !dataSource_) return;
    // Titles need not match sections one to one, so the data source translates: the title at index
    // 2 may lead to section 12.
    int section = dataSource_->sectionForSectionIndexTitle(*this, indexTitles_[index], index);
    ensureLoaded();
    if (section < 0 || section >= layout_->sectionCount()) return;
    // Sections near the end stop at the largest offset. There is no animation, so the rows keep up
    // with a finger dragged along the strip.
    double y = std::clamp(layout_->sectionTop(section), 0.0, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, false);
}

// ---------------------------------------------------------------- selection

bool TableView::selectable() const { return editing_ ? allowsSelectionDuringEditing_ : allowsSelection_; }

void TableView::cellTouchBegan(TableViewCell& cell) {
    // While the Delete button shows, a touch highlights nothing; its end in cellTouchEnded() puts
    // the button away.
    if (moving_ || deleteConfirmationRow_ || !selectable()) return;
    if (!indexPathForCell(&cell)) return;
    touchedCell_ = &cell;
    cell.setHighlighted(true, false);
}

void TableView::cellTouchEnded(TableViewCell& cell, bool inside) {
    if (deleteConfirmationRow_) {
        // A tap anywhere else puts the Delete button away.
        hideDeleteConfirmation(true);
        return;
    }
    // Ignores a touch whose start was refused or whose cell was recycled in the meantime.
    if (touchedCell_ != &cell) return;
    touchedCell_ = nullptr;
    // The delegate calls below may release the table, so it is held until the method returns.
    auto keep = weak_from_this().lock();
    std::optional<IndexPath> p = indexPathForCell(&cell);
    if (!inside || !p) {
        cell.setHighlighted(false, false);
        return;
    }
    // The delegate may send the selection to another row or refuse it with nullopt. The target is
    // then checked against the layout as it stands after the call.
    std::optional<IndexPath> target = tableDelegate_ ? tableDelegate_->willSelectRowAtIndexPath(*this, *p) : p;
    cell.setHighlighted(false, false);
    if (!target || !layout_->contains(*target)) return;
    // The old row is deselected in full before the new one is set, so didDeselect sees no
    // selection. Tapping the selected row again skips this block but still reports didSelect
    // below.
    if (selected_ && *selected_ != *target) {
        IndexPath old = *selected_;
        selected_.reset();
        if (TableViewCell* oldCell = cellForRowAtIndexPath(old)) oldCell->setSelected(false, false);
        if (tableDelegate_) tableDelegate_->didDeselectRowAtIndexPath(*this, old);
    }
    selected_ = target;
    // Looked up by path because the target may be another row than the one tapped, or one without
    // a cell.
    if (TableViewCell* c = cellForRowAtIndexPath(*target)) c->setSelected(true, false);
    if (tableDelegate_) tableDelegate_->didSelectRowAtIndexPath(*this, *target);
    foundation::NotificationCenter::defaultCenter().post(UITableViewSelectionDidChangeNotification, this);
}

void TableView::cellTouchCancelled(TableViewCell& cell) {
    if (touchedCell_ == &cell) touchedCell_ = nullptr;
    cell.setHighlighted(false, false);
}

void TableView::touchesEnded(const TouchList& touches, const Event& event) {
    if (deleteConfirmationRow_) hideDeleteConfirmation(true);
    ScrollView::touchesEnded(touches, event);
}

void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& p, bool animated,
                                     TableViewScrollPosition position) {
    ensureLoaded();
    // Selecting by code calls no delegate method and posts no notification, unlike a tap. The old
    // cell is updated while selected_ still names it; a missing or out-of-range path then just
    // clears the selection.
    if (selected_ && (!p || *p != *selected_))
        if (TableViewCell* old = cellForRowAtIndexPath(*selected_)) old->setSelected(false, animated);
    if (!p || !layout_->contains(*p)) {
        selected_.reset();
        return;
    }
    selected_ = p;
    if (TableViewCell* c = cellForRowAtIndexPath(*p)) c->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*p, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& p, bool animated) {
    if (TableViewCell* c = cellForRowAtIndexPath(p)) c->setSelected(false, animated);
    // The path may name a row other than the selected one, and the table's selection then stays.
    if (selected_ == p) selected_.reset();
}

void TableView::accessoryButtonTapped(TableViewCell& cell) {
    std::optional<IndexPath> p = indexPathForCell(&cell);
    if (p && tableDelegate_) tableDelegate_->accessoryButtonTappedForRowWithIndexPath(*this, *p);
}

bool TableView::touchesShouldCancelInContentView(View* view) {
    // The index strip and the reorder grips keep their touches.
    for (View* v = view; v && v != this; v = v->superview())
        if (v == indexView_.get() || dynamic_cast<table_parts::ReorderGrip*>(v)) return false;
    return ScrollView::touchesShouldCancelInContentView(view);
}

bool TableView::shouldDelayContentTouch(View* hit) {
    // Walks up from the view that was hit, since a touch may land on a view inside a grip. The
    // strip and the grips get their touches at once, without waiting to see whether a scroll
    // begins.
    for (View* v = hit; v && v != this; v = v->superview())
        if (v == indexView_.get() || dynamic_cast<table_parts::ReorderGrip*>(v)) return false;
    return true;
}

}  // namespace ui
