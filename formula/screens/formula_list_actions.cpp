// The item sheet of a row's icon and its answers: edit, move (handed to the
// book explorer), and remove after a question. The acted-on item is kept by
// its key, so an answer acts only on a row that still holds that item.
#include "library/held_items.h"
#include "library/module_state.h"
#include "library/shown_names.h"
#include "shell/language_manager.h"
#include "screens/formula_view_controller.h"
#include "screens/ui_image_control.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "store/byte_cursor.h"
#include "ui/action_sheet.h"
#include "ui/alert_view.h"
#include "shell/filled_text.h"

namespace {

constexpr int kFullSheetTag = 6636;
constexpr int kShortSheetTag = 6637;
constexpr int kConfirmTag = 6638;


// What the category of `key` holds anywhere below it, by kind, by its
// exact stored path.
HeldItems heldBelow(const BookItemKey& key) {
    std::vector<_fornode> list;
    const bool read = ReadBookNodes(key.book, list, false).ok();
    const std::vector<std::string> traces = DeriveTraces(list);
    const std::string below = key.trace + key.name + "/";
    HeldItems held;
    for (std::size_t i = 0; read && i < list.size(); ++i)
        if (traces[i].starts_with(below)) held.add(list[i].m_uiNodeType);
    ClearNodeList(list);
    return held;
}

bool sameKey(const BookItemKey& a, const BookItemKey& b) {
    return a.book == b.book && a.trace == b.trace && a.name == b.name && a.type == b.type;
}

// "<text>" with each "%s" replaced by the next of `fillers`.
std::string filledIn(std::string text, const std::vector<std::string>& fillers) {
    return shell::FilledText(std::move(text), std::vector<std::string>(fillers));
}

}  // namespace

void FormulaViewController::onItemAction(UIImageControl& sender) {
    const int row = sender.tag() - kRowTagBase;
    if (row < 0 || row >= static_cast<int>(rows().size())) return;
    // A book has no actions of its own: its folder icon opens it, as the
    // row does.
    if (!keyOfRow(row)) {
        openItem(row);
        return;
    }
    showItemSheet(row);
}

void FormulaViewController::showItemSheet(int row) {
    const std::optional<BookItemKey> key = keyOfRow(row);
    if (!key) return;  // a book row has no actions
    rebuildLegacyRows();
    FormulaModuleState& state = formulaModuleState();
    state.m_nActionRow = row;
    if (!rowHasRecord(row)) {
        const std::string problem = rowProblem(row);
        const LanguageManager& texts = LanguageManager::shared();
        auto alert = std::make_shared<ui::AlertView>(
            texts.getText("kFormulaWarning", "Formula", "Warning!"),
            problem.empty() ? texts.getText("kFormulaItemNotFound", "Formula", kItemNotFound) : problem, nullptr, "OK");
        alert->show();
        return;
    }
    std::optional<FORMULA_NODE_INFO> item = resolveRowItem(row);
    if (!item) return;
    const bool whole = item->m_NodeInfo.m_uiNodeType == kFormulaNodeCategory ||
                       (item->m_NodeInfo.pFormulasDes && item->m_NodeInfo.pFormulasDet);
    FreeNodeInfoRecords(*item);
    // The question follows the acted-on item.
    m_Node.m_uiNodeType = key->type;
    pendingRemoval_ = key;
    const LanguageManager& texts = LanguageManager::shared();
    const std::string move = texts.getText("kMove", "Formula", "Move"), remove = texts.getText("kRemove", "Formula", "Remove");
    std::vector<std::string> buttons = whole ? std::vector<std::string>{texts.getText("kEdit", "More", "Edit"), move, remove}
                                             : std::vector<std::string>{move, remove};
    auto sheet = std::make_shared<ui::ActionSheet>(shownNameAtRow(row), this, texts.getText("kCancel", "More", "Cancel"),
                                                   std::nullopt, std::move(buttons));
    sheet->setTag(whole ? kFullSheetTag : kShortSheetTag);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    if (view()) sheet->showInView(*view());
}

void FormulaViewController::askToRemove(bool category) {
    // The question names what goes; with nothing asked about there is none.
    if (!pendingRemoval_) return;
    const LanguageManager& texts = LanguageManager::shared();
    const std::string name = shownNameAtRow(formulaModuleState().m_nActionRow);
    std::string asked;
    if (!category) {
        // A formula's removal names it, the category it stands in and its
        // book, as the list shows them: a search's hits of one name are told
        // apart.
        const std::vector<std::string> categories = ShownTraceNames(pendingRemoval_->book, pendingRemoval_->trace);
        const std::string book = ShownBookName(pendingRemoval_->book);
        asked = categories.empty()
                    ? filledIn(texts.getText("kFormulaRemoveFormulaTop", "Formula", "Delete the formula \"%s\" of \"%s\"?"),
                               {name, book})
                    : filledIn(texts.getText("kFormulaRemoveFormulaIn", "Formula",
                                             "Delete the formula \"%s\" in \"%s\" of \"%s\"?"),
                               {name, categories.back(), book});
    } else {
        // A category's removal takes everything in it: the question names
        // the category as the row shows it and what goes with it, by kind.
        const HeldItems held = heldBelow(*pendingRemoval_);
        asked = held.total() == 0
                    ? filledIn(texts.getText("kFormulaRemoveCategoryEmpty", "Formula", "Remove the empty category \"%s\"?"),
                               {name})
                    : filledIn(texts.getText("kFormulaRemoveCategory", "Formula",
                                             "Removing the category \"%s\" deletes all it holds: %s. Remove it?"),
                               {name, HeldItemsText(held)});
    }
    auto sheet = std::make_shared<ui::ActionSheet>(asked, this,
        texts.getText("kNo", "More", "No"), std::nullopt, std::vector<std::string>{texts.getText("kYes", "More", "Yes")});
    sheet->setTag(kConfirmTag);
    sheet->setActionSheetStyle(ui::ActionSheetStyle::BlackOpaque);
    if (view()) sheet->showInView(*view());
}

void FormulaViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
    const int row = formulaModuleState().m_nActionRow;
    // Every answer acts only while the row still holds the item it was asked for.
    const std::optional<BookItemKey> now = keyOfRow(row);
    const bool stillThere = now && pendingRemoval_ && sameKey(*now, *pendingRemoval_);
    switch (sheet.tag()) {
        case kShortSheetTag:
            if (!stillThere) return;
            if (index == 0) moveItem();
            if (index == 1) askToRemove(false);
            return;
        case kFullSheetTag:
            if (!stillThere) return;
            if (index == 0) editFormulaWithIndex(row);
            if (index == 1) moveItem();
            if (index == 2) askToRemove(m_Node.m_uiNodeType == kFormulaNodeCategory);
            return;
        case kConfirmTag:
            if (index != 0 || !stillThere) return;
            // The legacy row must still stand for the asked-about item.
            rebuildLegacyRows();
            if (rowHasRecord(row)) removeFormulaWithIndex(row);
            pendingRemoval_.reset();
            return;
        default:
            return;
    }
}

void FormulaViewController::moveItem() {
    FormulaModuleState& state = formulaModuleState();
    FORMULA_NODE_INFO& selected = state.m_SelectedItemInfo;
    FreeNodeInfoRecords(selected);
    selected = FORMULA_NODE_INFO{};
    // A row outside the list, or a book name or trace over its field, is
    // refused: nothing changes.
    std::optional<FORMULA_NODE_INFO> item = resolveRowItem(state.m_nActionRow);
    if (!item) return;
    selected = *item;  // takes over the record's own copies
    state.m_nPendingMove = 0;
    foundation::NotificationCenter::defaultCenter().post("openExplorer", this);
}
