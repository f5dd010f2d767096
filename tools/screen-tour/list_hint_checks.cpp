/*
 * Reports lists that hold no rows while no text in sight over them says why. The view tree is
 * flattened once into a vector of shown entries, and that same vector, with the list's index, goes
 * to the search for a hint. Positions in it matter: they tell a list's own subviews from views
 * elsewhere on the screen.
 */
#include "list_hint_checks.h"

#include <cctype>
#include <string>

#include "shown_views.h"
#include "ui/control.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "ui/typing_note.h"

namespace tour {

// The sum runs over the sections, so a list with no sections counts 0, just like one whose
// sections are all empty.
int RowsOf(const ui::TableView& list) {
    auto& table = const_cast<ui::TableView&>(list);
    int rows = 0;
    for (int section = 0; section < table.numberOfSections(); ++section) rows += table.numberOfRowsInSection(section);
    return rows;
}

namespace {

// Bytes from 0x80 up count as letters, so UTF-8 text in a non-Latin script passes, while "12:30"
// or "+" does not.
bool spellsWords(const std::string& text) {
    for (char c : text)
        if (std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Is the view a part of a row, of a control (its title) or of a section's
// header or footer of `list`? Such a text tells no reason.
bool partOfRowOrControl(const ui::View& view, const ui::View& list) {
    // The walk starts at the parent, so the view itself is not tested, and it ends before `list`
    // or at the top of the tree.
    for (const ui::View* v = view.superview(); v && v != &list; v = v->superview())
        if (dynamic_cast<const ui::TableViewCell*>(v) || dynamic_cast<const ui::Control*>(v)) return true;
    return false;
}

// Titles are matched by place: each rectangle is converted to window points, which `text` must be
// in too.
bool inSectionTitle(ui::TableView& list, const ui::Rect& text) {
    const ui::Point middle(text.midX(), text.midY());
    for (int section = 0; section < list.numberOfSections(); ++section)
        for (const ui::Rect& r : {list.rectForHeaderInSection(section), list.rectForFooterInSection(section)})
            if (!r.isNull() && HasRoom(r) && list.convertRect(r, nullptr).contains(middle)) return true;
    return false;
}

// A text in sight whose middle lies on the list's visible part: a hint
// laid over the list or drawn in it.
bool hintOver(const std::vector<ShownEntry>& shown, size_t listAt) {
    const ShownEntry& list = shown[listAt];
    auto& table = const_cast<ui::TableView&>(dynamic_cast<const ui::TableView&>(*list.view));
    for (size_t k = 0; k < shown.size(); ++k) {
        const auto* label = dynamic_cast<const ui::Label*>(shown[k].view);
        if (!label || dynamic_cast<const ui::TypingNote*>(label) || !spellsWords(label->text())) continue;
        if (!HasRoom(shown[k].visible) || HiddenBehind(shown, k, shown[k].visible)) continue;
        const ui::Point middle(shown[k].visible.midX(), shown[k].visible.midY());
        if (!list.visible.contains(middle)) continue;
        // With the list at 4 and its `end` at 9, entries 5 to 8 lie inside it.
        const bool inList = k > listAt && k < list.end;
        if (inList && (partOfRowOrControl(*label, table) || inSectionTitle(table, shown[k].visible))) continue;
        // Without this, a button's title that happens to lie over the list would pass as a hint.
        if (!inList && partOfRowOrControl(*label, *shown.front().view)) continue;
        return true;
    }
    return false;
}

}  // namespace

std::vector<Finding> EmptyListsWithoutHint(const ui::View& root) {
    const std::vector<ShownEntry> shown = ShownViews(root);
    std::vector<Finding> out;
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto* list = dynamic_cast<const ui::TableView*>(shown[i].view);
        // The visible part is measured, so a large list clipped to a sliver is passed over.
        if (!list || shown[i].visible.height() < kSmallestEmptyList || shown[i].visible.width() < kSmallestEmptyList)
            continue;
        if (RowsOf(*list) > 0 || HiddenBehind(shown, i, shown[i].visible) || hintOver(shown, i)) continue;
        out.push_back({FindingKind::EmptyList, FindingViewName(*list),
                       "no rows, and no text over its " + FindingFigure(shown[i].visible.width()) + " x " +
                           FindingFigure(shown[i].visible.height()) + " pt says why"});
    }
    return out;
}

}  // namespace tour
