// Every question the formula books ask before they delete or replace
// something names what it acts on. The questions are read from the English
// language pack (every Formula text that asks, "?", about deleting,
// removing or replacing), so a question added later must be added here;
// each is brought about as a user brings it about, from a fresh start, and
// what the screen shows must be the pack's text with the item's own names
// (written here by hand) in its places.
//
// Beside the property, the cases it grew from: a theory moved onto a
// calculable formula of its name asks to replace it, and search hits of one
// name say where each stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "book_file_reader.h"
#include "formula_books_fixture.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "screens/formula_content_view.h"

namespace {

using book_file::Record;
using book_file::categoryRecord;
using book_file::theoryRecord;


// The pack's Formula texts that ask about deleting, removing or replacing.
std::map<std::string, std::string> deletingQuestions() {
    std::map<std::string, std::string> found;
    const auto pack = foundation::readDictionary(foundation::resourcePath() + "/languages/English.plist");
    const foundation::Dictionary* texts = pack ? pack->get("Formula").asDictionary() : nullptr;
    EXPECT_NE(texts, nullptr) << "no Formula texts in the English pack";
    if (!texts) return found;
    for (const auto& [key, value] : *texts) {
        const std::string* text = value.asString();
        if (!text || text->empty() || text->back() != '?') continue;
        std::string lower = *text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.find("delete") != std::string::npos || lower.find("remove") != std::string::npos ||
            lower.find("replace") != std::string::npos)
            found.emplace(key, *text);
    }
    return found;
}

// The pack's text with its "%s" and "%d" filled in order.
std::string filled(std::string text, const std::vector<std::string>& names, int count = -1) {
    for (const std::string& name : names)
        if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    if (const std::size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

class FormulaQuestionsNameAppTest : public FormulaBooksAppTest {
protected:
    // A fresh start on this user book (none when empty), the formula page shown.
    void startWith(const std::vector<Record>& userBook) {
        // An empty home each time: no book, list or page left by the last case.
        startOverInAnEmptyHome();
        if (!userBook.empty()) {
            foundation::createDirectories(foundation::applicationDocumentsPath());
            ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf(userBook)));
        }
        launch();
        showPage();
    }
    // What the question in front says: an alert's message or a sheet's title.
    std::string asked() {
        if (ui::AlertView* shown = alert()) return shown->message();
        if (ui::ActionSheet* sheet = ui::ActionSheet::visibleSheet()) return sheet->title();
        return "(no question)";
    }
    void removeThroughTheSheet(const std::vector<std::string>& path) {
        browse(std::vector<std::string>(path.begin(), path.end() - 1));
        tapIcon(path.back());
        ASSERT_TRUE(tapLabel("Remove"));
    }
    void moveThrough(const std::vector<std::string>& path, const std::vector<std::string>& destination) {
        browse(std::vector<std::string>(path.begin(), path.end() - 1));
        ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer(path.back(), destination));
    }
    // Opens the formula the search finds and stars it.
    void star(const std::string& name) {
        search(name);
        browse({name});
        ASSERT_TRUE(host->tap(formula().favoriteButton()));
        calm();
        ASSERT_TRUE(tapLabel("All"));
    }
    void deleteAllFavourites() {
        ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabFavorites)));
        calm();
        ASSERT_NE(formula().favoritesViewController(), nullptr);
        ASSERT_TRUE(host->tap(formula().favoritesViewController()->deleteAllButton()));
        calm();
    }
};

struct Raised {
    std::function<void()> bringAbout;
    std::vector<std::string> names;  // in the text's order
    int count = -1;
};

TEST_F(FormulaQuestionsNameAppTest, EveryQuestionThatDeletesOrReplacesNamesWhatItActsOn) {
    // The user's books, by hand: "Shapes" holds three formulas, one of them
    // in its own category; "Box" holds one.
    const std::vector<Record> shapes{categoryRecord(1, "Shapes"), theoryRecord(2, "Square", 1), theoryRecord(2, "Disc", 2),
                                     categoryRecord(2, "Inner"), theoryRecord(3, "Cone", 3)};
    const std::map<std::string, Raised> raised{
        {"kFormulaRemoveFormulaIn",
         {[this] {
              startWith({});
              removeThroughTheSheet({"Math", "Geometry", "Heron's formula"});
          },
          {"Heron's formula", "Geometry", "Math"}}},
        {"kFormulaRemoveFormulaTop",
         {[this] {
              startWith({theoryRecord(1, "Notes", 1)});
              removeThroughTheSheet({"User Define", "Notes"});
          },
          {"Notes", "User Define"}}},
        {"kFormulaRemoveCategoryOne",
         {[this] {
              startWith({categoryRecord(1, "Box"), theoryRecord(2, "One", 1)});
              removeThroughTheSheet({"User Define", "Box"});
          },
          {"Box"}}},
        {"kFormulaRemoveCategoryMany",
         {[this, shapes] {
              startWith(shapes);
              removeThroughTheSheet({"User Define", "Shapes"});
          },
          {"Shapes"},
          3}},
        // A theory moved onto Math's calculable "Circle".
        {"kFormulaReplaceFormulaIn",
         {[this] {
              startWith({theoryRecord(1, "Circle", 1)});
              moveThrough({"User Define", "Circle"}, {"Math", "Geometry"});
          },
          {"Circle", "Geometry", "Math"}}},
        {"kFormulaReplaceFormulaTop",
         {[this] {
              startWith({theoryRecord(1, "Notes", 1), categoryRecord(1, "Box"), theoryRecord(2, "Notes", 2)});
              moveThrough({"User Define", "Box", "Notes"}, {"User Define"});
          },
          {"Notes", "User Define"}}},
        {"kFormulaReplaceCategoryOne",
         {[this] {
              startWith({categoryRecord(1, "Box"), theoryRecord(2, "One", 1), categoryRecord(1, "Outer"), categoryRecord(2, "Box")});
              moveThrough({"User Define", "Outer", "Box"}, {"User Define"});
          },
          {"Box", "User Define"}}},
        {"kFormulaReplaceCategoryMany",
         {[this, shapes] {
              std::vector<Record> book = shapes;
              book.push_back(categoryRecord(1, "Outer"));
              book.push_back(categoryRecord(2, "Shapes"));
              startWith(book);
              moveThrough({"User Define", "Outer", "Shapes"}, {"User Define"});
          },
          {"Shapes", "User Define"},
          3}},
        // A category inside a category: the question names the one it
        // stands in, as the formula's does. The "A" moved holds one formula,
        // the "A" in "Outer" that it replaces three (or one).
        {"kFormulaReplaceCategoryInMany",
         {[this] {
              startWith({categoryRecord(1, "Outer"), categoryRecord(2, "A"), theoryRecord(3, "One", 1),
                         theoryRecord(3, "Two", 2), theoryRecord(3, "Three", 3), categoryRecord(1, "A"),
                         theoryRecord(2, "Solo", 4)});
              moveThrough({"User Define", "A"}, {"User Define", "Outer"});
          },
          {"A", "Outer", "User Define"},
          3}},
        {"kFormulaReplaceCategoryInOne",
         {[this] {
              startWith({categoryRecord(1, "Outer"), categoryRecord(2, "A"), theoryRecord(3, "One", 1),
                         categoryRecord(1, "A"), theoryRecord(2, "Solo", 4), theoryRecord(2, "Duo", 5)});
              moveThrough({"User Define", "A"}, {"User Define", "Outer"});
          },
          {"A", "Outer", "User Define"}}},
        // Heron's formula's picture (math.yaml), its row's Delete on step 2.
        {"kFormulaDeletePicture",
         {[this] {
              startWith({});
              browse({"Math", "Geometry"});
              EditFormulaViewController* page = openEditorOf("Heron's formula");
              ASSERT_NE(page, nullptr);
              showWizardPage(*page, 1);
              ASSERT_TRUE(tapLabel("Delete"));
          },
          {"heron.png"}}},
        {"kFormulaClearListOne",
         {[this] {
              startWith({});
              star("Heron's formula");
              deleteAllFavourites();
          },
          {"Favorites"}}},
        {"kFormulaClearListMany",
         {[this] {
              startWith({});
              star("Heron's formula");
              star("Ohm's law");
              deleteAllFavourites();
          },
          {"Favorites"},
          2}},
    };
    const std::map<std::string, std::string> questions = deletingQuestions();
    EXPECT_GE(questions.size(), raised.size());
    for (const auto& [key, text] : questions) {
        SCOPED_TRACE(key + ": " + text);
        const auto found = raised.find(key);
        ASSERT_NE(found, raised.end()) << "a question the pack holds that this test does not bring about";
        found->second.bringAbout();
        if (HasFatalFailure()) return;
        const std::string shown = asked();
        EXPECT_EQ(shown, filled(text, found->second.names, found->second.count));
        // Each name stands quoted in it: the item is told apart from others.
        for (const std::string& name : found->second.names)
            EXPECT_NE(shown.find("\"" + name + "\""), std::string::npos) << name;
    }
    std::printf("questions that delete or replace, from the pack: %zu, each brought about\n", questions.size());
}

// A theory "Circle" moved into Geometry, which holds the calculable
// "Circle": the move asks to replace it (two rows "Circle" told apart only
// by the icon's colour would be one name). "No" keeps both books; "Yes"
// leaves one "Circle" there, the theory.
TEST_F(FormulaQuestionsNameAppTest, ATheoryMovedOntoACalculableOfItsNameAsksToReplaceIt) {
    for (const char* answer : {"No", "Yes"}) {
        SCOPED_TRACE(answer);
        startWith({theoryRecord(1, "Circle", 1)});
        const auto mathBefore = foundation::readFileBytes(documents("Math_formula.dat"));
        moveThrough({"User Define", "Circle"}, {"Math", "Geometry"});
        ASSERT_NE(alert(), nullptr) << "moved without a question";
        ASSERT_TRUE(tapLabel(answer));
        if (explorer()) {
            ASSERT_TRUE(tapLabel("Back"));
        }
        upToTheBooks();
        browse({"Math", "Geometry"});
        int circles = 0;
        for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row)
            if (auto item = list().itemAtRow(row); item && item->formulaName() == std::string("Circle")) {
                ++circles;
                if (std::string(answer) == "Yes") {
                    EXPECT_EQ(item->formulaType(), std::string(kFormulaTypeUncalculableLeaf));
                }
            }
        EXPECT_EQ(circles, 1);
        if (std::string(answer) == "No") {
            EXPECT_EQ(foundation::readFileBytes(documents("Math_formula.dat")), mathBefore);
            EXPECT_TRUE(libraryItem({"User Define", "Circle"}));
        } else {
            EXPECT_FALSE(libraryItem({"User Define", "Circle"}));
        }
    }
}

// Searched from the books, "Circle" finds Math's and the user's: each row
// says where its formula stands (the bundled names in the language shown);
// a hit with no namesake shows its name alone.
TEST_F(FormulaQuestionsNameAppTest, SearchHitsOfOneNameSayWhereEachStands) {
    const auto shownTexts = [&] {
        std::vector<std::string> texts;
        for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row) {
            ui::TableViewCell* cell = shownCell(*list().tableView(), row);
            auto* text = cell ? dynamic_cast<FormulaContentView*>(cell->contentView()->viewWithTag(FormulaContentView::kTag))
                              : nullptr;
            texts.push_back(text ? text->m_sContent() : "?");
        }
        std::sort(texts.begin(), texts.end());
        return texts;
    };
    startWith({categoryRecord(1, "Shapes"), theoryRecord(2, "circle", 1), theoryRecord(2, "Square", 2)});
    search("circle");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Circle (in Math/Geometry)", "circle (in User Define/Shapes)"}));
    search("square");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Square"}));
}

class FormulaQuestionsNameGermanAppTest : public FormulaQuestionsNameAppTest {
protected:
    void SetUp() override {
        FormulaQuestionsNameAppTest::SetUp();
        chooseLanguageBeforeLaunch("German");
    }
};

TEST_F(FormulaQuestionsNameGermanAppTest, SearchHitsOfOneNameSayWhereEachStandsInGerman) {
    startWith({categoryRecord(1, "Formen"), theoryRecord(2, "Circle", 1)});
    search("circle");
    std::vector<std::string> texts;
    for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row) texts.push_back(list().shownRowText(row));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Circle (in Eigene Formeln/Formen)", "Circle (in Mathematik/Geometrie)"}));
}

}  // namespace
