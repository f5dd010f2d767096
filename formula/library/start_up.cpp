#include "library/start_up.h"

#include <cstdio>
#include <memory>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "graphics/text_metrics.h"
#include "library/common.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "store/favorites_file.h"
#include "tree/formula_tree.h"

using foundation::Array;

namespace {

QMFormulaDictionary newRoot(const char* name) {
    QMFormulaDictionary root;
    root.setFormulaName(name);
    root.setFormulaType(kFormulaTypeList);
    root.setFormulaChildArray(Array());
    return root;
}

std::string documentsFile(const char* name) { return foundation::applicationDocumentsPath() + "/" + name; }

QMFormulaDictionary readRoot(const char* file, QMFormulaDictionary (*makeNew)()) {
    auto root = QMFormulaDictionary::initFormulaWithContentsOfFile(documentsFile(file));
    return root ? *root : makeNew();
}

// Reads every sound record of the old favourites file into new items.
std::vector<QMFormulaDictionary> readLegacyFavorites(std::FILE* file) {
    std::vector<QMFormulaDictionary> items;
    for (;;) {
        FORMULA_NODE_INFO record{};
        if (!ReadFavoriteRecord(&record, file)) break;
        QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.m_NodeInfo);
        FormulaEngine::generateUUIDForAllItem(item);
        items.push_back(item);
        DeleteFormulaDes(&record.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&record.m_NodeInfo.pFormulasDet);
    }
    return items;
}

void migrateLegacyFavorites(QMFormulaDictionary favorites) {
    const std::string legacyPath = documentsFile("FormulasFavorites.sav");
    std::FILE* file = std::fopen(legacyPath.c_str(), "rb");
    if (!file) return;
    std::vector<QMFormulaDictionary> migrated = readLegacyFavorites(file);
    std::fclose(file);
    if (migrated.empty()) {
        foundation::removeItem(legacyPath);
        return;
    }
    auto children = favorites.formulaChildArray();
    const std::size_t before = children ? children->size() : 0;
    for (const QMFormulaDictionary& item : migrated) FormulaEngine::insertItem(item, favorites);
    if (favorites.writeFormulaToFile(documentsFile("FavoritesHistory.data"), true)) {
        foundation::removeItem(legacyPath);
        return;
    }
    // Not saved: keep the old file for the next start and take the items back
    // out, so they are not saved (and later migrated) a second time.
    if (auto now = favorites.formulaChildArray())
        while (now->size() > before) now->removeAt(now->size() - 1);
}

}  // namespace

QMFormulaDictionary NewHistoryRoot() { return newRoot("History"); }
QMFormulaDictionary NewFavoritesRoot() { return newRoot("Favorites"); }

void InitFormulaModule() {
    FormulaModuleState& state = formulaModuleState();
    state.m_strResourcePath = foundation::resourcePath();
    state.m_pOpenBookTree = std::make_unique<CTreeDataFormula>();
    state.m_pFormulaEngine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
    LoadFormulaSettings();
    initApplication();
    state.m_nCurrentNode = -1;
}

void initApplication() {
    FormulaModuleState& state = formulaModuleState();
    state.m_strCurrentBook.clear();
    state.m_pTextColor = gfx::Color(0, 0, 0, 1);
    state.m_pMatchColor = gfx::Color(1.0, 184.0 / 255.0, 0, 1);
    state.m_pListFont = gfx::Font::system(16);
    state.m_pHistoryRoot = readRoot("FormulaHistory.data", NewHistoryRoot);
    state.m_pFavoritesRoot = readRoot("FavoritesHistory.data", NewFavoritesRoot);
    if (state.m_vecCharSizes.empty()) {
        const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
        for (const char* c = kFormulaCharSizeAlphabet; *c; ++c)
            state.m_vecCharSizes.push_back(metrics.measureLine(std::string(1, *c), state.m_pListFont));
    }
    migrateLegacyFavorites(state.m_pFavoritesRoot);
}
