#include "library/start_up.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "graphics/text_metrics.h"
#include "library/common.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "foundation/replace_files.h"
#include "foundation/user_file.h"
#include "store/book_commit.h"
#include "store/book_sources.h"
#include "store/byte_cursor.h"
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
    std::optional<QMFormulaDictionary> root;
    foundation::readUserFile(documentsFile(file), [&](std::span<const std::uint8_t> bytes) {
        root = QMFormulaDictionary::initFormulaWithFileBytes({bytes.begin(), bytes.end()});
        return root.has_value();
    });
    return root ? *root : makeNew();
}

// The old favourites file: its records one after the other, to its end.
// A damaged record stops the reading; the records before it are sound.
struct LegacyFavorites {
    std::vector<QMFormulaDictionary> items;
    bool whole = true;  // every record read, up to the file's end
};

LegacyFavorites readLegacyFavorites(std::span<const std::uint8_t> bytes) {
    LegacyFavorites read;
    ByteCursor in(bytes);
    while (!in.atEnd()) {
        FORMULA_NODE_INFO record{};
        if (!ReadFavoriteRecord(&record, in)) {
            read.whole = false;
            break;
        }
        QMFormulaDictionary item = FormulaEngine::dictionaryForNode(record.m_NodeInfo);
        FormulaEngine::generateUUIDForAllItem(item);
        read.items.push_back(item);
        DeleteFormulaDes(&record.m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&record.m_NodeInfo.pFormulasDet);
    }
    return read;
}

void migrateLegacyFavorites(QMFormulaDictionary favorites) {
    const std::string legacyPath = documentsFile("FormulasFavorites.sav");
    // Sound only when it holds records, each read up to the end (an empty
    // file counts as damaged, as for every user file). A damaged file is
    // kept aside and the user told, as every user file is;
    // the favourites before the damage still move in.
    const foundation::UserFileBytes file =
        foundation::readUserFile(legacyPath, [](std::span<const std::uint8_t> bytes) {
            return !bytes.empty() && readLegacyFavorites(bytes).whole;
        });
    std::optional<std::vector<std::uint8_t>> bytes;
    if (file.status == foundation::UserFileStatus::Read) bytes = file.bytes;
    // The copy holds what the damaged file held; without it the file stays
    // for the next start.
    if (file.status == foundation::UserFileStatus::Damaged && !file.copy.empty())
        bytes = foundation::readFileBytes(file.copy);
    if (!bytes) return;
    const std::vector<QMFormulaDictionary> migrated = readLegacyFavorites(*bytes).items;
    auto children = favorites.formulaChildArray();
    const std::size_t before = children ? children->size() : 0;
    for (const QMFormulaDictionary& item : migrated) FormulaEngine::insertItem(item, favorites);
    if (SaveFormulaUserList(favorites, kFormulaFavoritesFile)) {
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

bool SaveFormulaUserList(const QMFormulaDictionary& root, const char* file) {
    auto bytes = root.formulaFileBytes();
    return bytes && foundation::writeUserFile(documentsFile(file), *bytes);
}

namespace {

// The library the navigator starts from: the documents copy unless the
// bundle's data is newer. Returns the books to refresh from their book files
// when the bundle's library was taken.
std::vector<std::string> loadLibrary(FormulaModuleState& state) {
    const std::string copyPath = DocumentsLibraryPath();
    std::optional<QMFormulaDictionary> copy = QMFormulaDictionary::initFormulaWithContentsOfFile(copyPath);
    if (copy && CCommon::compareDataVersionWithAppVersion() >= 0) {
        state.m_pFormulaEngine = std::make_unique<FormulaEngine>(*copy);
        return {};
    }
    state.m_pFormulaEngine = FormulaEngine::initWithContentOfFile(FormulaLibraryResourcePath(), true);
    std::vector<std::string> books;
    for (const char* book : kBuiltInBookList)
        if (FindBookSource(book) == BookSource::BookFile) books.emplace_back(book);
    if (books.empty() || !copy) return books;
    // The changed books' items come from the old copy, so that the refresh
    // finds their UUIDs by key and the favourites keep pointing at them.
    QMFormulaDictionary root = state.m_pFormulaEngine->root();
    Array children = root.formulaChildArray().value_or(Array());
    const Array oldChildren = copy->formulaChildArray().value_or(Array());
    for (const std::string& book : books) {
        std::optional<foundation::Value> old;
        for (const foundation::Value& v : oldChildren)
            if (auto item = FormulaItemFromValue(v); item && item->formulaName() == book) old = v;
        if (!old) continue;
        bool replaced = false;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (auto item = FormulaItemFromValue(children.at(i)); item && item->formulaName() == book) {
                children.set(i, *old);
                replaced = true;
            }
        if (!replaced) children.append(*old);
    }
    root.setFormulaChildArray(children);
    return books;
}

void refreshBooks(const std::vector<std::string>& books) {
    std::vector<std::unique_ptr<CTreeDataFormula>> trees;
    std::vector<BookChange> changes;
    for (const std::string& book : books) {
        auto tree = std::make_unique<CTreeDataFormula>();
        if (!ReadBookTree(book, *tree).ok()) continue;
        // Committed as they read: the library (and a book held only as
        // compiled files) is what changes.
        changes.push_back({book, tree.get(), true});
        trees.push_back(std::move(tree));
    }
    CommitBookChanges(changes);
}

}  // namespace

void InitFormulaModule() {
    FormulaModuleState& state = formulaModuleState();
    // A commit cut short by a crash is undone before anything is read.
    foundation::createDirectories(foundation::applicationDocumentsPath());
    foundation::recoverReplacedFiles(foundation::applicationDocumentsPath());
    state.m_strResourcePath = foundation::resourcePath();
    state.m_pOpenBookTree = std::make_unique<CTreeDataFormula>();
    // The library copy is made again from the bundle and the book files;
    // what stands there and does not read as one is set aside and told as
    // every user file is, so the next commit replaces nothing. Its version
    // stamp is the program's own, made again without a word.
    foundation::readUserFile(DocumentsLibraryPath(), [](std::span<const std::uint8_t> bytes) {
        return QMFormulaDictionary::initFormulaWithFileBytes({bytes.begin(), bytes.end()}).has_value();
    });
    foundation::keepOnlySoundManagedFile(documentsFile("FormulasVersion.ver"),
                                         [](std::span<const std::uint8_t> bytes) { return bytes.size() == 4; });
    std::vector<std::string> refresh = loadLibrary(state);
    // A book held only as compiled files in the documents folder (as older
    // versions wrote the user's book) is read into the library like a book
    // file, so its formulas show from the first start; the commit gives it
    // its book file.
    for (const char* book : kBuiltInBookList)
        if (FindBookSource(book) == BookSource::DocumentsCompiled &&
            std::find(refresh.begin(), refresh.end(), book) == refresh.end())
            refresh.emplace_back(book);
    LoadFormulaSettings();
    initApplication();
    if (!refresh.empty()) refreshBooks(refresh);
    state.m_nCurrentNode = -1;
}

void initApplication() {
    FormulaModuleState& state = formulaModuleState();
    state.m_strCurrentBook.clear();
    state.m_pTextColor = gfx::Color(0, 0, 0, 1);
    state.m_pMatchColor = gfx::Color(1.0, 184.0 / 255.0, 0, 1);
    state.m_pListFont = gfx::Font::system(16);
    state.m_pHistoryRoot = readRoot(kFormulaHistoryFile, NewHistoryRoot);
    state.m_pFavoritesRoot = readRoot(kFormulaFavoritesFile, NewFavoritesRoot);
    if (state.m_vecCharSizes.empty()) {
        const gfx::TextMetrics& metrics = gfx::defaultTextMetrics();
        for (const char* c = kFormulaCharSizeAlphabet; *c; ++c)
            state.m_vecCharSizes.push_back(metrics.measureLine(std::string(1, *c), state.m_pListFont));
    }
    migrateLegacyFavorites(state.m_pFavoritesRoot);
}
