// An item of a formula book is found by its exact stored path. Two sibling
// categories whose names differ only in letter case ("Qe" and "qe", as an
// older version could leave them, or "Äq" and "äq") each hold a formula of
// one name; whatever the user does to the row of one of them (remove it,
// move it, star it) happens to that one, and the other, with its star, is
// left as it was; a new formula typed into "qe/…" goes into "qe". The book file is read back with the reader written from
// the file's layout; a formula's star is read from the page that shows it.
#include <gtest/gtest.h>

#include <algorithm>

#include "book_file_reader.h"
#include "formula_books_fixture.h"

namespace {

struct Namesakes {
    const char* label;
    std::string first;   // the category that stands first in the book
    std::string second;  // its sibling, spelled in other letter case
};

// The pairs a user can meet: ASCII letters, and German letters outside
// ASCII (Ä U+00C4 and ä U+00E4).
const Namesakes kNamesakes[] = {
    {"ASCII", "Qe", "qe"},
    {"ASCII, the small one first", "qe", "Qe"},
    {"German", "\u00C4q", "\u00E4q"},
};

void PrintTo(const Namesakes& pair, std::ostream* out) { *out << pair.first << " beside " << pair.second; }

std::vector<std::string> sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class FormulaExactPathsAppTest : public FormulaBooksAppTest, public ::testing::WithParamInterface<Namesakes> {
protected:
    static book_file::Record record(int level, const std::string& name, bool category) {
        book_file::Record r;
        r.level = level;
        r.name = name;
        r.type = category ? 2 : 0;
        if (!category) {
            r.hasData = true;
            r.desName = name;
        }
        return r;
    }
    // The user's book: the two namesake categories, each with "F one", and
    // a category "Dst" to move into.
    void startWith(const Namesakes& pair) {
        std::vector<book_file::Record> records{record(1, pair.first, true),  record(2, "F one", false),
                                               record(1, pair.second, true), record(2, "F one", false),
                                               record(1, "Dst", true)};
        std::uint32_t id = 0;
        for (book_file::Record& r : records)
            if (r.hasData) r.desId = r.detId = ++id;
        foundation::createDirectories(foundation::applicationDocumentsPath());
        ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf(records)));
        launch();
        showPage();
        ASSERT_GE(rowOf("User Define"), 0);
        tapTableRow(*list().tableView(), rowOf("User Define"));
        calm();
    }
    std::vector<std::string> filePaths() {
        const auto records = book_file::read(documents("User Define_formula.dat"));
        EXPECT_TRUE(records) << "the user's book does not read";
        std::vector<std::string> paths = records ? book_file::paths(*records) : std::vector<std::string>{};
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    void openCategory(const std::string& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name << " among " << shownLabels();
        tapTableRow(*list().tableView(), row);
        calm();
    }
    // The formula of that name in the category shown opens; whether the page
    // shows it starred; back to the list by "All".
    bool opensStarred(const std::string& name) {
        const int row = rowOf(name);
        EXPECT_GE(row, 0) << name;
        if (row < 0) return false;
        tapTableRow(*list().tableView(), row);
        calm();
        EXPECT_EQ(formula().mode(), kFormulaTabCalculate);
        const bool starred = shownStarred();
        EXPECT_TRUE(tapLabel("All"));
        return starred;
    }
    void starFormula(const std::string& name) {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name;
        tapTableRow(*list().tableView(), row);
        calm();
        ASSERT_TRUE(host->tap(formula().favoriteButton()));
        calm();
        ASSERT_TRUE(tapLabel("All"));
    }
    void up() {
        ASSERT_TRUE(host->tap(list().upButton()));
        calm();
    }
};

// Mended: the book's tree found a node by its trace ignoring letter case,
// so the row of "qe/F one" removed "Qe/F one", whichever stood first.
TEST_P(FormulaExactPathsAppTest, RemovingTheFormulaOfOneNamesakeLeavesTheOthers) {
    const Namesakes pair = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWith(pair));
    ASSERT_NO_FATAL_FAILURE(openCategory(pair.first));
    ASSERT_NO_FATAL_FAILURE(starFormula("F one"));
    ASSERT_NO_FATAL_FAILURE(up());
    ASSERT_NO_FATAL_FAILURE(openCategory(pair.second));
    ASSERT_NO_FATAL_FAILURE(tapIcon("F one"));
    ASSERT_TRUE(tapLabel("Remove"));
    ASSERT_TRUE(tapLabel("Yes"));
    EXPECT_EQ(list().tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(filePaths(), sorted({"Dst/", pair.first + "/", pair.first + "/F one", pair.second + "/"}));
    // The formula left is the starred one, and its star stays.
    EXPECT_EQ(favouriteNames(), std::vector<std::string>{"F one"});
    ASSERT_NO_FATAL_FAILURE(up());
    ASSERT_NO_FATAL_FAILURE(openCategory(pair.first));
    EXPECT_TRUE(opensStarred("F one")) << "the star of " << pair.first << "/F one was lost";
}

// Mended: a move of "qe/F one" took "Qe/F one" (found ignoring case), and
// the star went with the wrong one.
TEST_P(FormulaExactPathsAppTest, AMovedFormulaTakesItsStarAndLeavesItsNamesakesAlone) {
    const Namesakes pair = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWith(pair));
    ASSERT_NO_FATAL_FAILURE(openCategory(pair.second));
    ASSERT_NO_FATAL_FAILURE(starFormula("F one"));
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("F one", {"User Define", "Dst"}));
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(filePaths(), sorted({"Dst/", "Dst/F one", pair.first + "/", pair.first + "/F one", pair.second + "/"}));
    EXPECT_EQ(favouriteNames(), std::vector<std::string>{"F one"});
    ASSERT_NO_FATAL_FAILURE(up());
    ASSERT_NO_FATAL_FAILURE(openCategory("Dst"));
    EXPECT_TRUE(opensStarred("F one")) << "the moved formula lost its star";
    ASSERT_NO_FATAL_FAILURE(up());
    ASSERT_NO_FATAL_FAILURE(openCategory(pair.first));
    EXPECT_FALSE(opensStarred("F one")) << "the star went to " << pair.first << "/F one";
}

// A new formula's path takes the category it spells exactly: a theory
// typed as "qe/T new" goes into "qe", never into "Qe" beside it.
TEST_P(FormulaExactPathsAppTest, ANewFormulaGoesIntoTheCategoryItsPathSpellsExactly) {
    const Namesakes pair = GetParam();
    ASSERT_NO_FATAL_FAILURE(startWith(pair));
    ASSERT_NO_FATAL_FAILURE(beginTheory(pair.second + "/T new"));
    ASSERT_NO_FATAL_FAILURE(tapDone());
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(filePaths(), sorted({"Dst/", pair.first + "/", pair.first + "/F one", pair.second + "/",
                                   pair.second + "/F one", pair.second + "/T new"}));
}

INSTANTIATE_TEST_SUITE_P(Pairs, FormulaExactPathsAppTest, ::testing::ValuesIn(kNamesakes),
                         [](const ::testing::TestParamInfo<Namesakes>& info) {
                             std::string name;
                             for (const char* c = info.param.label; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace
