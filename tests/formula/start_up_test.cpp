// Start-up: the module state, the history and favourites roots, and the
// one-time move of the old favourites file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/user_file.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "store/book_commit.h"
#include "store/book_sources.h"
#include "tree/formula_tree.h"
#include "test_support.h"

using namespace formula_test;

namespace {

// Every test runs on a fresh temporary home with cleared module state. The members below are built
// before SetUp runs, so its resets already work with the temporary home in place.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        resetFormulaModuleState();
        foundation::resetUserFilesForTesting();
        // Both callbacks write into this object, which is why TearDown installs an empty reporter
        // before the fixture is destroyed.
        foundation::setUserFileReporter({[this](const std::string& path, const std::string&) { resets.push_back(path); },
                                         [this](const std::string& path) { failedSaves.push_back(path); }});
    }
    // Runs even when an ASSERT ends a test early, so a rename hook still installed at that point
    // can't leak into the next test.
    void TearDown() override {
        foundation::setAtomicRenameForTesting({});
        foundation::setUserFileReporter({});
        foundation::resetUserFilesForTesting();
        resetFormulaModuleState();
    }
    static std::string document(const char* name) { return foundation::applicationDocumentsPath() + "/" + name; }
    // The file holds exactly the bytes gathered so far, with no header or count in front, so an
    // untouched LegacyWriter gives a file of zero bytes.
    static void writeLegacy(const LegacyWriter& writer) {
        foundation::writeFileAtomically(document("FormulasFavorites.sav"), writer.bytes);
    }
    // Items are named "Saved 0", "Saved 1" and so on, have no parameters, and each gets its own
    // UUID from MakeFormula. A count of 0 gives the plain new root.
    static QMFormulaDictionary favoritesWith(int count) {
        QMFormulaDictionary root = NewFavoritesRoot();
        for (int i = 0; i < count; ++i)
            FormulaEngine::insertItem(MakeFormula("Saved " + std::to_string(i), {}), root);
        return root;
    }
    // Dereferences the child array unchecked, so the root must have one, even if it is empty.
    static std::size_t childCount(const QMFormulaDictionary& root) { return root.formulaChildArray()->size(); }

    // Has to stand before useHome: members are built in declaration order, and useHome takes its
    // path from this folder.
    foundation::TemporaryFolder home{"formula-start"};
    foundation::ScopedHomeRoot useHome{home.path()};
    std::vector<std::string> resets;       // what the user was told was reset
    std::vector<std::string> failedSaves;  // what the user was told was not saved
};

TEST_F(StartUp, FirstStartMakesEmptyRootsAndTheSizeTable) {
    initApplication();
    const FormulaModuleState& state = formulaModuleState();
    EXPECT_EQ(state.m_pHistoryRoot.dictionary(), NewHistoryRoot().dictionary());
    EXPECT_EQ(state.m_pHistoryRoot.formulaName(), "History");
    EXPECT_EQ(state.m_pFavoritesRoot.formulaName(), "Favorites");
    EXPECT_FALSE(state.m_pFavoritesRoot.formulaUUID());
    EXPECT_EQ(state.m_vecCharSizes.size(), 71u);
    EXPECT_GT(state.m_vecCharSizes[0].width, 0);
    EXPECT_TRUE(state.m_strCurrentBook.empty());
    EXPECT_EQ(state.m_pListFont, gfx::Font::system(16));
    EXPECT_DOUBLE_EQ(state.m_pMatchColor.g, 184.0 / 255.0);

    // A copy, not a reference, because the second start may refill the same table. Were the widths
    // appended instead of replaced, the size below would be 142 rather than 71.
    auto sizes = state.m_vecCharSizes;
    initApplication();
    EXPECT_EQ(formulaModuleState().m_vecCharSizes.size(), 71u);
    EXPECT_EQ(formulaModuleState().m_vecCharSizes[10].width, sizes[10].width);
}

TEST_F(StartUp, SavedRootsAreRead) {
    ASSERT_TRUE(favoritesWith(2).writeFormulaToFile(document("FavoritesHistory.data"), true));
    initApplication();
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 2u);
}

// Two saved items and three old ones make five. "Square" comes from two books, and both are kept,
// since the name alone doesn't make a duplicate.
TEST_F(StartUp, OldFavoritesMoveInOnceAndAreWrittenBeforeTheDelete) {
    QMFormulaDictionary saved = favoritesWith(2);
    ASSERT_TRUE(saved.writeFormulaToFile(document("FavoritesHistory.data"), true));
    LegacyWriter legacy;
    legacy.favorite("Math", "Square", 1, true).favorite("Math", "Geometry", 2, false).favorite("Optics", "Square", 1, true);
    writeLegacy(legacy);

    initApplication();
    QMFormulaDictionary favorites = formulaModuleState().m_pFavoritesRoot;
    ASSERT_EQ(childCount(favorites), 5u);
    // A set drops repeats, so five entries prove that the moved items got UUIDs of their own,
    // distinct from the saved ones.
    std::set<std::string> ids;
    const foundation::Array children = *favorites.formulaChildArray();
    for (const auto& v : children) ids.insert(v.asDictionary()->getString("UUID"));
    EXPECT_EQ(ids.size(), 5u);
    // Indexes 0 and 1 are the saved items, so index 2 is the first old record: moved items go
    // behind the existing ones in file order.
    auto third = FormulaItemFromValue(favorites.formulaChildArray()->at(2));
    EXPECT_EQ(third->formulaName(), "Square");
    // The writer stores "square.PNG", so this also checks that the image name arrives in lower
    // case.
    EXPECT_EQ(third->formulaImageArray()->at(0), foundation::Value("square.png"));
    // The "Geometry" record has type 2 and no data. It has to become a list with an empty child
    // array, not one without an array.
    auto fourth = FormulaItemFromValue(favorites.formulaChildArray()->at(3));
    EXPECT_EQ(fourth->formulaType(), kFormulaTypeList);
    EXPECT_TRUE(fourth->formulaChildArray()->empty());

    EXPECT_FALSE(foundation::fileExists(document("FormulasFavorites.sav")));
    // Reads the list back from disk, so the test covers what was written as well as what is in
    // memory.
    auto onDisk = QMFormulaDictionary::initFormulaWithContentsOfFile(document("FavoritesHistory.data"));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->dictionary(), favorites.dictionary());

    initApplication();  // nothing left to migrate
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 5u);
}

TEST_F(StartUp, FailedWriteKeepsTheOldFileAndTakesTheItemsBackOut) {
    ASSERT_TRUE(favoritesWith(2).writeFormulaToFile(document("FavoritesHistory.data"), true));
    LegacyWriter legacy;
    legacy.favorite("Math", "Square", 1, true);
    writeLegacy(legacy);
    // Set after both input files are on disk and cleared before the next start, so only the start
    // in between meets failing renames.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    initApplication();
    foundation::setAtomicRenameForTesting({});
    // Two, not three: if the moved item stayed in memory while its old file also remained, a later
    // save and start could bring it in twice.
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 2u);
    EXPECT_TRUE(foundation::fileExists(document("FormulasFavorites.sav")));

    initApplication();  // the next start migrates them, once
    // Two saved plus one moved. A count of 4 would mean the failed attempt had left its item
    // behind.
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 3u);
    EXPECT_FALSE(foundation::fileExists(document("FormulasFavorites.sav")));
}

TEST_F(StartUp, EmptyOrDamagedOldFilesAreDeletedKeepingTheSoundRecords) {
    writeLegacy(LegacyWriter());
    initApplication();
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 0u);
    EXPECT_FALSE(foundation::fileExists(document("FormulasFavorites.sav")));

    LegacyWriter damaged;
    // One whole record, then a second that breaks off: book, a number, and a name length of 9999
    // with no bytes behind it. Only the first can be moved, hence one child below.
    damaged.favorite("Math", "Square", 1, false).text("Math").u32(1).rawLength(9999);
    writeLegacy(damaged);
    initApplication();
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 1u);
    EXPECT_FALSE(foundation::fileExists(document("FormulasFavorites.sav")));
}

TEST_F(StartUp, DamagedListsAreKeptAsideAndTheUserIsToldOnce) {
    for (const char* file : {"FavoritesHistory.data", "FormulaHistory.data"}) {
        SCOPED_TRACE(file);
        // Cleared for each file because the report list is compared as a whole with a single path
        // further down.
        resets.clear();
        foundation::resetUserFilesForTesting();
        // Four favourites, cut to half their bytes.
        ASSERT_TRUE(favoritesWith(4).writeFormulaToFile(document(file), true));
        // Kept in memory so the set-aside copy can be compared with the damaged bytes one for one.
        std::vector<std::uint8_t> cut = *foundation::readFileBytes(document(file));
        cut.resize(cut.size() / 2);
        ASSERT_TRUE(foundation::writeFileAtomically(document(file), cut));

        initApplication();
        initApplication();  // a second read in the same run says nothing more
        EXPECT_EQ(foundation::readFileBytes(document(file) + ".damaged"), cut);
        EXPECT_EQ(resets, std::vector<std::string>{document(file)});
        const FormulaModuleState& state = formulaModuleState();
        EXPECT_EQ(childCount(std::string(file) == "FormulaHistory.data" ? state.m_pHistoryRoot : state.m_pFavoritesRoot),
                  0u);
        foundation::removeItem(document(file));  // the next list is damaged alone
    }
}

// Mended: the lists as a FIFO or a dangling link refused every save without
// a word, and what the user added was gone at the next start. What stands
// there is set aside whole (never opened, nothing written through the link),
// the user told of each, and the saves are kept.
TEST_F(StartUp, ListsThatCannotBeReadAreSetAsideAndTheSavesKept) {
    // Neither mkfifo nor symlink creates missing parent folders, so the documents folder has to
    // exist first.
    ASSERT_TRUE(foundation::createDirectories(foundation::applicationDocumentsPath()));
    // Opening a FIFO for reading normally blocks until a writer appears, so a start that opened
    // this one would hang here instead of failing an expectation.
    ASSERT_EQ(::mkfifo(document("FavoritesHistory.data").c_str(), 0644), 0);
    // The target "gone" is never created. A save that followed the link would create it, which is
    // what the fileExists check below rules out.
    ASSERT_EQ(::symlink(document("gone").c_str(), document("FormulaHistory.data").c_str()), 0);
    ASSERT_EQ(::mkfifo(document("FormulasFavorites.sav").c_str(), 0644), 0);
    initApplication();
    const FormulaModuleState& state = formulaModuleState();
    EXPECT_TRUE(SaveFormulaUserList(state.m_pFavoritesRoot, kFormulaFavoritesFile));
    EXPECT_TRUE(SaveFormulaUserList(state.m_pHistoryRoot, kFormulaHistoryFile));
    struct stat st {};
    // lstat looks at the entry itself. With stat the dangling link would be followed and the call
    // would fail.
    ASSERT_EQ(::lstat(document("FavoritesHistory.data.damaged").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(::lstat(document("FormulaHistory.data.damaged").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_FALSE(foundation::fileExists(document("gone")));
    ASSERT_EQ(::lstat(document("FormulasFavorites.sav.damaged").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    for (const char* file : {"FavoritesHistory.data", "FormulaHistory.data"}) {
        // After the saves, regular files must stand under the original names, where the FIFO and
        // the link were.
        ASSERT_EQ(::lstat(document(file).c_str(), &st), 0) << file;
        EXPECT_TRUE(S_ISREG(st.st_mode)) << file;
    }
    // Sorted first, so the test doesn't depend on the order in which the three files are reported.
    std::sort(resets.begin(), resets.end());
    EXPECT_EQ(resets, (std::vector<std::string>{document("FavoritesHistory.data"), document("FormulaHistory.data"),
                                                document("FormulasFavorites.sav")}));
    EXPECT_TRUE(failedSaves.empty());
}

// A change of a book rewrites the lists along with the library; a list whose
// file could not be read, nor moved aside, stays as it was found.
TEST_F(StartUp, ABookCommitLeavesAListThatCouldNotBeReadAlone) {
    ASSERT_TRUE(foundation::createDirectories(foundation::applicationDocumentsPath()));
    ASSERT_EQ(::mkfifo(document("FavoritesHistory.data").c_str(), 0644), 0);
    foundation::setAtomicRenameForTesting([](const char*, const char*) {
        // A real failing rename sets errno too, so code that looks at it finds a plausible reason.
        errno = EACCES;
        return -1;
    });
    InitFormulaModule();
    // Cleared before the commit so that its writes can succeed. The FIFO then survives because the
    // commit passes it over, not because renames still fail.
    foundation::setAtomicRenameForTesting({});
    CTreeDataFormula tree;
    ASSERT_TRUE(ReadBookTree("Optics", tree).ok());
    // Written even as it reads (a commit that changes nothing writes nothing).
    EXPECT_TRUE(CommitBookChanges({{"Optics", &tree, true}}).ok());
    struct stat st {};
    // The FIFO must still stand under its own name, neither replaced by a list nor moved.
    ASSERT_EQ(::lstat(document("FavoritesHistory.data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    // The history, which was read, is written with the library.
    EXPECT_TRUE(foundation::fileExists(document("FormulaHistory.data")));
}

TEST_F(StartUp, AnOldFavouritesFileWithoutASoundRecordIsKeptAsideAndGoes) {
    // The first four bytes read as a text length of 0xFFFFFFFF, far more than the four bytes that
    // follow, so not even the first book name can be read.
    const std::vector<std::uint8_t> noise{0xff, 0xff, 0xff, 0xff, 'M', 'a', 't', 'h'};
    ASSERT_TRUE(foundation::writeFileAtomically(document("FormulasFavorites.sav"), noise));
    initApplication();
    EXPECT_EQ(childCount(formulaModuleState().m_pFavoritesRoot), 0u);
    EXPECT_FALSE(foundation::fileExists(document("FormulasFavorites.sav")));
    // Unlike the file with one sound record, this one yields nothing, so its bytes must survive
    // under the new name and the user is told.
    EXPECT_EQ(foundation::readFileBytes(document("FormulasFavorites.sav.damaged")), noise);
    EXPECT_EQ(resets, std::vector<std::string>{document("FormulasFavorites.sav")});
}

// Nothing is written to the temporary home beforehand, so the library found here can't come from
// saved user data.
TEST_F(StartUp, ModuleLoadsTheBundledLibrary) {
    InitFormulaModule();
    const FormulaModuleState& state = formulaModuleState();
    // An ASSERT, because the lines below dereference the engine and would crash on a null pointer.
    ASSERT_TRUE(state.m_pFormulaEngine);
    EXPECT_EQ(state.m_pFormulaEngine->root().formulaName(), "Formulas");
    EXPECT_EQ(state.m_pFormulaEngine->root().formulaChildArray()->size(), 7u);
    ASSERT_TRUE(state.m_pOpenBookTree);
    EXPECT_EQ(state.m_nCurrentNode, -1);
    EXPECT_EQ(state.m_nDefaultPrecision, 5);
}

}  // namespace
