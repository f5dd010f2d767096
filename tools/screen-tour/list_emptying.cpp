#include "list_emptying.h"

#include <algorithm>
#include <memory>
#include <set>

#include "list_hint_checks.h"
#include "shown_views.h"
#include "ui/button.h"
#include "ui/table_view_cell.h"
#include "user_checks.h"

namespace tour {

namespace {

// The lists in front with rows a user may delete: shown, big enough to be
// read as a page's list, not under what lies over them.
std::vector<ui::TableView*> deletableListsInFront(ui::View& root) {
    const std::vector<ShownEntry> shown = ShownViews(root);
    std::vector<ui::TableView*> out;
    for (size_t i = 0; i < shown.size(); ++i) {
        auto* list = const_cast<ui::TableView*>(dynamic_cast<const ui::TableView*>(shown[i].view));
        if (!list || shown[i].visible.height() < kSmallestEmptyList || shown[i].visible.width() < kSmallestEmptyList)
            continue;
        if (!dynamic_cast<ui::TableViewEditingDataSource*>(list->dataSource())) continue;
        if (RowsOf(*list) == 0 || HiddenBehind(shown, i, shown[i].visible)) continue;
        out.push_back(list);
    }
    // The list laid over the others first: it is the one in front.
    std::reverse(out.begin(), out.end());
    return out;
}

// What of the view the user sees (window points); empty when it is hidden,
// clipped away or under what lies over it.
ui::Rect seen(const ui::View& view) {
    if (!view.window()) return ui::Rect();
    const std::vector<ShownEntry> shown = ShownViews(*view.window());
    for (size_t i = 0; i < shown.size(); ++i)
        if (shown[i].view == &view)
            return HasRoom(shown[i].visible) && !HiddenBehind(shown, i, shown[i].visible) ? shown[i].visible : ui::Rect();
    return ui::Rect();
}

// The first row in sight that shows this part (its Delete button, its minus).
ui::View* rowPart(ui::TableView& list, ui::View* (*part)(const ui::TableViewCell&)) {
    list.layoutIfNeeded();
    for (ui::TableViewCell* cell : list.visibleCells())
        if (ui::View* p = cell ? part(*cell) : nullptr; p && HasRoom(seen(*p))) return p;
    return nullptr;
}

ui::View* deleteButton(const ui::TableViewCell& cell) { return cell.deleteConfirmationButton(); }
ui::View* minus(const ui::TableViewCell& cell) { return cell.isEditing() ? cell.editingControl() : nullptr; }

// A finger drawn from the right across the first row in sight.
void swipeFirstRow(host::HeadlessHost& host, ui::TableView& list) {
    list.layoutIfNeeded();
    const auto rows = list.indexPathsForVisibleRows();
    if (rows.empty()) return;
    const ui::Rect row = CommonPart(list.convertRect(list.rectForRowAtIndexPath(rows.front()), nullptr), seen(list));
    if (!HasRoom(row)) return;
    host.drag({row.maxX() - 20, row.midY()}, {row.minX() + 40, row.midY()}, 0.25);
}

void noteStep(EmptiedList& record, const std::string& step) {
    if (record.how.find(step) == std::string::npos) record.how += (record.how.empty() ? "" : ", ") + step;
}

EmptiedList empty(host::HeadlessHost& host, const std::function<void()>& settle, ui::TableView& start) {
    EmptiedList record{FindingViewName(start), RowsOf(start), RowsOf(start), "", false};
    const std::weak_ptr<ui::View> alive = start.weak_from_this();
    bool swiped = false, editTapped = false;
    // Each row takes two steps (its minus, its Delete); a list that stops
    // shrinking is left.
    for (int step = 0; step < 2 * record.rowsBefore + 4; ++step) {
        auto keep = alive.lock();
        auto* list = dynamic_cast<ui::TableView*>(keep.get());
        if (!list || !list->window() || RowsOf(*list) == 0) break;
        if (ui::View* button = rowPart(*list, deleteButton)) {
            host.tap(Middle(*button));
            noteStep(record, "Delete");
        } else if (ui::View* control = rowPart(*list, minus)) {
            host.tap(Middle(*control));
            noteStep(record, "minus");
        } else if (ui::View* edit = list->isEditing() || editTapped ? nullptr : FindLabelled(host.window(), Words("Edit"))) {
            editTapped = true;
            host.tap(Middle(*edit));
            noteStep(record, "Edit");
        } else if (!list->isEditing() && !swiped) {
            // Only where no Edit control is offered: a swipe a list does not
            // take turns the pages.
            swiped = true;
            swipeFirstRow(host, *list);
            settle();
            if (rowPart(*list, deleteButton)) noteStep(record, "swipe");
            continue;
        } else {
            break;
        }
        settle();
    }
    if (auto keep = alive.lock(); auto* list = dynamic_cast<ui::TableView*>(keep.get())) {
        record.rowsLeft = list->window() ? RowsOf(*list) : record.rowsLeft;
        record.editing = list->isEditing();
    }
    return record;
}

}  // namespace

std::vector<EmptiedList> EmptyEveryList(host::HeadlessHost& host, const std::function<void()>& settle) {
    std::vector<EmptiedList> out;
    std::set<const ui::View*> tried;
    // A list emptied may bring another into sight; each is taken once.
    for (int round = 0; round < 8; ++round) {
        ui::TableView* next = nullptr;
        for (ui::TableView* list : deletableListsInFront(host.window()))
            if (!tried.count(list)) {
                next = list;
                break;
            }
        if (!next) break;
        tried.insert(next);
        out.push_back(empty(host, settle, *next));
    }
    return out;
}

}  // namespace tour
