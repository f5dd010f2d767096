// The changing side of tables: editing mode, swipe to delete, animated
// row insertion and deletion, and dragging rows to a new place.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "table_cell_parts.h"
#include "table_layout.h"
#include "table_swipe_recognizer.h"
#include "ui/button.h"
#include "ui/table_view.h"
#include "ui/window.h"

namespace ui {

// ---------------------------------------------------------------- editing mode

void TableView::setEditing(bool editing, bool animated) {
    ensureLoaded();
    if (editing == editing_) return;
    // Hidden before editing_ changes, because hideDeleteConfirmation tells the delegate that
    // editing ended only outside editing mode, and a swiped row is owed that call.
    hideDeleteConfirmation(animated);
    // A drag still under way is finished here, which moves the row to its current target.
    if (moving_) reorderEnded();
    editing_ = editing;
    touchedCell_ = nullptr;
    // A row that cannot be selected while editing does not stay selected.
    if (editing && !allowsSelectionDuringEditing_ && selected_) deselectRowAtIndexPath(*selected_, animated);
    for (auto& [path, cell] : visible_) configureEditing(*cell, path, animated);
}

void TableView::editingControlTapped(TableViewCell& cell) {
    std::optional<IndexPath> p = indexPathForCell(&cell);
    if (!p) return;
    // An insert is committed on the first tap. A delete needs a second step, so its control only
    // shows or hides the confirmation.
    if (cell.editingStyle() == TableViewCellEditingStyle::Insert) {
        if (auto* editor = dynamic_cast<TableViewEditingDataSource*>(dataSource_))
            editor->commitEditingStyle(*this, TableViewCellEditingStyle::Insert, *p);
        return;
    }
    if (deleteConfirmationRow_ == p)
        hideDeleteConfirmation(true);
    else
        showDeleteConfirmation(*p);
}

void TableView::showDeleteConfirmation(const IndexPath& p) {
    // Only one row shows a confirmation at a time, so the previous one is put away first.
    hideDeleteConfirmation(true);
    TableViewCell* cell = cellForRowAtIndexPath(p);
    if (!cell) return;
    std::optional<std::string> title =
        tableDelegate_ ? tableDelegate_->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, p) : std::nullopt;
    deleteConfirmationRow_ = p;
    // Sent only for a swipe, since in editing mode the row is being edited already.
    // hideDeleteConfirmation sends the matching end under the same condition.
    if (!editing_ && tableDelegate_) tableDelegate_->willBeginEditingRowAtIndexPath(*this, p);
    // The cell is looked up again because the delegate calls above may have changed the rows on
    // show.
    if (TableViewCell* c = cellForRowAtIndexPath(p)) c->setShowingDeleteConfirmation(true, true, title.value_or("Delete"));
}

void TableView::hideDeleteConfirmation(bool animated) {
    if (!deleteConfirmationRow_) return;
    IndexPath p = *deleteConfirmationRow_;
    // Cleared before the cell and the delegate are called, so a nested call from either finds
    // nothing to hide and returns.
    deleteConfirmationRow_.reset();
    // The row may have no cell on show, for example after scrolling away. The delegate is told all
    // the same.
    if (TableViewCell* cell = cellForRowAtIndexPath(p)) cell->setShowingDeleteConfirmation(false, animated);
    if (!editing_ && tableDelegate_) tableDelegate_->didEndEditingRowAtIndexPath(*this, p);
}

void TableView::deleteConfirmationTapped(TableViewCell& cell) {
    std::optional<IndexPath> p = indexPathForCell(&cell);
    auto* editor = dynamic_cast<TableViewEditingDataSource*>(dataSource_);
    if (!p || !editor) return;
    // The data source may let go of the table during the commit; this keeps it alive to the end of
    // the method.
    auto keep = weak_from_this().lock();
    // Read before the commit, because the data source may switch the editing mode while it handles
    // it.
    bool swiped = !editing_;
    editor->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *p);
    // The data source normally deleted the row, which ended the
    // confirmation; if it kept the row, put the button away.
    if (deleteConfirmationRow_ == p) hideDeleteConfirmation(true);
    else if (swiped && tableDelegate_ && !deleteConfirmationRow_) tableDelegate_->didEndEditingRowAtIndexPath(*this, *p);
}

// ---------------------------------------------------------------- swipe to delete

bool TableView::swipeToDeleteAllowedAt(Point inTable) {
    // Swiping needs a table that is neither editing nor dragging a row, and a data source that can
    // carry out the deletion.
    if (editing_ || moving_ || !dynamic_cast<TableViewEditingDataSource*>(dataSource_)) return false;
    std::optional<IndexPath> p = indexPathForRowAtPoint(inTable);
    if (!p || !cellForRowAtIndexPath(*p) || !dataSource_->canEditRowAtIndexPath(*this, *p)) return false;
    // Without a delegate a row counts as deletable. With one, only the Delete style allows the
    // swipe.
    TableViewCellEditingStyle style =
        tableDelegate_ ? tableDelegate_->editingStyleForRowAtIndexPath(*this, *p) : TableViewCellEditingStyle::Delete;
    return style == TableViewCellEditingStyle::Delete;
}

void TableView::swipeRecognized(Point inTable) {
    std::optional<IndexPath> p = indexPathForRowAtPoint(inTable);
    if (!p) return;
    // A second swipe on the same row puts its button away again, like a second tap on the editing
    // control.
    if (deleteConfirmationRow_ == p)
        hideDeleteConfirmation(true);
    else
        showDeleteConfirmation(*p);
}

// Null once the recognizer is no longer attached to a view, so callers check it before they touch
// the table.
TableView* SwipeToDeleteRecognizer::table() const { return view() ? &table_ : nullptr; }

void SwipeToDeleteRecognizer::touchesBegan(const TouchList& touches, const Event&) {
    TableView* t = table();
    // Failing on the first touch settles the matter early: touchesMoved then returns at once, as
    // the state is no longer Possible.
    if (!t || numberOfTouches() > 1 || !t->swipeToDeleteAllowedAt(touches.front()->locationInView(t))) {
        setState(State::Failed);
        return;
    }
    // Kept outside the table's own coordinates, which shift when it scrolls.
    start_ = touches.front()->locationInView(nullptr);
}

void SwipeToDeleteRecognizer::touchesMoved(const TouchList& touches, const Event&) {
    if (state() != State::Possible) return;
    Point d = touches.front()->locationInView(nullptr) - start_;
    // Within the slop the direction is not yet clear, so nothing is decided.
    if (std::hypot(d.x, d.y) <= ScrollView::kDragSlop) return;
    TableView* t = table();
    // The finger must go more than twice as far sideways as up or down. Once past the slop, 12
    // across and 5 down is a swipe, while 12 across and 6 down fails. Left and right count alike.
    if (!t || std::abs(d.x) <= 2 * std::abs(d.y)) {
        setState(State::Failed);
        return;
    }
    // The swipe belongs to the row where the finger came down, not the one it has reached by now.
    Point at = t->convertPointFrom(start_, nullptr);
    auto keep = t->weak_from_this().lock();
    setState(State::Ended);
    t->swipeRecognized(at);
}

void SwipeToDeleteRecognizer::touchesEnded(const TouchList&, const Event&) {
    // The finger lifted before the movement was decided. A swipe that has already ended keeps its
    // state.
    if (state() == State::Possible) setState(State::Failed);
}

void SwipeToDeleteRecognizer::touchesCancelled(const TouchList&, const Event&) {
    if (state() == State::Possible) setState(State::Failed);
}

// ---------------------------------------------------------------- updates

void TableView::beginUpdates() {
    ensureLoaded();
    // Calls nest, and only the outermost endUpdates applies the changes. The row methods below
    // open a pair of their own, so a single call takes effect at once, while calls inside a
    // caller's pair are gathered.
    ++updateDepth_;
}

void TableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    // The gathered changes are taken out first, so that updates started by callbacks during
    // applyUpdate go into an empty set.
    Update update = std::move(pendingUpdate_);
    pendingUpdate_ = {};
    applyUpdate(update);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    beginUpdates();
    // These paths name rows as they were before the whole update, whatever the order of calls
    // within it.
    for (const IndexPath& p : paths) pendingUpdate_.deletes.push_back({p, animation});
    endUpdates();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    beginUpdates();
    // These paths name places in the table as it is after the whole update, with the deletions
    // already made.
    for (const IndexPath& p : paths) pendingUpdate_.inserts.push_back({p, animation});
    endUpdates();
}

namespace {

// Where a row that survives an update ends up: rows keep their order, with
// the deleted ones taken out and the inserted ones put in.
struct RowMapping {
    std::vector<std::vector<int>> oldToNew;  // -1: deleted
};

// Pairs the remaining old rows, in order, with the new places that are not insertions. With 5
// rows, row 1 deleted and a row inserted at 3, the free places are 0, 1, 2 and 4, so old rows 0,
// 2, 3 and 4 go there and row 1 maps to -1. Returns false if a path is out of range or the counts
// do not add up.
bool buildMapping(const std::vector<int>& oldCounts, const std::vector<int>& newCounts,
                  const std::set<IndexPath>& deletes, const std::set<IndexPath>& inserts, RowMapping& out) {
    // Only rows can change here; a different number of sections has no mapping.
    if (oldCounts.size() != newCounts.size()) return false;
    for (const IndexPath& p : deletes)
        if (p.section < 0 || p.section >= static_cast<int>(oldCounts.size()) || p.row < 0 || p.row >= oldCounts[p.section])
            return false;
    for (const IndexPath& p : inserts)
        if (p.section < 0 || p.section >= static_cast<int>(newCounts.size()) || p.row < 0 || p.row >= newCounts[p.section])
            return false;
    out.oldToNew.assign(oldCounts.size(), {});
    for (size_t s = 0; s < oldCounts.size(); ++s) {
        int section = static_cast<int>(s);
        std::vector<int> survivorsNew;
        for (int r = 0; r < newCounts[s]; ++r)
            if (!inserts.count({section, r})) survivorsNew.push_back(r);
        std::vector<int>& map = out.oldToNew[s];
        map.assign(static_cast<size_t>(oldCounts[s]), -1);
        size_t next = 0;
        for (int r = 0; r < oldCounts[s]; ++r) {
            if (deletes.count({section, r})) continue;
            // More rows remain than there are places for them; the check after the loop catches
            // the opposite case.
            if (next >= survivorsNew.size()) return false;
            map[r] = survivorsNew[next++];
        }
        if (next != survivorsNew.size()) return false;
    }
    return true;
}

// The frame a row leaves to or arrives from.
Rect offstageFrame(const Rect& frame, TableViewRowAnimation animation, double width) {
    switch (animation) {
        case TableViewRowAnimation::Right:
            return frame.offsetBy(width, 0);
        case TableViewRowAnimation::Left:
            return frame.offsetBy(-width, 0);
        case TableViewRowAnimation::Top:
            return frame.offsetBy(0, -frame.height());
        case TableViewRowAnimation::Bottom:
            return frame.offsetBy(0, frame.height());
        default:
            // Animations without a direction keep the frame and show only through the alpha.
            return frame;
    }
}

}  // namespace

void TableView::applyUpdate(const Update& update) {
    if (update.deletes.empty() && update.inserts.empty()) return;
    ensureLoaded();
    auto keep = weak_from_this().lock();
    // The old counts have to be read before rebuildLayout replaces them with the data source's new
    // ones.
    std::vector<int> oldCounts;
    for (int s = 0; s < layout_->sectionCount(); ++s) oldCounts.push_back(layout_->rowCount(s));
    // Maps drop duplicates: a path named twice counts once, with the animation given last.
    std::map<IndexPath, TableViewRowAnimation> deletes, inserts;
    for (auto& [p, a] : update.deletes) deletes[p] = a;
    for (auto& [p, a] : update.inserts) inserts[p] = a;
    rebuildLayout();
    std::vector<int> newCounts;
    for (int s = 0; s < layout_->sectionCount(); ++s) newCounts.push_back(layout_->rowCount(s));
    std::set<IndexPath> deleted, inserted;
    for (auto& [p, a] : deletes) deleted.insert(p);
    for (auto& [p, a] : inserts) inserted.insert(p);
    RowMapping mapping;
    if (!buildMapping(oldCounts, newCounts, deleted, inserted, mapping)) {
        // The data source's counts do not match what it said it changed:
        // show what it holds now instead of guessing.
        std::fprintf(stderr, "TableView: row counts after an update do not match its deletions and insertions; "
                             "reloading the table\n");
        reloadData();
        return;
    }
    auto remap = [&](const IndexPath& p) -> std::optional<IndexPath> {
        if (p.section < 0 || p.section >= static_cast<int>(mapping.oldToNew.size())) return std::nullopt;
        const auto& map = mapping.oldToNew[p.section];
        if (p.row < 0 || p.row >= static_cast<int>(map.size()) || map[p.row] < 0) return std::nullopt;
        return IndexPath{p.section, map[p.row]};
    };

    // The completion below needs a weak pointer to the table to recycle a leaving cell. A table
    // without shared ownership therefore updates without animation, or such cells would never be
    // recycled.
    bool animate = window() && View::areAnimationsEnabled() && !weak_from_this().expired();
    double width = bounds().width();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    // Surviving cells by their new path and old frame. A cell that leaves
    // the screen may come straight back from the reuse pool for another
    // row, so both must match for it to count as moving.
    std::map<TableViewCell*, std::pair<IndexPath, Rect>> oldFrames;
    std::vector<std::pair<std::shared_ptr<TableViewCell>, TableViewRowAnimation>> leaving;
    for (auto& [p, cell] : visible_) {
        if (std::optional<IndexPath> q = remap(p)) {
            moved[*q] = cell;
            oldFrames[cell.get()] = {*q, cell->frame()};
        } else {
            leaving.push_back({cell, deletes.count(p) ? deletes[p] : TableViewRowAnimation::Fade});
        }
    }
    // The shown cells take their new paths before tile runs, so that it keeps them for the same
    // rows and fetches only the missing ones.
    visible_ = std::move(moved);
    if (selected_) selected_ = remap(*selected_);
    if (deleteConfirmationRow_) {
        std::optional<IndexPath> q = remap(*deleteConfirmationRow_);
        // The delegate gets the old path, since a deleted row has no new one.
        if (!q && !editing_ && tableDelegate_) tableDelegate_->didEndEditingRowAtIndexPath(*this, *deleteConfirmationRow_);
        deleteConfirmationRow_ = q;
    }
    if (touchedCell_ && !indexPathForCell(touchedCell_)) touchedCell_ = nullptr;

    // Everything to its new place at once, then, when animating, back to
    // where it was and on to the new place.
    tile();
    for (auto& [cell, animation] : leaving) {
        if (touchedCell_ == cell.get()) touchedCell_ = nullptr;
        if (!animate || animation == TableViewRowAnimation::None) {
            recycle(cell);
            continue;
        }
        // dying_ keeps the cell alive while it moves out. It is recycled only afterwards, so it
        // cannot be given to another row in the meantime.
        dying_.push_back(cell);
        std::weak_ptr<View> weakCell = cell;
        std::weak_ptr<View> weakTable = weak_from_this();
        Rect to = offstageFrame(cell->frame(), animation, width);
        View::animate(kRowAnimationDuration, [cell = cell.get(), to, animation = animation] {
            cell->setFrame(to);
            // Cells that slide out sideways travel the full table width and stay opaque. The
            // others move by their own height at most, so they also fade.
            if (animation != TableViewRowAnimation::Right && animation != TableViewRowAnimation::Left) cell->setAlpha(0);
        }, [this, weakCell, weakTable](bool) {
            auto table = weakTable.lock();
            auto c = std::dynamic_pointer_cast<TableViewCell>(weakCell.lock());
            if (!table || !c) return;
            // The members may be used only now that the lock has shown the table to be still
            // there.
            dying_.erase(std::remove(dying_.begin(), dying_.end(), c), dying_.end());
            recycle(c);
        });
    }
    if (!animate) return;
    for (auto& [p, cell] : visible_) {
        Rect final = cell->frame();
        auto it = oldFrames.find(cell.get());
        if (it != oldFrames.end() && it->second.first == p) {
            if (it->second.second == final) continue;
            // tile has already put the cell in its new place, so it jumps back first and then
            // slides. If row 0 of 44-point rows is deleted, row 3 goes back to 132 and moves to
            // 88.
            View::performWithoutAnimation([c = cell.get(), &it] { c->setFrame(it->second.second); });
            View::animate(kRowAnimationDuration, [c = cell.get(), final] { c->setFrame(final); });
            continue;
        }
        auto inserted = inserts.find(p);
        TableViewRowAnimation animation = inserted == inserts.end() ? TableViewRowAnimation::None : inserted->second;
        // A row that merely came into view because others moved was not inserted, so it appears in
        // place.
        if (animation == TableViewRowAnimation::None) continue;
        // An inserted row starts where a deleted one with the same animation would end, and runs
        // the same path in reverse.
        View::performWithoutAnimation([&, c = cell.get()] {
            c->setFrame(offstageFrame(final, animation, width));
            if (animation != TableViewRowAnimation::Right && animation != TableViewRowAnimation::Left) c->setAlpha(0);
        });
        View::animate(kRowAnimationDuration, [c = cell.get(), final] {
            c->setFrame(final);
            c->setAlpha(1);
        });
    }
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation) {
    ensureLoaded();
    // Reloading is only for rows whose content changed. If the counts differ as well, the given
    // paths cannot be relied on and the whole table is reloaded.
    std::vector<int> oldCounts;
    for (int s = 0; s < layout_->sectionCount(); ++s) oldCounts.push_back(layout_->rowCount(s));
    rebuildLayout();
    for (int s = 0; s < layout_->sectionCount(); ++s)
        if (s >= static_cast<int>(oldCounts.size()) || oldCounts[s] != layout_->rowCount(s)) {
            reloadData();
            return;
        }
    // The loop above sees only the sections that exist now; this catches sections that have gone.
    if (static_cast<int>(oldCounts.size()) != layout_->sectionCount()) {
        reloadData();
        return;
    }
    std::set<IndexPath> fresh;
    for (const IndexPath& p : paths) {
        auto it = visible_.find(p);
        if (it == visible_.end()) continue;
        // Done while the cell is still in visible_, so that it can be found and its button
        // removed.
        if (deleteConfirmationRow_ == p) hideDeleteConfirmation(false);
        // With the cell returned to the pool and its entry erased, tile finds a gap and fills it
        // with a newly configured cell.
        recycle(it->second);
        visible_.erase(it);
        fresh.insert(p);
    }
    tile();
    if (animation == TableViewRowAnimation::None || !window() || !View::areAnimationsEnabled()) return;
    for (const IndexPath& p : fresh) {
        TableViewCell* cell = cellForRowAtIndexPath(p);
        if (!cell) continue;
        // The new cells fade in whichever animation was asked for, since they stay in place.
        View::performWithoutAnimation([&] { cell->setAlpha(0); });
        View::animate(kRowAnimationDuration, [cell] { cell->setAlpha(1); });
    }
}

// ---------------------------------------------------------------- moving rows

IndexPath TableView::movedPosition(const IndexPath& p) const {
    // Gives a row's place as if the dragged one had already been dropped: first the gap at the
    // source closes, then one opens at the target. Dragging row 1 to 3 turns row 2 into 1 and row
    // 3 into 2, while row 4 goes to 3 and back to 4.
    if (!moving_) return p;
    const IndexPath& from = moving_->source;
    const IndexPath& to = moving_->target;
    if (p == from) return to;
    IndexPath q = p;
    if (q.section == from.section && q.row > from.row) --q.row;
    if (q.section == to.section && q.row >= to.row) ++q.row;
    return q;
}

IndexPath TableView::proposedMoveTarget(double y) const {
    const IndexPath& from = moving_->source;
    int sections = layout_->sectionCount();
    // The row whose place the dragged row's middle is over.
    for (int s = 0; s < sections; ++s) {
        // Below the end of this section the next one is tried. The last section takes everything
        // further down.
        if (y >= layout_->sectionBottom(s) && s + 1 < sections) continue;
        // The dragged row does not count in its own section. With 5 rows the possible targets
        // there are 0 to 4, but 0 to 5 in another section of 5, where it can be added at the end.
        int count = layout_->rowCount(s) - (s == from.section ? 1 : 0);
        if (y < moveLayout_->rowsTop(s)) return {s, 0};
        for (int r = 0; r < count; ++r) {
            IndexPath shown{s, r};
            double top = moveLayout_->rowTop(shown);
            double h = moveLayout_->rowHeight(shown);
            if (y < top + h) return shown;
        }
        return {s, std::max(0, count)};
    }
    return from;
}

void TableView::relayoutForMove(bool animated) {
    // Always worked out from the unmoved layout, so that successive targets do not add up.
    moveLayout_ = std::make_unique<TableLayout>(layout_->withRowMoved(moving_->source, moving_->target));
    auto place = [&] {
        // visible_ still has the paths from before the drag, and the dragged cell is not in it, so
        // that cell stays under the finger.
        for (auto& [p, cell] : visible_) placeCell(*cell, p);
    };
    if (animated && window())
        View::animate(0.2, place);
    else
        place();
}

void TableView::reorderBegan(TableViewCell& cell, Point inTable) {
    auto* mover = dynamic_cast<TableViewMovingDataSource*>(dataSource_);
    std::optional<IndexPath> p = indexPathForCell(&cell);
    if (!mover || !p || moving_ || !editing_) return;
    hideDeleteConfirmation(false);
    auto it = visible_.find(*p);
    Move move;
    move.cell = it->second;
    move.source = move.target = *p;
    // The distance from the row's top to the finger, so that the row does not jump: a touch at 150
    // on a row at 132 gives 18.
    move.grabOffset = inTable.y - cell.frame().y();
    // From here on moving_ owns the cell, not visible_; the pointer was copied above, before the
    // entry goes.
    visible_.erase(it);
    moving_ = std::move(move);
    relayoutForMove(false);
    bringSubviewToFront(&cell);
    View::performWithoutAnimation([&] { cell.setAlpha(0.85); });
}

void TableView::reorderMoved(Point inTable) {
    if (!moving_) return;
    TableViewCell& cell = *moving_->cell;
    Rect f = cell.frame();
    // The row stays within the content: with a content height of 440 and a row of 44, its top runs
    // from 0 to 396.
    double y = std::clamp(inTable.y - moving_->grabOffset, 0.0, std::max(0.0, layout_->contentHeight() - f.height()));
    View::performWithoutAnimation([&] { cell.setFrame(Rect(f.x(), y, f.width(), f.height())); });
    // Near the top or bottom edge the table scrolls along.
    Rect b = bounds();
    double step = 0;
    // At most 10 points per call and not past the top: with 4 points left to scroll, the step is
    // 4.
    if (inTable.y < b.y() + 20) step = -std::min(10.0, b.y());
    if (inTable.y > b.maxY() - 20) step = std::min(10.0, maximumContentOffset().y - b.y());
    if (step != 0) setContentOffset({b.x(), b.y() + step}, false);

    IndexPath proposed = proposedMoveTarget(y + f.height() / 2);
    IndexPath target = tableDelegate_
                           ? tableDelegate_->targetIndexPathForMoveFromRowAtIndexPath(*this, moving_->source, proposed)
                           : proposed;
    // A redirect outside the table keeps the row where it is.
    int limit = target.section >= 0 && target.section < layout_->sectionCount()
                    ? layout_->rowCount(target.section) - (target.section == moving_->source.section ? 1 : 0)
                    : -1;
    // The limit is the section's row count, or one less in the source section. It is -1 for a
    // section that does not exist, so any row there is refused.
    if (target.row < 0 || target.row > limit) target = moving_->source;
    // The other rows are laid out again only when the target changes, so small movements do not
    // restart their animation.
    if (target == moving_->target) return;
    moving_->target = target;
    relayoutForMove(true);
}

void TableView::reorderEnded() {
    if (!moving_) return;
    auto keep = weak_from_this().lock();
    Move move = std::move(*moving_);
    std::shared_ptr<TableViewCell> cell = move.cell;
    // Every shown row takes its new index path.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> rekeyed;
    // movedPosition reads moving_, so the shown rows and the selection have to be converted before
    // it is reset.
    for (auto& [p, c] : visible_) rekeyed[movedPosition(p)] = c;
    rekeyed[move.target] = cell;
    if (selected_) selected_ = movedPosition(*selected_);
    moving_.reset();
    moveLayout_.reset();
    visible_ = std::move(rekeyed);
    if (move.source != move.target) {
        // The data source moves its row before the layout is rebuilt, because a move between
        // sections changes the counts that the rebuild reads.
        if (auto* mover = dynamic_cast<TableViewMovingDataSource*>(dataSource_))
            mover->moveRowAtIndexPath(*this, move.source, move.target);
    }
    rebuildLayout();
    // The cell's place under the finger is remembered, because tile puts it at its final one. It
    // is then set back and slides home from where it was let go.
    Rect start = cell->frame();
    tile();
    Rect final = cell->frame();
    View::performWithoutAnimation([&] {
        cell->setFrame(start);
        cell->setAlpha(1);
    });
    if (window() && View::areAnimationsEnabled())
        View::animate(0.2, [c = cell.get(), final] { c->setFrame(final); });
    else
        cell->setFrame(final);
}

}  // namespace ui
