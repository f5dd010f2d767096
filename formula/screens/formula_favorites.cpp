// The favourites and the history of ZRFormulaController, and the star of
// its top bar. Entries are told apart by their "UUID" only; an item without
// one matches no entry.
#include <optional>
#include <vector>

#include "library/formula_engine.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_controller.h"
#include "screens/formula_images.h"
#include "store/book_commit.h"
#include "ui/button.h"

namespace {

// The index of the first child of `root` with the item's UUID, or -1.
int indexOfItem(const QMFormulaDictionary& root, const QMFormulaDictionary& item) {
    const auto uuid = item.formulaUUID();
    if (!uuid) return -1;
    const foundation::Array children = root.formulaChildArray().value_or(foundation::Array());
    for (std::size_t i = 0; i < children.size(); ++i)
        if (auto entry = FormulaItemFromValue(children.at(i)); entry && entry->formulaUUID() == uuid)
            return static_cast<int>(i);
    return -1;
}

// The library's own item with this UUID, wherever it stands now; none when
// the library no longer holds it.
std::optional<QMFormulaDictionary> libraryItemWithUUID(const std::optional<std::string>& uuid) {
    const FormulaEngine* engine = formulaModuleState().m_pFormulaEngine.get();
    if (!engine || !uuid) return std::nullopt;
    std::vector<QMFormulaDictionary> pending{engine->root()};
    while (!pending.empty()) {
        const QMFormulaDictionary node = pending.back();
        pending.pop_back();
        for (const foundation::Value& value : node.formulaChildArray().value_or(foundation::Array())) {
            auto child = FormulaItemFromValue(value);
            if (!child) continue;
            if (child->formulaUUID() == uuid) return child;
            if (child->formulaType() == std::string(kFormulaTypeList)) pending.push_back(*child);
        }
    }
    return std::nullopt;
}

}  // namespace

void ZRFormulaController::addHistory(const QMFormulaDictionary& item) {
    FormulaModuleState& state = formulaModuleState();
    // Reopening an entry of the history keeps the history's order.
    if (state.m_bOpenedFromHistory) {
        state.m_bOpenedFromHistory = 0;
        return;
    }
    QMFormulaDictionary& history = state.m_pHistoryRoot;
    auto children = history.formulaChildArray();
    if (!children) {
        history.setFormulaChildArray(foundation::Array());
        children = history.formulaChildArray();
    }
    if (const int old = indexOfItem(history, item); old >= 0) children->removeAt(static_cast<std::size_t>(old));
    children->insert(0, foundation::Value(item.dictionary()));
    // Written as it changes (atomically), so a process that dies keeps it.
    saveData();
}

bool ZRFormulaController::isExistInFavoriteList(const QMFormulaDictionary& item) const {
    return indexOfItem(formulaModuleState().m_pFavoritesRoot, item) >= 0;
}

void ZRFormulaController::addToFavoriteList(const QMFormulaDictionary& item) {
    if (!isExistInFavoriteList(item)) FormulaEngine::insertItem(item, formulaModuleState().m_pFavoritesRoot);
}

void ZRFormulaController::removeFromFavoriteList(const QMFormulaDictionary& item) {
    const QMFormulaDictionary& favorites = formulaModuleState().m_pFavoritesRoot;
    if (const int index = indexOfItem(favorites, item); index >= 0)
        if (auto children = favorites.formulaChildArray()) children->removeAt(static_cast<std::size_t>(index));
}

void ZRFormulaController::addFavorite() {
    const auto& node = curNode();
    if (!node) return;
    if (isExistInFavoriteList(*node))
        removeFromFavoriteList(*node);
    else if (libraryItemWithUUID(node->formulaUUID()))  // never a favourite of a formula in no book
        addToFavoriteList(*node);
    updateButtonState();
    if (_favoritesViewCtrl) _favoritesViewCtrl->ReloadData();
    saveData();
}

void ZRFormulaController::updateButtonState() {
    const auto& node = curNode();
    const bool favourite = node && isExistInFavoriteList(*node);
    favoriteImageName_ = favourite ? "fImages/Favorite.png" : "fImages/NotFavorite.png";
    if (btnAddRemoveFavorite)
        btnAddRemoveFavorite->setImage(FormulaResourceImage(favoriteImageName_), ui::kControlStateNormal);
}

void ZRFormulaController::libraryDidChange() {
    const auto node = curNode();
    if (!node) return;
    const auto live = libraryItemWithUUID(node->formulaUUID());
    if (live && live->sameObject(*node)) return;
    if (live) {
        // Edited or moved: the page shows the library's version, and the
        // user stays on the tab they saved from (the list, after an edit).
        const std::uint32_t form = curForm();
        const int shown = mode_;
        setCurNode(live);
        if (form < static_cast<std::uint32_t>(live->formulaFormArray().value_or(foundation::Array()).size()))
            calculation_.curForm = form;
        if (isViewLoaded()) displayCaculated();
        if (shown != kFormulaTabCalculate && mode_ == kFormulaTabCalculate && shown >= kFormulaTabFormulas &&
            shown <= kFormulaTabHistory)
            showListTab(shown);
        updateButtonState();
        return;
    }
    // Removed: nothing is left to calculate or to star.
    setCurNode(std::nullopt);
    if (isViewLoaded()) displayCaculated();
    updateButtonState();
    if (mode_ == kFormulaTabCalculate) onFormulas();
}
