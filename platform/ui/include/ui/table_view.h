// A vertical list of rows in sections, plain or grouped, asked of a data
// source and a delegate.
//
//   class Settings : public ui::TableViewDataSource, public ui::TableViewDelegate {
//       int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
//       int numberOfRowsInSection(ui::TableView&, int s) override { return s == 0 ? 3 : 1; }
//       std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
//           auto cell = t.dequeueReusableCellWithIdentifier("row");
//           if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
//           cell->textLabel()->setText(names[p.row]);
//           return cell;
//       }
//       void didSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override { open(p); }
//   };
//
// Cells exist only for the rows in sight; rows scrolled away hand their
// cells back for reuse under their reuse identifier. A tap selects a row:
// the delegate hears didSelectRowAtIndexPath first, then the default
// notification centre posts UITableViewSelectionDidChangeNotification with
// the table as its object. Selecting or deselecting from code tells no one.
//
// Rows can be deleted and inserted (swipe to delete, or the editing
// controls while editing) when the data source also derives from
// TableViewEditingDataSource, and reordered while editing when it derives
// from TableViewMovingDataSource.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/index_path.h"
#include "ui/scroll_view.h"
#include "ui/table_view_cell.h"

namespace ui {

class TableView;
class TableLayout;
class SectionIndexView;
class SwipeToDeleteRecognizer;

// Posted after a tap selected a row, with the table as the object.
inline constexpr const char* UITableViewSelectionDidChangeNotification = "UITableViewSelectionDidChangeNotification";

enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewRowAnimation { Fade, Right, Left, Top, Bottom, None, Middle };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView& table) {
        (void)table;
        return 1;
    }
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(TableView& table, int section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    virtual std::optional<std::string> titleForFooterInSection(TableView& table, int section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    // Titles of the index strip along the right edge; empty: no strip.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(TableView& table) {
        (void)table;
        return {};
    }
    // The section an index title leads to (default: the title's position).
    virtual int sectionForSectionIndexTitle(TableView& table, const std::string& title, int index) {
        (void)table, (void)title;
        return index;
    }
    virtual bool canEditRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return true;
    }
    virtual bool canMoveRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return true;
    }
};

// A data source that lets the user delete (swipe, or the minus control
// while editing) and insert rows. It updates its model, then tells the
// table with deleteRowsAtIndexPaths / insertRowsAtIndexPaths or reloadData.
class TableViewEditingDataSource {
public:
    virtual ~TableViewEditingDataSource() = default;
    virtual void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, const IndexPath& indexPath) = 0;
};

// A data source whose rows the user may drag to a new place while editing;
// the table has already moved the row when this is called.
class TableViewMovingDataSource {
public:
    virtual ~TableViewMovingDataSource() = default;
    virtual void moveRowAtIndexPath(TableView& table, const IndexPath& from, const IndexPath& to) = 0;
};

// Every answer is optional: nullopt / nullptr means "not answered", and the
// table's own setting holds.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual std::optional<double> heightForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return std::nullopt;
    }
    virtual std::optional<double> heightForHeaderInSection(TableView& table, int section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    virtual std::optional<double> heightForFooterInSection(TableView& table, int section) {
        (void)table, (void)section;
        return std::nullopt;
    }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView& table, int section) {
        (void)table, (void)section;
        return nullptr;
    }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView& table, int section) {
        (void)table, (void)section;
        return nullptr;
    }
    virtual std::optional<int> indentationLevelForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return std::nullopt;
    }
    virtual void willDisplayCell(TableView& table, TableViewCell& cell, const IndexPath& indexPath) {
        (void)table, (void)cell, (void)indexPath;
    }
    // The row to select instead of the tapped one; nullopt selects nothing.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table;
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
    }
    virtual void didDeselectRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
    }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return TableViewCellEditingStyle::Delete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& table,
                                                                                        const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return std::nullopt;
    }
    virtual bool shouldIndentWhileEditingRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
        return true;
    }
    // Swipe to delete began and ended on a row.
    virtual void willBeginEditingRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
    }
    virtual void didEndEditingRowAtIndexPath(TableView& table, const IndexPath& indexPath) {
        (void)table, (void)indexPath;
    }
    // Where a dragged row may go when the finger proposes `proposed`.
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView& table, const IndexPath& source,
                                                               const IndexPath& proposed) {
        (void)table, (void)source;
        return proposed;
    }
};

class TableView : public ScrollView {
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainSectionHeaderHeight = 22;
    static constexpr double kGroupedSectionSpacing = 10;
    static constexpr double kGroupMargin = 10;
    static constexpr double kSectionIndexWidth = 30;
    // Inserted and deleted rows, and rows making room, move this long.
    static constexpr double kRowAnimationDuration = 0.3;

    explicit TableView(const Rect& frame = Rect(), TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return style_; }
    TableViewDataSource* dataSource() const { return dataSource_; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_; }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);

    // ---- data ----
    // Asks the data source and the delegate everything again; the selection
    // is cleared and every cell goes back for reuse.
    void reloadData();
    // New cells (and heights) for these rows; the rest stay.
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    // Outside begin/endUpdates each call is an update of its own. Paths of
    // deleted rows are as before the update, of inserted rows as after it.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);

    int numberOfSections();
    int numberOfRowsInSection(int section);

    // ---- geometry ----
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    View* tableHeaderView() const { return tableHeaderView_.get(); }
    void setTableHeaderView(std::shared_ptr<View> view);
    View* tableFooterView() const { return tableFooterView_.get(); }
    void setTableFooterView(std::shared_ptr<View> view);

    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::vector<IndexPath> indexPathsForRowsInRect(const Rect& rect);
    // The cell showing that row, while it is in sight.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);
    // The header or footer view of a section while it is in sight.
    View* headerViewForSection(int section);
    View* footerViewForSection(int section);

    // ---- selection ----
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRowAtIndexPath(const std::optional<IndexPath>& indexPath, bool animated,
                              TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    // ---- editing ----
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // The row showing its Delete button (swipe to delete or the minus control).
    std::optional<IndexPath> rowShowingDeleteConfirmation() const { return deleteConfirmationRow_; }
    // True while a row is being dragged to a new place.
    bool isMovingRow() const { return moving_.has_value(); }

    // ---- look ----
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    Color separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& color);
    View* backgroundView() const { return backgroundView_.get(); }
    void setBackgroundView(std::shared_ptr<View> view);
    void setBackgroundColor(std::optional<Color> color) override;
    // The index strip while shown.
    View* sectionIndexView() const;

    void layoutSubviews() override;
    void draw(gfx::Context& ctx, const Rect& dirty) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    bool touchesShouldCancelInContentView(View* view) override;

    // ---- used by cells and the table's own parts ----
    void cellTouchBegan(TableViewCell& cell);
    void cellTouchEnded(TableViewCell& cell, bool inside);
    void cellTouchCancelled(TableViewCell& cell);
    void accessoryButtonTapped(TableViewCell& cell);
    void editingControlTapped(TableViewCell& cell);
    void deleteConfirmationTapped(TableViewCell& cell);
    void reorderBegan(TableViewCell& cell, Point inTable);
    void reorderMoved(Point inTable);
    void reorderEnded();
    void sectionIndexTouched(int index);
    bool swipeToDeleteAllowedAt(Point inTable);
    void swipeRecognized(Point inTable);

protected:
    void contentOffsetDidChange() override;
    bool shouldDelayContentTouch(View* hit) override;
    void boundsSizeDidChange(Size oldSize) override;

private:
    struct SectionInfo {
        std::optional<std::string> headerTitle, footerTitle;
    };
    struct Update {
        std::vector<std::pair<IndexPath, TableViewRowAnimation>> deletes, inserts;
    };
    struct Move {
        std::shared_ptr<TableViewCell> cell;
        IndexPath source;
        IndexPath target;
        double grabOffset = 0;  // finger y minus the cell's top
    };

    void ensureLoaded();
    void rebuildLayout();
    void rebuildIndex();
    void tile();
    void placeCell(TableViewCell& cell, const IndexPath& indexPath);
    std::shared_ptr<TableViewCell> makeCell(const IndexPath& indexPath);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void tileSupplementary();
    void placeFixedViews();
    void configureEditing(TableViewCell& cell, const IndexPath& indexPath, bool animated);
    std::shared_ptr<View> makeSectionView(int section, bool header);
    void applyUpdate(const Update& update);
    void hideDeleteConfirmation(bool animated);
    void showDeleteConfirmation(const IndexPath& indexPath);
    bool selectable() const;
    IndexPath proposedMoveTarget(double y) const;
    // Where a row shows while another is being dragged to moving_->target.
    IndexPath movedPosition(const IndexPath& p) const;
    void relayoutForMove(bool animated);

    TableViewStyle style_;
    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    std::unique_ptr<TableLayout> layout_;
    std::vector<SectionInfo> sections_;
    bool loaded_ = false;

    double rowHeight_ = kDefaultRowHeight;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    std::shared_ptr<View> tableHeaderView_, tableFooterView_;

    std::map<IndexPath, std::shared_ptr<TableViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> reusable_;
    std::map<int, std::shared_ptr<View>> headerViews_, footerViews_;
    std::vector<std::string> indexTitles_;
    std::shared_ptr<SectionIndexView> indexView_;
    std::shared_ptr<SwipeToDeleteRecognizer> swipe_;

    std::optional<IndexPath> selected_;
    TableViewCell* touchedCell_ = nullptr;
    bool allowsSelection_ = true;
    bool allowsSelectionDuringEditing_ = false;

    bool editing_ = false;
    std::optional<IndexPath> deleteConfirmationRow_;
    int updateDepth_ = 0;
    Update pendingUpdate_;
    std::optional<Move> moving_;
    std::unique_ptr<TableLayout> moveLayout_;  // the rows as they stand during a drag
    std::vector<std::shared_ptr<TableViewCell>> dying_;  // deleted rows fading out
    bool tiling_ = false;

    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor_;
    std::shared_ptr<View> backgroundView_;
    bool customBackground_ = false;
};

}  // namespace ui
