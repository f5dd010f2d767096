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
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "book_file_reader.h"
#include "formula_books_fixture.h"
#include "foundation/background_saves.h"
#include "foundation/folders.h"
#include "foundation/property_list.h"
#include "home_files.h"
#include "host/script_runner.h"
#include "screens/formula_content_view.h"

namespace {

using book_file::Record;
using book_file::categoryRecord;
using book_file::cheatSheetRecord;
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

// The pack's text with its "%s" filled in order: the names, then what the
// item holds (when it counts it).
std::string filled(std::string text, std::vector<std::string> names, const std::string& held) {
    if (!held.empty()) names.push_back(held);
    std::size_t from = 0;
    for (const std::string& name : names) {
        const std::size_t at = text.find("%s", from);
        if (at == std::string::npos) break;
        text.replace(at, 2, name);
        from = at + name.size();
    }
    return text;
}

// How a question comes about, what it names and what it counts (by hand,
// by kind, as the English pack words it).
struct Raised {
    std::function<void()> bringAbout;
    std::vector<std::string> names;  // in the text's order
    std::string held;
};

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
        if (startedBefore) {
            quitApp();
            launch();
            showPage();
        }
    }
    // Each start on a home a start and a quit have used, as a user's home is.
    bool startedBefore = false;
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
    // Each question the formula books ask, brought about as a user brings
    // it about from a fresh start, by the pack's key.
    std::map<std::string, Raised> raisedQuestions() {
        // The user's books, by hand: "Shapes" holds a theory, a cheat sheet
        // and a category with a theory in it; "Box" holds one theory.
        const std::vector<Record> shapes{categoryRecord(1, "Shapes"), theoryRecord(2, "Square", 1), cheatSheetRecord(2, "Disc", 2),
                                         categoryRecord(2, "Inner"), theoryRecord(3, "Cone", 3)};
        const std::string shapesHeld = "2 theories, 1 cheat sheet and 1 category";
        return {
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
            {"kFormulaRemoveCategoryEmpty",
             {[this] {
                  startWith({categoryRecord(1, "Box"), theoryRecord(1, "One", 1)});
                  removeThroughTheSheet({"User Define", "Box"});
              },
              {"Box"}}},
            {"kFormulaRemoveCategory",
             {[this, shapes] {
                  startWith(shapes);
                  removeThroughTheSheet({"User Define", "Shapes"});
              },
              {"Shapes"},
              shapesHeld}},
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
            {"kFormulaReplaceCategoryEmpty",
             {[this] {
                  startWith({categoryRecord(1, "Box"), categoryRecord(1, "Outer"), categoryRecord(2, "Box"), theoryRecord(3, "One", 1)});
                  moveThrough({"User Define", "Outer", "Box"}, {"User Define"});
              },
              {"Box", "User Define"}}},
            {"kFormulaReplaceCategory",
             {[this, shapes] {
                  std::vector<Record> book = shapes;
                  book.push_back(categoryRecord(1, "Outer"));
                  book.push_back(categoryRecord(2, "Shapes"));
                  startWith(book);
                  moveThrough({"User Define", "Outer", "Shapes"}, {"User Define"});
              },
              {"Shapes", "User Define"},
              shapesHeld}},
            // A category inside a category: the question names the one it
            // stands in, as the formula's does. The "A" moved holds one formula,
            // the "A" in "Outer" that it replaces three theories and a cheat
            // sheet (or nothing).
            {"kFormulaReplaceCategoryIn",
             {[this] {
                  startWith({categoryRecord(1, "Outer"), categoryRecord(2, "A"), theoryRecord(3, "One", 1),
                             theoryRecord(3, "Two", 2), theoryRecord(3, "Three", 3), cheatSheetRecord(3, "Sheet", 5),
                             categoryRecord(1, "A"), theoryRecord(2, "Solo", 4)});
                  moveThrough({"User Define", "A"}, {"User Define", "Outer"});
              },
              {"A", "Outer", "User Define"},
              "3 theories and 1 cheat sheet"}},
            {"kFormulaReplaceCategoryInEmpty",
             {[this] {
                  startWith({categoryRecord(1, "Outer"), categoryRecord(2, "A"), categoryRecord(1, "A"),
                             theoryRecord(2, "Solo", 4), theoryRecord(2, "Duo", 5)});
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
            // Heron's formula and Ohm's law are calculable (math.yaml,
            // electric.yaml); the Geometry category starred beside them.
            {"kFormulaClearList",
             {[this] {
                  startWith({});
                  star("Heron's formula");
                  star("Ohm's law");
                  deleteAllFavourites();
              },
              {"Favorites"},
              "2 formulas"}},
        };
    }
};

TEST_F(FormulaQuestionsNameAppTest, EveryQuestionThatDeletesOrReplacesNamesWhatItActsOn) {
    const std::map<std::string, Raised> raised = raisedQuestions();
    const std::map<std::string, std::string> questions = deletingQuestions();
    EXPECT_GE(questions.size(), raised.size());
    for (const auto& [key, text] : questions) {
        SCOPED_TRACE(key + ": " + text);
        const auto found = raised.find(key);
        ASSERT_NE(found, raised.end()) << "a question the pack holds that this test does not bring about";
        found->second.bringAbout();
        if (HasFatalFailure()) return;
        const std::string shown = asked();
        EXPECT_EQ(shown, filled(text, found->second.names, found->second.held));
        // Each name stands quoted in it: the item is told apart from others.
        for (const std::string& name : found->second.names)
            EXPECT_NE(shown.find("\"" + name + "\""), std::string::npos) << name;
    }
    std::printf("questions that delete or replace, from the pack: %zu, each brought about\n", questions.size());
}

// Every way out of a question that deletes, removes, replaces or discards
// leaves the user's files as they were, byte for byte and untouched, and a
// fresh start after it finds them so: the question's decline ("No",
// "Cancel", "Keep editing", whichever it shows), Escape, and a close of the
// window. The questions are the language pack's: every text of any section
// that asks ("?") about deleting, removing, replacing or clearing, and the
// answer that discards typed work; each is brought about by the user's own
// controls from a fresh start, so a question added later must be added here.
// What the screen under the question shows stays as it was too (an editor's
// picture, kept only with the editor, is not yet on disk).
// Mended: Escape on the explorer's replace question (and on the question
// that deletes an editor's picture) pressed "Yes": the category and its
// formulas were deleted and the books written.

// The pack's texts that ask to delete, remove, replace or clear, and the
// answer that discards typed work, by key (every section).
std::set<std::string> destructiveQuestionKeys() {
    std::set<std::string> keys;
    const auto pack = foundation::readDictionary(foundation::resourcePath() + "/languages/English.plist");
    EXPECT_TRUE(pack) << "no English pack";
    if (!pack) return keys;
    for (const auto& [section, entries] : *pack) {
        const foundation::Dictionary* texts = entries.asDictionary();
        if (!texts) continue;
        for (const auto& [key, value] : *texts) {
            const std::string* text = value.asString();
            if (!text) continue;
            std::string lower = *text;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            const bool asks = !lower.empty() && lower.back() == '?';
            const bool destroys = lower.find("delete") != std::string::npos || lower.find("remove") != std::string::npos ||
                                  lower.find("replace") != std::string::npos || lower.find("clear") != std::string::npos;
            if ((asks && destroys) || lower == "discard") keys.insert(key);
        }
    }
    return keys;
}

// The screen under the question, as the dump shows it: the question (an
// alert or a sheet), the dimming it stands on and what is hidden left out.
std::vector<std::string> screenUnderTheQuestion(const std::string& dump) {
    std::vector<std::string> shown;
    std::size_t skipBelow = std::string::npos;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t depth = line.find_first_not_of(' ');
        if (depth == std::string::npos) continue;
        if (skipBelow != std::string::npos && depth > skipBelow) continue;
        skipBelow = std::string::npos;
        const std::string view = line.substr(depth, line.find(" (") - depth);
        if (view.find("AlertView") != std::string::npos || view.find("ActionSheet") != std::string::npos ||
            view.find("DimmingView") != std::string::npos || line.find(") hidden") != std::string::npos) {
            skipBelow = depth;
            continue;
        }
        shown.push_back(line);
    }
    return shown;
}

TEST_F(FormulaQuestionsNameAppTest, EveryWayOutOfAQuestionLeavesTheFilesAsTheyWere) {
    startedBefore = true;
    std::map<std::string, Raised> raised = raisedQuestions();
    // The calculator's history emptied from its own screen.
    raised["kUILEDMode_Alert_doyou"] = {[this] {
        startOverInAnEmptyHome();
        writeOrder({{kModuleFormula, true}, {kModuleScientific, true}});
        launch();
        quitApp();
        launch();
        showModule(kModuleScientific);
        runScriptLines({"type 1+2", "key Return"});
        runScriptLines({"press HIS"});
        calm();
        ASSERT_TRUE(tapLabel("Clear all"));
    }, {}};
    // A name typed into the new formula's wizard, and the wizard left.
    raised["kFormulaDiscard"] = {[this] {
        startWith({});
        NewFormulaViewController* wizard = openNewFormulaWizard();
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(host->tap(wizard->m_pForm1()->m_pEditFormulaName()));
        typeByKeys("Kept");
        for (int escape = 0; escape < 3 && !alert(); ++escape) {
            host->pressKey(ui::Key::Escape);
            calm();
        }
    }, {}};
    const char* const kDeclines[] = {"No", "Cancel", "Keep editing"};
    enum class Way { Decline, Escape, CloseTheWindow };
    const std::pair<Way, const char*> ways[] = {
        {Way::Decline, "its decline"}, {Way::Escape, "Escape"}, {Way::CloseTheWindow, "a close of the window"}};
    const std::set<std::string> keys = destructiveQuestionKeys();
    int answered = 0;
    for (const std::string& key : keys) {
        const auto found = raised.find(key);
        ASSERT_NE(found, raised.end()) << key << ": a question the pack holds that this test does not bring about";
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(key + ", answered by " + wayName);
            found->second.bringAbout();
            if (HasFatalFailure()) return;
            ASSERT_NE(asked(), "(no question)");
            foundation::finishBackgroundSaves();
            const home_files::HomeFiles before = home_files::of(home.path());
            host->snapshot();  // laid out as the frame the user sees
            const std::vector<std::string> screen = screenUnderTheQuestion(host::DescribeViewTree(host->window()));
            switch (way) {
                case Way::Decline: {
                    bool tapped = false;
                    for (const char* decline : kDeclines)
                        if (!tapped && labelled(decline)) tapped = tapLabel(decline);
                    ASSERT_TRUE(tapped) << "the question shows no way to decline: " << shownLabels();
                    break;
                }
                case Way::Escape: host->pressKey(ui::Key::Escape); break;
                case Way::CloseTheWindow: host->closeWindow(); break;
            }
            // A close while a question asks leaves the answer to it.
            if (way != Way::CloseTheWindow) {
                calm();
                EXPECT_EQ(asked(), "(no question)") << "the question stays";
                // What the screen holds (an editor's pictures, a list's rows) stays too.
                host->snapshot();
                EXPECT_EQ(screenUnderTheQuestion(host::DescribeViewTree(host->window())), screen);
            }
            foundation::finishBackgroundSaves();
            EXPECT_EQ(home_files::changed(before, home_files::of(home.path())), "");
            // A fresh start finds them as they were, and writes nothing itself.
            quitApp();
            foundation::finishBackgroundSaves();
            launch();
            host->advance(1.0);
            foundation::finishBackgroundSaves();
            EXPECT_EQ(home_files::changed(before, home_files::of(home.path())), "") << "after a fresh start";
            ++answered;
        }
    }
    std::printf("questions that delete, remove, replace or discard, from the pack: %zu, each answered %zu ways\n",
                keys.size(), std::size(ways));
    EXPECT_EQ(answered, static_cast<int>(keys.size() * std::size(ways)));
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

// Mended: the replace question said "deletes the 8 formulas it holds" for
// Optics/Waves, which holds 7 formulas and a cheat sheet, and the remove
// question read "The formula "Ohm's law" in "DC circuits" of "Electric
// Engineering" is deleted. Remove it?", as if it were done. A question asks
// before, and counts what a category holds by kind. Counted by hand from
// the books' sources (optics.yaml: Waves, 7 calculable formulas and a cheat
// sheet; math.yaml: Sequences and series, 4 formulas, 2 theories and 3
// cheat sheets). "No" is answered each time.
TEST_F(FormulaQuestionsNameAppTest, QuestionsAskBeforeAndCountByKind) {
    startWith({categoryRecord(1, "Waves"), theoryRecord(2, "My note", 1)});
    moveThrough({"User Define", "Waves"}, {"Optics"});
    EXPECT_EQ(asked(), "Replacing the category \"Waves\" of \"Optics\" deletes all it holds: 7 formulas and 1 cheat sheet. "
                       "Replace it?");
    ASSERT_TRUE(tapLabel("No"));
    if (explorer()) ASSERT_TRUE(tapLabel("Back"));
    upToTheBooks();
    removeThroughTheSheet({"Math", "Sequences and series"});
    EXPECT_EQ(asked(), "Removing the category \"Sequences and series\" deletes all it holds: 4 formulas, 2 theories and "
                       "3 cheat sheets. Remove it?");
    ASSERT_TRUE(tapLabel("No"));
    upToTheBooks();
    removeThroughTheSheet({"Electric Engineering", "DC circuits", "Ohm's law"});
    EXPECT_EQ(asked(), "Delete the formula \"Ohm's law\" in \"DC circuits\" of \"Electric Engineering\"?");
    ASSERT_TRUE(tapLabel("No"));
    EXPECT_TRUE(libraryItem({"Electric Engineering", "DC circuits", "Ohm's law"}));
}

// Mended: a search that found nothing showed a bare grey page. The list
// says that nothing matched and what was searched, and where when the
// search was run in a category, in English and German; a search that finds
// something shows its hits and no such words.
TEST_F(FormulaQuestionsNameAppTest, ASearchWithNoHitSaysWhatWasSearched) {
    startWith({});
    search("zzqx");
    EXPECT_EQ(list().tableView()->numberOfRowsInSection(0), 0);
    EXPECT_NE(labelled("Nothing matches \u201Czzqx\u201D."), nullptr) << dumpText();
    writeSnapshotFile("formula-search-no-hit-English.png");
    search("Heron");
    EXPECT_GT(list().tableView()->numberOfRowsInSection(0), 0);
    EXPECT_EQ(labelled("Nothing matches \u201CHeron\u201D."), nullptr) << dumpText();
    startWith({});
    browse({"Math", "Geometry"});
    search("ohm");
    EXPECT_NE(labelled("Nothing in \u201CGeometry\u201D matches \u201Cohm\u201D."), nullptr) << dumpText();
}

class FormulaQuestionsNameGermanAppTest : public FormulaQuestionsNameAppTest {
protected:
    void SetUp() override {
        FormulaQuestionsNameAppTest::SetUp();
        chooseLanguageBeforeLaunch("German");
    }
};

TEST_F(FormulaQuestionsNameGermanAppTest, QuestionsAndTheNoHitWordsCountAndSayInGerman) {
    startWith({});
    // Rows are found by their stored names; the sheet's buttons by their German words.
    browse({"Math"});
    tapIcon("Sequences and series");
    ASSERT_TRUE(tapLabel("Entfernen"));
    EXPECT_EQ(asked(), "Wird die Kategorie \u201EFolgen und Reihen\u201C entfernt, wird alles darin gel\u00F6scht: "
                       "4 Formeln, 2 Theorien und 3 Spickzettel. Entfernen?");
    writeSnapshotFile("formula-remove-category-German.png");
    ASSERT_TRUE(tapLabel("Nein"));
    search("zzqx");
    EXPECT_NE(labelled("Nichts in \u201EMathematik\u201C passt zu \u201Ezzqx\u201C."), nullptr) << dumpText();
    writeSnapshotFile("formula-search-no-hit-German.png");
}

TEST_F(FormulaQuestionsNameGermanAppTest, SearchHitsOfOneNameSayWhereEachStandsInGerman) {
    startWith({categoryRecord(1, "Formen"), theoryRecord(2, "Circle", 1)});
    search("circle");
    std::vector<std::string> texts;
    for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row) texts.push_back(list().shownRowText(row));
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"Circle (in Eigene Formeln/Formen)", "Circle (in Mathematik/Geometrie)"}));
}

}  // namespace
