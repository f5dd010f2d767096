/*
 * Prepares a complete formula library for tests that commit changes to books. SetUp compiles the
 * fixture source into the temporary bundle, and startAndSeed then starts the module over it, fills
 * favourites and history and records the UUIDs of well-placed items. Restart reloads the module
 * from what is on disk, while ResetDocuments empties the documents folder and seeds it again
 * without touching the bundle. The remaining helpers build node records and read items and books
 * back for comparison.
 */
#include "commit_fixture.h"

#include <algorithm>

#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "library_writer.h"
#include "source_reader.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "test_support.h"

namespace formula_test {

using foundation::Array;

void CommitFixture::SetUp() {
    FormulaSource source = ReadFormulaSource(FixturePath("commit_library"));
    ASSERT_TRUE(source.problems.empty()) << source.problems.front();
    // The library and the compiled books must both be in the bundle before startAndSeed, which
    // looks up their items by path.
    ASSERT_TRUE(WriteLibraryFile(source, home.bundle.str() + "/Formulas/formulas.data"));
    ASSERT_TRUE(WriteCompiledBooks(source, home.bundleBooks()));
    startAndSeed();
}

void CommitFixture::startAndSeed() {
    // One old favourite to migrate.
    LegacyWriter legacy;
    // The legacy file has to exist before Restart, because the migration takes place during module
    // start-up.
    legacy.favorite("Math", "Old favourite", kFormulaNodeCalculable, true);
    foundation::writeFileAtomically(Documents("FormulasFavorites.sav"), legacy.bytes);
    Restart();
    FormulaModuleState& state = formulaModuleState();
    const QMFormulaDictionary root = state.m_pFormulaEngine->root();
    // Descends one level per path segment. For "Math/Circle" the first pass cuts at 4 and takes
    // "Math"; the second starts at 5, finds no further slash and takes "Circle". Start then passes
    // the end and the loop stops.
    auto uuidOf = [&](const std::string& path) {
        // path: "Book/Category/.../Name"
        QMFormulaDictionary item = root;
        std::size_t start = 0;
        while (start <= path.size()) {
            std::size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            const std::string name = path.substr(start, slash - start);
            for (const auto& v : item.formulaChildArray().value_or(Array()))
                if (auto child = FormulaItemFromValue(v); child && child->formulaName() == name) {
                    item = *child;
                    break;
                }
            start = slash + 1;
        }
        return item.formulaUUID().value_or("");
    };
    uuids.circle = uuidOf("Math/Circle");
    uuids.resistance = uuidOf("Math/Resistance");
    uuids.volume = uuidOf("Math/Area/Solids/Volume");
    uuids.tax = uuidOf("Finance/Tax");
    uuids.geometricMean = uuidOf("Math/Algebra/Geometric mean");
    uuids.algebra = uuidOf("Math/Algebra");
    uuids.lens = uuidOf("Optics/Lenses/Lens");
    const std::set<std::string> migrated = UUIDsOf(state.m_pFavoritesRoot);
    // Checked before the other favourites are inserted: while the migrated item is alone, its UUID
    // can be taken from the front of the set.
    ASSERT_EQ(migrated.size(), 1u);
    uuids.migrated = *migrated.begin();

    // Tax and volume go into both lists, lens only into favourites and circle only into history,
    // so a test can tell which list a change has reached.
    for (const std::string& uuid : {uuids.tax, uuids.volume, uuids.lens})
        FormulaEngine::insertItem(*ItemByUUID(root, uuid), state.m_pFavoritesRoot);
    for (const std::string& uuid : {uuids.volume, uuids.circle, uuids.tax})
        FormulaEngine::insertItem(*ItemByUUID(root, uuid), state.m_pHistoryRoot);
    // Restart discards the lists in memory, so they are saved for the next start.
    ASSERT_TRUE(state.m_pFavoritesRoot.writeFormulaToFile(Documents("FavoritesHistory.data"), true));
    ASSERT_TRUE(state.m_pHistoryRoot.writeFormulaToFile(Documents("FormulaHistory.data"), true));
    // Every rewriter must leave the current book as it was.
    state.m_strCurrentBook = "Optics";
}

void CommitFixture::Restart() {
    // Taken as a copy before the reset clears the state. On the first start it is empty and
    // "Optics" is used.
    const std::string current = formulaModuleState().m_strCurrentBook;
    resetFormulaModuleState();
    InitFormulaModule();
    formulaModuleState().m_strCurrentBook = current.empty() ? "Optics" : current;
}

void CommitFixture::ResetDocuments() {
    for (const std::string& name : foundation::listDirectory(foundation::applicationDocumentsPath()))
        foundation::removeItem(foundation::applicationDocumentsPath() + "/" + name);
    // The state is cleared before seeding, so nothing loaded from the deleted files is carried
    // over.
    resetFormulaModuleState();
    startAndSeed();
}

FORMULA_NODE_INFO CommitFixture::Info(const std::string& book, const std::string& trace, const std::string& name,
                                      std::uint32_t type, std::int32_t level) {
    // Zeroing the record first leaves every field not set below at zero; the text copies are given
    // the size of their field.
    FORMULA_NODE_INFO info{};
    CopyTextToField(info.m_szBook, kBookNameSize, book);
    CopyTextToField(info.m_NodeInfo.m_szTrace, kTraceSize, trace);
    CopyTextToField(info.m_NodeInfo.m_szNodeName, kNodeNameSize, name);
    info.m_NodeInfo.m_uiNodeType = type;
    info.m_NodeInfo.m_nLevelNode = level;
    return info;
}

std::string CommitFixture::Documents(const std::string& name) {
    return foundation::applicationDocumentsPath() + "/" + name;
}

std::optional<QMFormulaDictionary> CommitFixture::ItemByUUID(const QMFormulaDictionary& root, const std::string& uuid) {
    // Walks the tree with an explicit stack, starting with the root itself. The child pushed last
    // is visited first, which would decide between duplicates. An item without a UUID never
    // matches, not even an empty one.
    std::vector<QMFormulaDictionary> pending{root};
    while (!pending.empty()) {
        QMFormulaDictionary item = pending.back();
        pending.pop_back();
        if (item.formulaUUID() == uuid) return item;
        for (const auto& v : item.formulaChildArray().value_or(Array()))
            if (auto child = FormulaItemFromValue(v)) pending.push_back(*child);
    }
    return std::nullopt;
}

// Looks at direct children only and skips those without a UUID. Being a set, the result hides
// duplicates and order.
std::set<std::string> CommitFixture::UUIDsOf(const QMFormulaDictionary& root) {
    std::set<std::string> out;
    for (const auto& v : root.formulaChildArray().value_or(Array()))
        if (auto item = FormulaItemFromValue(v))
            if (auto uuid = item->formulaUUID()) out.insert(*uuid);
    return out;
}

std::vector<std::string> CommitFixture::BookKeys(const std::string& book) {
    std::vector<_fornode> list;
    ReadBookNodes(book, list, false);
    // The traces run parallel to the list, so both are joined by index before the list is cleared.
    const std::vector<std::string> traces = DeriveTraces(list);
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < list.size(); ++i) keys.push_back(traces[i] + "|" + list[i].m_szNodeName);
    ClearNodeList(list);
    // Sorting makes two books with the same nodes compare equal whatever their order, while
    // repeated nodes still count.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace formula_test
