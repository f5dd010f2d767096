// The one commit of book changes, the item rewriters and the start-up, on a
// small library built by the generator from tests/formula/fixtures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "book_store_support.h"
#include "commit_fixture.h"
#include "foundation/replace_files.h"
#include "library/formula_engine.h"
#include "library/module_state.h"
#include "library/start_up.h"
#include "store/book_commit.h"
#include "store/book_file.h"
#include "store/book_rewriters.h"
#include "store/book_sources.h"
#include "store/node_lists.h"
#include "store/raw_book_compiler.h"
#include "testing/compiled_only_book_fixture.h"
#include "tree/formula_tree.h"

using namespace formula_test;
using foundation::Array;

namespace {

class BookCommit : public CommitFixture {};

TEST_F(BookCommit, AChangeToANeverWrittenBookWritesItWholeWithTheLibraryAndTheLists) {
    const auto mathFile = BookFilePathFor("Math");
    // The test depends on Math having no file yet, so that the commit must create it from the
    // book's other source.
    ASSERT_FALSE(foundation::fileExists(mathFile));
    FORMULA_NODE_INFO volume = Info("Math", "/Area/Solids/", "Volume", kFormulaNodeCalculable, 3);
    ASSERT_EQ(RemoveItemFromBook(volume), 1);

    // The whole book, less the item, now lives in the documents folder.
    std::vector<_fornode> list;
    ASSERT_EQ(ReadBookFile(list, mathFile, false), 1);
    // The count guards the loop below: an empty or shortened list would also contain no Volume.
    EXPECT_EQ(list.size(), 13u);
    for (const _fornode& r : list) EXPECT_STRNE(r.m_szNodeName, "Volume");
    ClearNodeList(list);
    // Optics was not changed, so the commit gives it no file of its own.
    EXPECT_FALSE(foundation::fileExists(BookFilePathFor("Optics")));
    EXPECT_TRUE(foundation::fileExists(DocumentsLibraryPath()));
    EXPECT_TRUE(foundation::fileExists(Documents("FormulasVersion.ver")));

    // Untouched items stay whole; the removed one is gone from the library
    // and its favourite with it; the others and the migrated one stay.
    const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
    EXPECT_EQ(ItemByUUID(root, uuids.circle)->formulaFormArray()->size(), 2u);
    EXPECT_TRUE(ItemByUUID(root, uuids.resistance)->formulaParameterArray()->at(1).asDictionary()->contains("Values"));
    EXPECT_FALSE(ItemByUUID(root, uuids.volume));
    std::set<std::string> favourites = UUIDsOf(formulaModuleState().m_pFavoritesRoot);
    EXPECT_FALSE(favourites.count(uuids.volume));
    EXPECT_TRUE(favourites.count(uuids.tax));
    EXPECT_TRUE(favourites.count(uuids.migrated));
    EXPECT_FALSE(UUIDsOf(formulaModuleState().m_pHistoryRoot).count(uuids.volume));

    // The library copy on disk is what memory holds.
    auto copy = QMFormulaDictionary::initFormulaWithContentsOfFile(DocumentsLibraryPath());
    ASSERT_TRUE(copy);
    // The whole dictionaries are compared here, so a field lost on the way to disk would show. For
    // the favourites below only the UUID sets are compared.
    EXPECT_EQ(copy->dictionary(), root.dictionary());
    auto favouritesFile = QMFormulaDictionary::initFormulaWithContentsOfFile(Documents("FavoritesHistory.data"));
    ASSERT_TRUE(favouritesFile);
    EXPECT_EQ(UUIDsOf(*favouritesFile), favourites);
}

TEST_F(BookCommit, RenamesKeepUUIDsAndEditsKeepWhatTheRecordCannotHold) {
    FORMULA_NODE_INFO algebra = Info("Math", "/", "Algebra", kFormulaNodeCategory, 1);
    FORMULA_NODE_INFO renamed = algebra;
    CopyTextToField(renamed.m_NodeInfo.m_szNodeName, kNodeNameSize, "Algebra II");
    // The first record says what to find, the second what to put in its place.
    ASSERT_EQ(UpdateNodeInBook(algebra, renamed), 1);
    const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
    // Geometric mean lies under Algebra, so finding it by its old UUID shows that renaming a
    // category does not give its items new identities.
    auto mean = ItemByUUID(root, uuids.geometricMean);
    ASSERT_TRUE(mean);
    EXPECT_EQ(ItemByUUID(root, uuids.algebra)->formulaName(), "Algebra II");

    // An edited description: the UUID, the second form and the value list stay.
    FORMULA_NODE_INFO resistance = Info("Math", "/", "Resistance", kFormulaNodeCalculable, 1);
    // Locating fills the record's description and detail pointers, which the caller then owns and
    // must free.
    ASSERT_EQ(LocateBookRecord(resistance), LocateResult::Found);
    FORMULA_NODE_INFO edited{};
    // The copy gets its own description and detail, so the edit below leaves the search record as
    // it was read. That is also why the loop at the end frees both records.
    CopyNodeRecord(&edited.m_NodeInfo, resistance.m_NodeInfo);
    std::memcpy(edited.m_szBook, resistance.m_szBook, kBookNameSize);
    edited.m_NodeInfo.pFormulasDes->m_strDescription = "Resistance of a long wire.";
    ASSERT_EQ(UpdateNodeInBook(resistance, edited), 1);
    // The root is fetched anew, as the one read above dates from before this update.
    auto item = ItemByUUID(formulaModuleState().m_pFormulaEngine->root(), uuids.resistance);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->formulaDescription(), "Resistance of a long wire.");
    // The second parameter has a value list that a book record has no place for. The update must
    // take it over from the old library item, or it would be lost on the first edit.
    FormulaParameterDictionary rho(*item->formulaParameterArray()->at(1).asDictionary());
    EXPECT_EQ(rho.parameterType(), std::string(kParameterTypeValueList));
    EXPECT_EQ(rho.parameterValueArray()->size(), 2u);
    for (FORMULA_NODE_INFO* info : {&resistance, &edited}) {
        DeleteFormulaDes(&info->m_NodeInfo.pFormulasDes);
        DeleteFormulaDetail(&info->m_NodeInfo.pFormulasDet);
    }
    // Both updates worked on Math, yet the current book must still be the one set before them.
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Optics");
}

TEST_F(BookCommit, TheUserBookAppearsLastAfterItsFirstCommit) {
    // The user book is current only while the fixture is written. It is switched back before
    // EnsureBookFile, which gets its book by name.
    formulaModuleState().m_strCurrentBook = kUserDefineBook;
    ASSERT_TRUE(WriteCompiledOnlyBookFixture(FixturePath("golden_user_define.txt"), 0));
    formulaModuleState().m_strCurrentBook = "Optics";
    ASSERT_TRUE(EnsureBookFile(kUserDefineBook));
    auto bytes = foundation::readFileBytes(BookFilePathFor(kUserDefineBook));
    ASSERT_TRUE(bytes);
    // The same size as the golden Geometry/Sq file that the book file tests build byte by byte.
    EXPECT_EQ(bytes->size(), 113u);
    const Array books = *formulaModuleState().m_pFormulaEngine->root().formulaChildArray();
    EXPECT_EQ(FormulaItemFromValue(books.at(books.size() - 1))->formulaName(), kUserDefineBook);
    // The book file loads to the same tree.
    CTreeDataFormula tree;
    ASSERT_TRUE(ReadBookTree(kUserDefineBook, tree).ok());
    // The root node is only a container: its first child is the category, and the first child of
    // that is the formula.
    EXPECT_EQ(tree.m_pRoot->m_pChild->m_pChild->m_strNodeName, "Sq");
}

TEST_F(BookCommit, RemovalMatchesNameTypeAndTraceOnly) {
    struct Case {
        const char* what;
        FORMULA_NODE_INFO item;
        // Keys are the trace, a bar and the name, in sorted order, because they are compared with
        // the sorted output of set_difference. /Area/Solids/|Area comes before /Area/|Solids since
        // S sorts before the bar.
        std::vector<std::string> gone;
    };
    // Letter case is ignored in both trace and name, so MEAN takes out Mean and mean together.
    // Type still counts: the formula Area at the top goes while the category Area beside it stays
    // with its contents.
    const std::vector<Case> cases = {
        {"top-level formula beside namesakes", Info("Math", "/", "Area", 1, 1), {"/|Area"}},
        {"another letter case", Info("Math", "/area/", "AREA", 1, 2), {"/Area/|Area"}},
        {"namesakes in one category", Info("Math", "/Algebra/", "MEAN", 1, 2), {"/Algebra/|Mean", "/Algebra/|mean"}},
        {"a category with its subtree", Info("Math", "/Area/", "Solids", 2, 2),
         {"/Area/Solids/|Area", "/Area/Solids/|Volume", "/Area/|Solids"}},
    };
    for (const Case& c : cases) {
        // Each case starts from the full book; otherwise the items removed by one case would be
        // missing from the next.
        ResetDocuments();
        const auto before = BookKeys("Math");
        ASSERT_EQ(RemoveItemFromBook(c.item), 1) << c.what;
        auto after = BookKeys("Math");
        std::vector<std::string> removed;
        // Both key lists must be sorted for this. What is left is what the removal took away, so
        // one item too many fails the test just as one too few does.
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(removed));
        EXPECT_EQ(removed, c.gone) << c.what;
    }
}

TEST_F(BookCommit, RefusedAndFailedChangesLeaveEveryFileAndMemoryAsTheyWere) {
    // The failures below must then leave an existing book file alone, not merely avoid creating
    // one.
    ASSERT_EQ(RemoveItemFromBook(Info("Math", "/", "Area", 1, 1)), 1);  // Math now has a book file
    // Takes a picture of disk and memory, runs the change, expects 0 and compares everything
    // again. The pictures are taken on each call, so a check can start from whatever state the one
    // before it left.
    auto check = [&](const char* what, const std::function<int()>& change) {
        const auto files = FolderSnapshot(home.home.str());
        // Deep copies are needed: a reference that shared its data with the live library would
        // follow a change made in place and hide it.
        const auto library = formulaModuleState().m_pFormulaEngine->root().dictionary().deepCopy();
        const auto favourites = formulaModuleState().m_pFavoritesRoot.dictionary().deepCopy();
        EXPECT_EQ(change(), 0) << what;
        EXPECT_EQ(FolderSnapshot(home.home.str()), files) << what;
        EXPECT_EQ(formulaModuleState().m_pFormulaEngine->root().dictionary(), library) << what;
        EXPECT_EQ(formulaModuleState().m_pFavoritesRoot.dictionary(), favourites) << what;
        EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Optics") << what;
    };
    const FORMULA_NODE_INFO volume = Info("Math", "/Area/Solids/", "Volume", 1, 3);
    check("no match", [] { return RemoveItemFromBook(Info("Math", "/", "Nothing", 1, 1)); });
    check("no match on update", [&] { return UpdateNodeInBook(Info("Math", "/Nowhere/", "Volume", 1, 2), volume); });
    check("no book", [] { return RemoveItemFromBook(Info("Chemistry", "/", "Water", 1, 1)); });
    check("a type-blind match", [] { return RemoveItemFromBook(Info("Math", "/", "Circle", 2, 1)); });
    // Each staged write (book, library, favourites, history, version) and
    // each rename (the journal's, then the five files') fails in turn.
    for (int n = 1; n <= 5; ++n) {
        // With n the n-th staged write fails, and 0 turns the fault off again before the next
        // round.
        foundation::setStagedWriteFailureForTesting(n);
        check("staged write", [&] { return RemoveItemFromBook(volume); });
        foundation::setStagedWriteFailureForTesting(0);
    }
    for (int n = 1; n <= 6; ++n) {
        // The hook holds a reference to this counter, so it must be cleared before the round ends
        // and the counter goes out of scope.
        int calls = 0;
        foundation::setAtomicRenameForTesting([&calls, n](const char* from, const char* to) {
            // Just the n-th call fails; later ones go through, so renames needed to undo the
            // change still work. With n = 4 the journal and two files are already in place, and
            // those two must be put back.
            return ++calls == n ? -1 : std::rename(from, to);
        });
        check("rename", [&] { return RemoveItemFromBook(volume); });
        foundation::setAtomicRenameForTesting({});
    }
    // And with no fault injected, the same change goes through.
    EXPECT_EQ(RemoveItemFromBook(volume), 1);
    // A damaged book file.
    auto bytes = *foundation::readFileBytes(BookFilePathFor("Math"));
    // Three missing bytes at the end make the last record incomplete, which the reader reports as
    // damage.
    bytes.resize(bytes.size() - 3);
    foundation::writeFileAtomically(BookFilePathFor("Math"), bytes);
    // The picture inside check is taken with the damaged file in place, so the refusals must also
    // leave that file as it is, neither repaired nor replaced.
    check("damaged book", [&] { return RemoveItemFromBook(volume); });
    check("damaged book on update", [&] { return UpdateNodeInBook(volume, volume); });
    check("damaged book ensured", [&] { return EnsureBookFile("Math") ? 1 : 0; });
    CTreeDataFormula damaged;
    EXPECT_EQ(ReadBookTree("Math", damaged).status, ReadStatus::Damaged);
    // A tree whose read failed must not be saved, or a partly read book would replace the file on
    // disk.
    check("damaged tree saved", [&] { return SaveBookTree(damaged, "Math") ? 1 : 0; });
    check("empty book name", [&] { return SaveBookTree(damaged, "") ? 1 : 0; });
}

TEST_F(BookCommit, ACommitCutShortIsRolledBackAtTheNextStart) {
    const FORMULA_NODE_INFO volume = Info("Math", "/Area/Solids/", "Volume", 1, 3);
    for (int k = 0; k <= 6; ++k) {
        ResetDocuments();
        ASSERT_EQ(RemoveItemFromBook(Info("Math", "/", "Area", 1, 1)), 1);
        const auto before = FolderSnapshot(home.home.str());
        // The commit is cut short in a child process, so the parent's memory is untouched and only
        // the files on disk carry the half-done work.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Static, because the hook below captures nothing and still has to count across calls.
            static int renames = 0;
            static int stopAfter = 0;
            stopAfter = k + 1;  // the journal's own rename comes first
            foundation::setAtomicRenameForTesting([](const char* from, const char* to) {
                // _exit ends the process at once, with no destructors or cleanup, much as a kill
                // would. With k = 0 the journal is in place but no file has been replaced; with k
                // = 4 four of the five have.
                if (++renames > stopAfter) _exit(0);
                return std::rename(from, to);
            });
            RemoveItemFromBook(volume);
            // Exit code 3 tells the parent that the commit ran to its end, in contrast to the 0 of
            // a cut.
            _exit(3);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit code to read, so that must fail here first.
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 3) continue;  // finished before the k-th rename
        // Recovery works from the files alone: the process that began the commit is gone. It has
        // to go back to the old state even when just one file was still to be replaced.
        foundation::recoverReplacedFiles(foundation::applicationDocumentsPath());
        EXPECT_EQ(FolderSnapshot(home.home.str()), before) << k;
    }
}

TEST_F(BookCommit, StartUpPrefersTheDocumentsCopyAndRebuildsAnOlderOne) {
    ASSERT_EQ(RemoveItemFromBook(Info("Math", "/Area/Solids/", "Volume", 1, 3)), 1);
    // A restart reads the documents copy.
    Restart();
    // Volume was removed only from the documents copy, so its absence after the restart shows
    // which library was read.
    EXPECT_FALSE(ItemByUUID(formulaModuleState().m_pFormulaEngine->root(), uuids.volume));
    EXPECT_TRUE(UUIDsOf(formulaModuleState().m_pFavoritesRoot).count(uuids.tax));
    EXPECT_TRUE(UUIDsOf(formulaModuleState().m_pFavoritesRoot).count(uuids.migrated));

    // An older stored version: the bundle's library, refreshed with the
    // book files, keeping the old copy's UUIDs.
    BookWriter old;
    // Version 0 stands below the current one and makes the start-up rebuild the library.
    old.u32(0);
    foundation::writeFileAtomically(Documents("FormulasVersion.ver"), old.bytes());
    Restart();
    const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
    // The rebuilt library comes from the bundle, and Volume stays out of it only because the Math
    // book file, written by the removal, is applied on top.
    EXPECT_FALSE(ItemByUUID(root, uuids.volume));
    EXPECT_TRUE(ItemByUUID(root, uuids.circle));
    EXPECT_EQ(ItemByUUID(root, uuids.circle)->formulaFormArray()->size(), 2u);
}

TEST_F(BookCommit, TheTraceDerivedFromLevelsFindsTheRightRecord) {
    // The records hold levels but no traces. F at level 4 belongs to E, the last level 3 before
    // it, E to D and D to A, so its trace is /A/D/E/ and not /A/B/C/.
    std::vector<_fornode> list{Node(1, "A"), Node(2, "B"), Node(3, "C"), Node(2, "D"), Node(3, "E"),
                               Node(4, "F", kFormulaNodeCalculable, true)};
    CTreeDataFormula tree;
    tree.BuildTreeFromList(list);
    // The list is freed before the tree is saved, so the tree has to hold its own copies.
    FreeNodes(list);
    ASSERT_TRUE(SaveBookTree(tree, kUserDefineBook));
    // The category path of F, put before what the result held.
    std::vector<std::string> path{"kept"};
    // With an empty trace the record is found by name, type and level, again ignoring case.
    ASSERT_EQ(GetFormulaCategoryPath(Info(kUserDefineBook, "", "f", 1, 4), &path), 1);
    EXPECT_EQ(path, (std::vector<std::string>{"A", "D", "E", "kept"}));
    std::vector<std::string> none;
    // A result of 1 does not mean that the item was found: with the wrong trace the call still
    // returns 1 and leaves the path empty. The missing book below returns 0.
    EXPECT_EQ(GetFormulaCategoryPath(Info(kUserDefineBook, "/A/B/C/", "F", 1, 4), &none), 1);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(GetFormulaCategoryPath(Info("Chemistry", "", "F", 1, 4), &none), 0);

    // F with /A/B/C/ matches nothing; with /A/D/E/ it is replaced.
    const FORMULA_NODE_INFO g = Info(kUserDefineBook, "/A/D/E/", "G", 1, 4);
    EXPECT_EQ(UpdateNodeInBook(Info(kUserDefineBook, "/A/B/C/", "F", 1, 4), g), 0);
    EXPECT_EQ(UpdateNodeInBook(Info(kUserDefineBook, "/a/d/e/", "f", 1, 4), g), 1);
    const auto keys = BookKeys(kUserDefineBook);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "/A/D/E/|G"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "/A/D/E/|F"), keys.end());
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Optics");

    // Twins that differ only in letter case: each is found by its exact
    // name; a third spelling cannot tell them apart.
    FORMULA_NODE_INFO mean = Info("Math", "/Algebra/", "Mean", 1, 2);
    ASSERT_EQ(LocateBookRecord(mean), LocateResult::Found);
    // A successful lookup hands over allocated data, which is freed below before the next record
    // is used.
    ASSERT_NE(mean.m_NodeInfo.pFormulasDes, nullptr);
    EXPECT_EQ(mean.m_NodeInfo.pFormulasDes->m_strDescription, "Mean of a and b.");
    DeleteFormulaDes(&mean.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&mean.m_NodeInfo.pFormulasDet);
    FORMULA_NODE_INFO shouted = Info("Math", "/Algebra/", "MEAN", 1, 2);
    EXPECT_EQ(LocateBookRecord(shouted), LocateResult::Ambiguous);
    // An ambiguous lookup fills nothing in, so there is nothing to free.
    EXPECT_EQ(shouted.m_NodeInfo.pFormulasDes, nullptr);
    FORMULA_NODE_INFO geometric = Info("Math", "/ALGEBRA/", "geometric MEAN", 1, 2);
    // Another letter case is enough when only one item fits it, in the trace as well as in the
    // name.
    ASSERT_EQ(LocateBookRecord(geometric), LocateResult::Found);
    ASSERT_NE(geometric.m_NodeInfo.pFormulasDet, nullptr);
    EXPECT_EQ(geometric.m_NodeInfo.pFormulasDet->m_nParamCount, 2u);
    DeleteFormulaDes(&geometric.m_NodeInfo.pFormulasDes);
    DeleteFormulaDetail(&geometric.m_NodeInfo.pFormulasDet);
    FORMULA_NODE_INFO elsewhere = Info("Math", "/", "Geometric mean", 1, 1);
    EXPECT_EQ(LocateBookRecord(elsewhere), LocateResult::NotFound);
}

}  // namespace

// Lens and lens side by side in one category are two items: a commit of
// their book keeps each one's UUID, also when a relocation names one of them.
TEST_F(BookCommit, NamesDifferingOnlyInCaseKeepTheirOwnIdentities) {
    // Walks the live library from the books to Optics, then Lenses, and maps each item name to its
    // UUID. The map's keys are case-sensitive, so Lens and lens stay two entries. Missing child
    // arrays count as empty.
    auto uuidsOf = [] {
        std::map<std::string, std::string> out;
        const QMFormulaDictionary root = formulaModuleState().m_pFormulaEngine->root();
        for (const auto& book : root.formulaChildArray().value_or(Array())) {
            auto optics = FormulaItemFromValue(book);
            if (!optics || optics->formulaName() != "Optics") continue;
            for (const auto& category : optics->formulaChildArray().value_or(Array())) {
                auto lenses = FormulaItemFromValue(category);
                if (!lenses || lenses->formulaName() != "Lenses") continue;
                for (const auto& value : lenses->formulaChildArray().value_or(Array()))
                    if (auto item = FormulaItemFromValue(value))
                        out[item->formulaName().value_or("")] = item->formulaUUID().value_or("");
            }
        }
        return out;
    };
    const auto before = uuidsOf();
    // These checks keep the later comparisons honest: two empty maps, or two items already sharing
    // a UUID, would compare equal as well.
    ASSERT_EQ(before.count("Lens"), 1u);
    ASSERT_EQ(before.count("lens"), 1u);
    ASSERT_NE(before.at("Lens"), before.at("lens"));

    CTreeDataFormula tree;
    ASSERT_TRUE(ReadBookTree("Optics", tree).ok());
    // The tree goes back unchanged, so any difference in the UUIDs would come from the commit's
    // own matching of old items to new ones.
    ASSERT_TRUE(CommitBookChanges({{"Optics", &tree}}).ok());
    EXPECT_EQ(uuidsOf(), before);

    // A relocation onto Lens leaves lens alone.
    const BookRelocation stay{{"Optics", "/Lenses/", "Lens", kFormulaNodeCalculable},
                              {"Optics", "/Lenses/", "Lens", kFormulaNodeCalculable}};
    ASSERT_TRUE(CommitBookChanges({{"Optics", &tree}}, {stay}).ok());
    EXPECT_EQ(uuidsOf(), before);
}
