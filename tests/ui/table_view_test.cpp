// Tables: layout, cell reuse, selection, editing, moving and the index.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/notification_center.h"
#include "host/headless_host.h"
#include "table_layout.h"
#include "ui/button.h"
#include "ui/table_view.h"

namespace ui {
namespace {

using Log = std::vector<std::string>;

// Rows are strings in sections; every call worth checking is logged.
class Rows : public TableViewDataSource,
             public TableViewEditingDataSource,
             public TableViewMovingDataSource,
             public TableViewDelegate {
public:
    // The model the table shows. Tests change it by hand, so a structural change goes in here
    // before the table is told, because the table asks for its counts again when it handles the
    // update.
    std::vector<std::vector<std::string>> sections;
    // Serves as both the strip of index titles and the section headers. When it is not empty it
    // needs one entry per section, since titleForHeaderInSection looks it up by section number
    // without a check.
    std::vector<std::string> indexTitles;
    Log log;
    // Rises only when the table had no cell to hand back, while cellsAsked rises on every request.
    // The gap between the two is the number of reused cells.
    int cellsMade = 0;
    int cellsAsked = 0;
    std::optional<double> tallRowHeight;  // every row whose text starts with "tall"
    int lastRowFixed = 0;                 // rows at the end of a section that stay put

    // Each text records where its row started, so "0.5" is section 0, row 5. The text travels with
    // the row through deletes and moves, which lets a test tell which row ended up where.
    static Rows numbered(int count, int sectionCount = 1) {
        Rows r;
        for (int s = 0; s < sectionCount; ++s) {
            r.sections.emplace_back();
            for (int i = 0; i < count; ++i) r.sections.back().push_back(std::to_string(s) + "." + std::to_string(i));
        }
        return r;
    }

    int numberOfSectionsInTableView(TableView&) override { return static_cast<int>(sections.size()); }
    int numberOfRowsInSection(TableView&, int s) override { return static_cast<int>(sections[s].size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& t, const IndexPath& p) override {
        ++cellsAsked;
        // The identifier has to match the one given to new cells below. With a different one no
        // cell would be found for reuse, and cellsMade would grow with every request.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        // Set for new and reused cells alike, because a reused cell still carries the text of the
        // row it showed before.
        cell->textLabel()->setText(sections[p.section][p.row]);
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(TableView&, int s) override {
        return indexTitles.empty() ? std::nullopt : std::optional<std::string>(indexTitles[s]);
    }
    std::vector<std::string> sectionIndexTitlesForTableView(TableView&) override { return indexTitles; }
    // Rows are erased from the model first and the table is told second, so the counts agree when
    // the table compares them. The insert style is only logged and changes nothing.
    void commitEditingStyle(TableView& t, TableViewCellEditingStyle style, const IndexPath& p) override {
        log.push_back("commit " + std::string(style == TableViewCellEditingStyle::Delete ? "delete " : "insert ") +
                      p.description());
        if (style == TableViewCellEditingStyle::Delete) {
            sections[p.section].erase(sections[p.section].begin() + p.row);
            t.deleteRowsAtIndexPaths({p}, TableViewRowAnimation::Fade);
        }
    }
    // The target is a position counted after the row has been taken out, so the erase must come
    // before the insert. Moving row 0 to 4 among six rows leaves five, then inserts at 4, just
    // ahead of the old last row.
    void moveRowAtIndexPath(TableView&, const IndexPath& from, const IndexPath& to) override {
        log.push_back("move " + from.description() + " " + to.description());
        std::string row = sections[from.section][from.row];
        sections[from.section].erase(sections[from.section].begin() + from.row);
        sections[to.section].insert(sections[to.section].begin() + to.row, row);
    }
    // An empty result leaves the row at the table's default height. The optional is tested first,
    // so the model is not looked up at all unless a test has set a tall height.
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
        if (tallRowHeight && sections[p.section][p.row].rfind("tall", 0) == 0) return tallRowHeight;
        return std::nullopt;
    }
    // Returning the path unchanged lets the selection go ahead on the row that was tapped.
    std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("willSelect " + p.description());
        return p;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("didSelect " + p.description());
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& p) override {
        log.push_back("didDeselect " + p.description());
    }
    // Clamps a proposed target to the last row that may move. With six rows and one fixed, last is
    // 6 - 1 - 1 = 4, so a proposal of row 5 comes back as row 4. The count is the table's own, not
    // the model's.
    IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView& t, const IndexPath&, const IndexPath& proposed) override {
        int last = t.numberOfRowsInSection(proposed.section) - 1 - lastRowFixed;
        if (proposed.row > last) return {proposed.section, last};
        return proposed;
    }
};

// One plain section of 100 rows at 44 points, in a table 460 points high. Most numbers expected in
// the tests below follow from these sizes.
class TableTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    Rows rows = Rows::numbered(100);
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 460));
    foundation::ObserverToken selectionObserver;

    void SetUp() override {
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        host.window().addSubview(table);
        // The notification is written into the same log as the delegate calls, so a single
        // comparison checks both what was sent and in which order. The sender is compared too, to
        // catch a notification posted for another object.
        selectionObserver = foundation::NotificationCenter::defaultCenter().addObserver(
            this, UITableViewSelectionDidChangeNotification, [this](const foundation::Notification& n) {
                rows.log.push_back(n.object == table.get() ? "notified by the table" : "notified by someone");
            });
        // The first test counts cell requests from here, so a second layout that asked for cells
        // again would break its expected eleven.
        host.snapshot();  // lays out and draws once
    }
    // Gives window coordinates, which is what the host's touches take. The result follows the
    // current scroll offset, so it must be worked out again after scrolling.
    Point rowCentre(const IndexPath& p) {
        return table->convertPoint(table->rectForRowAtIndexPath(p).center(), nullptr);
    }
};

// ---------------------------------------------------------------- cells

TEST_F(TableTest, CellsAreMadeOnlyForVisibleRows) {
    // Ten rows fill 440 points and the eleventh shows through the remaining 20, so the division
    // rounds up.
    EXPECT_EQ(table->visibleCells().size(), 11u);  // 460 / 44
    EXPECT_EQ(rows.cellsAsked, 11);
    // The offset of 2210 cuts into row 50, which covers 2200 to 2244. The view ends at 2670,
    // inside row 60, so rows 50 to 60 make eleven again.
    table->setContentOffset({0, 44 * 50 + 10});
    EXPECT_EQ(table->visibleCells().size(), 11u);
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 50}));
    table->setContentOffset({0, 44 * 89});
    // Eleven cells on screen and at most one spare. Two long jumps without reuse would have made
    // about thirty.
    EXPECT_LE(rows.cellsMade, 12);  // cells that left the screen came back
    for (TableViewCell* cell : table->visibleCells()) {
        auto p = table->indexPathForCell(cell);
        ASSERT_TRUE(p);
        // A cell matched to the right row but still holding old text or an old frame would fail
        // here, which a check of the count alone would miss.
        EXPECT_EQ(cell->textLabel()->text(), rows.sections[0][p->row]);
        EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*p));
    }
}

// Reuse has two sides: state that belongs to the row (selected, highlighted, alpha) must be
// cleared, while subviews added by the client must stay, since clients build a cell's contents
// once.
TEST_F(TableTest, AReusedCellComesBackResetButWithItsSubviews) {
    TableViewCell* first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(first, nullptr);
    // The tag lets the badge be found again later through the content view, without relying on the
    // pointer held here.
    auto badge = std::make_shared<View>(Rect(250, 10, 20, 20));
    badge->setTag(77);
    first->contentView()->addSubview(badge);
    table->selectRowAtIndexPath(IndexPath{0, 0}, false, TableViewScrollPosition::None);
    first->setHighlighted(true, false);
    first->setAlpha(0.3);
    table->setContentOffset({0, 44 * 20});  // row 0 goes back for reuse
    table->setContentOffset({0, 44 * 40});  // ... and is handed out again
    TableViewCell* reused = nullptr;
    // Looks for the same object by address, because the row it now shows depends on the order in
    // which cells are handed out.
    for (TableViewCell* c : table->visibleCells())
        if (c == first) reused = c;
    ASSERT_NE(reused, nullptr);
    EXPECT_FALSE(reused->isSelected());
    EXPECT_FALSE(reused->isHighlighted());
    EXPECT_EQ(reused->alpha(), 1);
    EXPECT_NE(reused->contentView()->viewWithTag(77), nullptr);
    EXPECT_NE(reused->textLabel()->text(), "0.0");
    // Back at the top the selected row shows selected again.
    table->setContentOffset({0, 0});
    // Selection belongs to the row and not to the cell: the reused cell came back unselected, yet
    // row 0 is shown selected whichever cell it gets.
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isSelected());
}

// ---------------------------------------------------------------- selection

TEST_F(TableTest, ATapSelectsTellingTheDelegateFirstThenTheNotification) {
    host.tap(rowCentre({0, 2}));
    EXPECT_EQ(rows.log, (Log{"willSelect [0, 2]", "didSelect [0, 2]", "notified by the table"}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    rows.log.clear();
    host.tap(rowCentre({0, 4}));
    // The old row is deselected after willSelect has agreed and before didSelect is sent, so a
    // delegate hears of the old row leaving before the new one arrives.
    EXPECT_EQ(rows.log,
              (Log{"willSelect [0, 4]", "didDeselect [0, 2]", "didSelect [0, 4]", "notified by the table"}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->isSelected());
}

// The log takes in delegate calls and the notification, so its staying empty covers both. A client
// that selects from code must do its own follow-up work.
TEST_F(TableTest, SelectingFromCodeTellsNoOne) {
    table->selectRowAtIndexPath(IndexPath{0, 3}, false, TableViewScrollPosition::None);
    table->deselectRowAtIndexPath({0, 3}, true);
    EXPECT_TRUE(rows.log.empty());
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableTest, ADeselectInsideDidSelectStillPostsTheNotification) {
    // Clears the selection from inside the callback, a common way to make a row flash. The table
    // must finish its sequence even though the row it was selecting is no longer selected.
    struct Deselecting : Rows {
        void didSelectRowAtIndexPath(TableView& t, const IndexPath& p) override {
            log.push_back("didSelect " + p.description());
            t.deselectRowAtIndexPath(p, true);
        }
    } quick;
    // This data source has a log of its own, while the fixture's observer still writes to
    // rows.log. That is why the delegate calls and the notification are checked in two places
    // below.
    quick.sections = rows.sections;
    table->setDataSource(&quick);
    table->setDelegate(&quick);
    host.snapshot();
    rows.log.clear();
    host.tap(rowCentre({0, 1}));
    EXPECT_EQ(quick.log, (Log{"willSelect [0, 1]", "didSelect [0, 1]"}));
    EXPECT_EQ(rows.log, (Log{"notified by the table"}));
    EXPECT_FALSE(table->indexPathForSelectedRow());
}

TEST_F(TableTest, ADragScrollsWithoutSelecting) {
    // The finger travels four rows, 176 points, upwards. The test asks only for more than 100,
    // leaving room for whatever distance is used up before the scroll begins.
    host.drag(rowCentre({0, 5}), rowCentre({0, 1}), 0.2, 8);
    // Time passes before the checks, so a selection or highlight that came late, after the finger
    // had lifted, would be caught too.
    host.advance(3);
    EXPECT_GT(table->contentOffset().y, 100);
    EXPECT_TRUE(rows.log.empty());
    for (TableViewCell* c : table->visibleCells()) EXPECT_FALSE(c->isHighlighted());
}

TEST_F(TableTest, NoSelectionWhileEditingUnlessAllowed) {
    table->setEditing(true, false);
    host.tap(rowCentre({0, 1}));
    EXPECT_TRUE(rows.log.empty());
    table->setAllowsSelectionDuringEditing(true);
    host.tap(rowCentre({0, 1}));
    // Only the last entry is looked at, because the notification closes a full selection and so
    // shows that the tap went all the way through.
    EXPECT_EQ(rows.log.back(), "notified by the table");
}

// ---------------------------------------------------------------- geometry

TEST_F(TableTest, RowGeometryAndScrollingToRows) {
    // Both the text and the height are set before the reload, since heightForRowAtIndexPath needs
    // the two together to give row 3 its 100 points.
    rows.sections[0][3] = "tall";
    rows.tallRowHeight = 100;
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 3}), Rect(0, 132, 320, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 4}), Rect(0, 232, 320, 44));
    // A row owns its top edge but not its bottom one. Row 3 covers 132 up to 232, so 231 is still
    // row 3 and 232 is already row 4.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 231}), (IndexPath{0, 3}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 232}), (IndexPath{0, 4}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, 1e6}));
    EXPECT_EQ(table->contentSize().height, 99 * 44 + 100);

    // Row 20 starts at 232 + 16 * 44 = 936. Top gives 936, Middle puts its centre at half the view
    // (936 + 22 - 230 = 728) and Bottom gives 980 - 460 = 520. The last two cases are clamped:
    // 4456 - 460 = 3996 at the end, and 44 - 460 is raised to 0 at the start.
    struct Case {
        TableViewScrollPosition position;
        IndexPath row;
        double expected;
    } cases[] = {
        {TableViewScrollPosition::Top, {0, 20}, 232 + 16 * 44},
        {TableViewScrollPosition::Middle, {0, 20}, 232 + 16 * 44 + 22 - 230},
        {TableViewScrollPosition::Bottom, {0, 20}, 232 + 17 * 44 - 460},
        {TableViewScrollPosition::Top, {0, 99}, 99 * 44 + 100 - 460},  // never past the end
        {TableViewScrollPosition::Bottom, {0, 0}, 0},
    };
    for (const Case& c : cases) {
        table->scrollToRowAtIndexPath(c.row, c.position, false);
        EXPECT_EQ(table->contentOffset().y, c.expected) << c.row.description();
        EXPECT_NE(table->cellForRowAtIndexPath(c.row), nullptr);
    }
    table->setContentOffset({0, 0});
    // Row 5 covers 276 to 320, well inside the 460 points on show, so None has no reason to move
    // the table.
    table->scrollToRowAtIndexPath({0, 5}, TableViewScrollPosition::None, false);
    EXPECT_EQ(table->contentOffset().y, 0);  // already in sight
}

TEST(TableLayoutMath, FindsRowsByPosition) {
    // The pieces stack up as follows: table header 0 to 10, section 0 to 120 (header to 32, rows
    // at 32, 76 and 76), section 1 to 125 (footer only), section 2 to 199 (row at 147 to 177),
    // table footer to 206.
    TableLayout layout(10, {{22, 0, {44, 0, 44}}, {0, 5, {}}, {22, 22, {30}}}, 7);
    EXPECT_EQ(layout.contentHeight(), 10 + 22 + 88 + 5 + 22 + 30 + 22 + 7);
    EXPECT_FALSE(layout.rowAt(5));   // table header
    EXPECT_FALSE(layout.rowAt(20));  // section header
    EXPECT_EQ(layout.rowAt(32), (IndexPath{0, 0}));
    EXPECT_EQ(layout.rowAt(76), (IndexPath{0, 2}));  // the empty row takes no room
    EXPECT_EQ(layout.rowAt(150), (IndexPath{2, 0}));
    // The range starts in the last 6 points of row 0 and ends inside section 2's row. The row of
    // no height at 76 lies within it and is still left out.
    EXPECT_EQ(layout.rowsBetween(70, 160), (std::vector<IndexPath>{{0, 0}, {0, 2}, {2, 0}}));
    // Section 0 ends at 120 and section 2 starts at 125, so 118 to 126 touches all three, while
    // 121 to 124 stays inside the footer of section 1.
    EXPECT_EQ(layout.sectionsBetween(118, 126), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(layout.sectionsBetween(121, 124), (std::vector<int>{1}));
    // A new layout is returned and the first one is left as it was, which the height comparison
    // below depends on. The row takes its own 44 points along to its new section.
    TableLayout moved = layout.withRowMoved({0, 0}, {2, 1});
    EXPECT_EQ(moved.rowCount(0), 2);
    EXPECT_EQ(moved.rowCount(2), 2);
    EXPECT_EQ(moved.rowHeight({2, 1}), 44);
    EXPECT_EQ(moved.contentHeight(), layout.contentHeight());
}

// ---------------------------------------------------------------- updates

TEST_F(TableTest, DeletedRowsLeaveAndTheRestMoveUp) {
    // The pointer is taken before the update, so the test can show that the cell was moved along
    // with its row and not replaced.
    TableViewCell* fifth = table->cellForRowAtIndexPath({0, 5});
    rows.sections[0].erase(rows.sections[0].begin() + 2);
    table->deleteRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4}), fifth);  // the same cell, one row up
    EXPECT_EQ(fifth->frame(), table->rectForRowAtIndexPath({0, 4}));
    // The frame takes its final value at once, while the presentation frame is what is on screen
    // during the animation. Code that needs the layout should read the first.
    EXPECT_NE(fifth->presentationFrame(), fifth->frame());  // on its way
    host.finishAnimations();
    EXPECT_EQ(fifth->presentationFrame(), fifth->frame());
    // A row from below has filled the gap left at the bottom, so the count is back to eleven.
    EXPECT_EQ(table->visibleCells().size(), 11u);
}

TEST_F(TableTest, InsertedRowsFadeIn) {
    rows.sections[0].insert(rows.sections[0].begin() + 1, "new");
    rows.sections[0].insert(rows.sections[0].begin() + 3, "newer");
    table->beginUpdates();
    // Insert paths count positions in the finished list: 0.0, new, 0.1, newer, 0.2. So "newer" is
    // row 3 and the old row 2 ends up as row 4.
    table->insertRowsAtIndexPaths({{0, 1}, {0, 3}}, TableViewRowAnimation::Fade);
    table->endUpdates();
    TableViewCell* added = table->cellForRowAtIndexPath({0, 3});
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->textLabel()->text(), "newer");
    // Read before any time has passed, so the fade has only just begun.
    EXPECT_LT(added->presentationAlpha(), 0.5);
    host.finishAnimations();
    EXPECT_EQ(added->presentationAlpha(), 1);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 4})->textLabel()->text(), "0.2");
}

TEST_F(TableTest, AnUpdateThatDisagreesWithTheDataIsShownAsTheDataIs) {
    rows.sections[0].resize(50);
    // The table held 100 rows and is told of one deletion, which would leave 99, but the data
    // source answers 50. The data source's count wins.
    table->deleteRowsAtIndexPaths({{0, 0}}, TableViewRowAnimation::Fade);  // says one, removed fifty
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), "0.0");
    table->deleteRowsAtIndexPaths({{0, 500}}, TableViewRowAnimation::Fade);  // no such row
    EXPECT_EQ(table->numberOfRowsInSection(0), 50);
}

TEST_F(TableTest, NonsenseFromTheDataSourceGivesEmptyRowsNotACrash) {
    // Answers wrongly in each way the table has to withstand: a negative count, no cell, a height
    // that is not a number and a negative height.
    struct Careless : TableViewDataSource, TableViewDelegate {
        int numberOfSectionsInTableView(TableView&) override { return 2; }
        int numberOfRowsInSection(TableView&, int s) override { return s == 0 ? -5 : 3; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override { return nullptr; }
        std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& p) override {
            return p.row == 1 ? std::optional<double>(std::nan("")) : std::optional<double>(-20);
        }
    } careless;
    table->setDataSource(&careless);
    table->setDelegate(&careless);
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 0);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    // A NaN compares false with everything, so a plain test for a negative height lets it through.
    // It falls back to the default, while -20 becomes 0.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 1}).height(), TableView::kDefaultRowHeight);
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).height(), 0);
    // With the data source returning no cell, the table still has one for the row, so its callers
    // need not deal with a gap among the visible rows.
    EXPECT_NE(table->cellForRowAtIndexPath({1, 1}), nullptr);
}

TEST_F(TableTest, ReloadingRowsRemakesOnlyThoseRows) {
    TableViewCell* kept = table->cellForRowAtIndexPath({0, 1});
    rows.sections[0][2] = "changed";
    int asked = rows.cellsAsked;
    table->reloadRowsAtIndexPaths({{0, 2}}, TableViewRowAnimation::None);
    // Exactly one more request: the ten neighbours must keep their cells without the data source
    // being asked.
    EXPECT_EQ(rows.cellsAsked, asked + 1);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1}), kept);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "changed");
}

// ---------------------------------------------------------------- editing

TEST_F(TableTest, SwipingARowOffersDeleteAndDeletes) {
    Point p = rowCentre({0, 1});
    // A quick sideways stroke of 120 points to the left with no vertical movement, which is what
    // sets it apart from a scroll.
    host.drag(p, Point(p.x - 120, p.y), 0.15, 6);
    ASSERT_EQ(table->rowShowingDeleteConfirmation(), (IndexPath{0, 1}));
    Button* remove = table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton();
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->currentTitle(), "Delete");
    EXPECT_EQ(table->contentOffset(), Point(0, 0));  // the swipe did not scroll
    host.tap(remove);
    // The whole log is compared, so a tap on the button that also selected the row would fail
    // here. The count below drops because commitEditingStyle itself tells the table.
    EXPECT_EQ(rows.log, (Log{"commit delete [0, 1]"}));
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    host.finishAnimations();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->textLabel()->text(), "0.2");
}

TEST_F(TableTest, ATapElsewherePutsTheDeleteButtonAway) {
    Point p = rowCentre({0, 1});
    host.drag(p, Point(p.x - 120, p.y), 0.15, 6);
    ASSERT_TRUE(table->rowShowingDeleteConfirmation());
    host.tap(rowCentre({0, 5}));
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
    EXPECT_TRUE(rows.log.empty());  // and it selected nothing
}

TEST_F(TableTest, ATableWhoseRowsCannotBeDeletedLetsSwipesThrough) {
    // Implements the plain data source only, without the editing interface, so there is nobody to
    // carry out a delete and the swipe must offer none.
    struct ReadOnly : TableViewDataSource {
        int numberOfRowsInSection(TableView&, int) override { return 5; }
        std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, const IndexPath&) override {
            return std::make_shared<TableViewCell>(TableViewCellStyle::Default, "");
        }
    } readOnly;
    table->setDataSource(&readOnly);
    table->reloadData();
    Point p = rowCentre({0, 1});
    host.drag(p, Point(p.x - 120, p.y), 0.15, 6);
    EXPECT_FALSE(table->rowShowingDeleteConfirmation());
}

TEST_F(TableTest, EditingModeDeletesThroughTheMinusThenDelete) {
    // Selected beforehand so that entering editing mode has a selection to clear.
    table->selectRowAtIndexPath(IndexPath{0, 2}, false, TableViewScrollPosition::None);
    table->setEditing(true, true);
    EXPECT_FALSE(table->indexPathForSelectedRow());  // no selection while editing
    host.finishAnimations();
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(cell->editingControl(), nullptr);
    ASSERT_NE(cell->reorderControl(), nullptr);
    EXPECT_EQ(cell->contentView()->frame().x(), TableViewCell::kEditingIndent);
    // The minus only brings out the confirmation button. The single log entry further down shows
    // that the row is deleted by the second tap.
    host.tap(cell->editingControl());
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    host.tap(cell->deleteConfirmationButton());
    EXPECT_EQ(rows.log, (Log{"commit delete [0, 0]"}));
    table->setEditing(false, false);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->editingControl(), nullptr);
}

TEST_F(TableTest, DraggingAGripMovesTheRowWhereTheDelegateLetsIt) {
    // Six rows take 264 of the 460 points, so the whole section stays in sight and the drag needs
    // no scrolling.
    rows.sections[0].resize(6);
    rows.lastRowFixed = 1;  // the last row stays last
    table->reloadData();
    table->setEditing(true, false);
    host.snapshot();
    View* grip = table->cellForRowAtIndexPath({0, 0})->reorderControl();
    ASSERT_NE(grip, nullptr);
    // Converted once, before the drag. The row follows the finger, so reading the grip's position
    // again during the moves would give a moving start.
    Point from = grip->convertPoint(grip->bounds().center(), nullptr);
    host.touchDown(from);
    host.advance(0.2);
    // Twelve steps of 20 bring the finger 240 points down, from the middle of row 0 at 22 to 262.
    // That is inside row 5, which the delegate turns into row 4.
    for (int i = 1; i <= 12; ++i) {
        host.advance(0.03);
        host.touchMove(Point(from.x, from.y + 20 * i));  // towards the last row
    }
    EXPECT_TRUE(table->isMovingRow());
    host.touchUp(Point(from.x, from.y + 240));
    host.finishAnimations();
    // One entry only: the places passed on the way down must not reach the data source as moves of
    // their own.
    EXPECT_EQ(rows.log, (Log{"move [0, 0] [0, 4]"}));
    EXPECT_EQ(rows.sections[0], (std::vector<std::string>{"0.1", "0.2", "0.3", "0.4", "0.0", "0.5"}));
    // Checks text and frame for every row, so the table's cells and the data source's order must
    // agree after the drop.
    for (int r = 0; r < 6; ++r) {
        TableViewCell* c = table->cellForRowAtIndexPath({0, r});
        EXPECT_EQ(c->textLabel()->text(), rows.sections[0][r]);
        EXPECT_EQ(c->frame(), table->rectForRowAtIndexPath({0, r}));
    }
    EXPECT_EQ(table->contentOffset(), Point(0, 0));  // the grip's drag did not scroll
}

// ---------------------------------------------------------------- grouped, with an index

class GroupedTest : public ::testing::Test {
protected:
    host::HeadlessHost host;
    Rows rows = Rows::numbered(3, 8);
    std::shared_ptr<TableView> table = std::make_shared<TableView>(Rect(0, 0, 320, 460), TableViewStyle::Grouped);

    void SetUp() override {
        // One title for each of the eight sections, which gives the table both its headers and its
        // index strip.
        rows.indexTitles = {"A", "B", "C", "D", "E", "F", "G", "H"};
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        host.window().addSubview(table);
        host.snapshot();
    }
};

TEST_F(GroupedTest, SectionsHaveTitledHeadersAndSpacing) {
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 0, 320, 46));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).y(), 46);
    // Three rows of 44 make 132, so the footer starts at 178. With its 10 points a section takes
    // 188, which is where the next one begins.
    EXPECT_EQ(table->rectForFooterInSection(0), Rect(0, 46 + 132, 320, 10));
    EXPECT_EQ(table->rectForHeaderInSection(1).y(), 46 + 132 + 10);
    ASSERT_NE(table->headerViewForSection(0), nullptr);
    EXPECT_EQ(table->headerViewForSection(0)->frame(), table->rectForHeaderInSection(0));
}

TEST_F(GroupedTest, TheIndexLeadsToItsSection) {
    View* index = table->sectionIndexView();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->frame().maxX(), 320);
    // Rows leave room for the strip.
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    // The content view's frame is in the cell's coordinates, so it is converted to the table's
    // before being held against the strip's left edge.
    EXPECT_LE(cell->convertRect(cell->contentView()->frame(), table.get()).maxX(), 320 - TableView::kSectionIndexWidth);
    // Touch "E": section 4 comes to the top.
    Rect strip = index->frame();
    double rowHeight = 16;
    // The eight letters, 16 points each, form a block of 128 centred in the strip. "E" is the
    // fifth, so its middle lies 4.5 letters below the top of the block.
    double firstTop = strip.y() + (strip.height() - 8 * rowHeight) / 2;
    host.tap(table->convertPoint(Point(strip.midX(), firstTop + 4.5 * rowHeight), nullptr));
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(4).y());
    EXPECT_NE(table->headerViewForSection(4), nullptr);
    EXPECT_TRUE(rows.log.empty());  // the strip is not a row
}

TEST_F(GroupedTest, TheIndexMapsTitlesThroughTheDataSource) {
    // Sends "B" to section 6 and not to section 1, its place in the list, so an index that skipped
    // the data source's mapping would stop at the wrong offset.
    struct Mapped : Rows {
        int sectionForSectionIndexTitle(TableView&, const std::string& title, int) override {
            return title == "B" ? 6 : 0;
        }
    } mapped;
    mapped.sections = rows.sections;
    mapped.indexTitles = rows.indexTitles;
    table->setDataSource(&mapped);
    table->reloadData();
    table->sectionIndexTouched(1);
    // Section 6 starts at 6 * 188 = 1128, too close to the end to reach the top of a 460-point
    // view, so the expected offset is limited to the furthest the table can scroll.
    EXPECT_EQ(table->contentOffset().y, std::min(table->rectForSection(6).y(), table->maximumContentOffset().y));
}

}  // namespace
}  // namespace ui
