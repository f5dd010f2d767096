// Every action of the formula list acts on the row the user tapped, and
// nothing leaves a book without the user being told what: the list after a
// search hit was opened and the search emptied, the replace question of a
// move, the record an edit writes. The books' files are read back with a
// reader written from the file's layout (book_file_reader.h), not by the
// store; the built-in books' contents come from resources/Formulas/source.
#include <gtest/gtest.h>

#include "book_file_reader.h"
#include "formula_books_fixture.h"
#include "screens/favorites_history_list.h"
#include "ui/text_field.h"
#include "ui/text_view.h"

namespace {

class FormulaRowActionsAppTest : public FormulaBooksAppTest {
protected:
    // Saves theories of these paths into the user's book through the wizard.
    void makeTheories(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            ASSERT_NO_FATAL_FAILURE(beginTheory(path));
            tapDone();
            ASSERT_EQ(alert(), nullptr) << alert()->message();
            ASSERT_EQ(list().editorPage(), nullptr) << path;
        }
    }
    // The search field emptied as a user empties it: tapped, everything
    // selected and deleted.
    void emptySearch() {
        ASSERT_TRUE(host->tap(list().searchBar()));
        host->pressKey(ui::Key::SelectAll);
        host->pressKey(ui::Key::Backspace);
        host->advance(0.2);
        list().searchBar()->resignFirstResponder();
        calm();
    }
    // A search hit of that name opened on the calculate tab, then "All".
    void openHitThenAll(const std::string& text, const std::string& hit) {
        search(text);
        ASSERT_GE(rowOf(hit), 0) << hit;
        browse({hit});
        ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
        ASSERT_TRUE(tapLabel("All"));
        ASSERT_EQ(formula().mode(), kFormulaTabFormulas);
    }
    std::vector<std::string> shownNames() {
        std::vector<std::string> names;
        for (int row = 0; row < list().tableView()->numberOfRowsInSection(0); ++row)
            if (auto item = list().itemAtRow(row)) names.push_back(item->formulaName().value_or(""));
        return names;
    }
    // The screens of the formula list that take typed text: each opened as
    // a user opens it, giving the box typed into, and the key that ends the
    // typing in that box.
    struct EditorScreen {
        const char* name;
        std::function<ui::View*()> open;
        ui::Key endsTyping;
    };
    std::vector<EditorScreen> editorScreens() {
        return {
            {"new formula", [this]() -> ui::View* {
                 NewFormulaViewController* page = openNewFormulaWizard();
                 return page ? page->m_pForm1()->m_pEditFormulaName() : nullptr;
             }, ui::Key::Return},
            {"formula editor", [this]() -> ui::View* {
                 upToTheBooks();
                 browse({"Math", "Geometry"});
                 NewFormulaViewController* page = openEditorOf("Heron's formula");
                 return page ? page->m_pForm1()->m_pEditFormulaName() : nullptr;
             }, ui::Key::Return},
            {"category editor", [this]() -> ui::View* {
                 upToTheBooks();
                 browse({"Math"});
                 tapIcon("Trigonometry");
                 if (!tapLabel("Edit") || !list().editorPage()) return nullptr;
                 auto* page =
                     dynamic_cast<EditDirFormulaViewController*>(list().editorPage()->viewControllers().front().get());
                 return page ? page->m_pEditFormulaName() : nullptr;
             }, ui::Key::Escape},
        };
    }
    // Types into the box, as the user does, and ends the typing.
    void typeInto(ui::View* box, const EditorScreen& screen, const std::string& text) {
        host->snapshot();  // laid out as the frame the user sees
        if (!box->isFirstResponder()) {
            ASSERT_TRUE(host->tap(box));
        }
        host->pressKey(ui::Key::End);
        typeByKeys(text);
        host->pressKey(screen.endsTyping);
        calm();
    }
    static std::string typedText(ui::View* box) {
        if (auto* field = dynamic_cast<ui::TextField*>(box)) return field->text();
        if (auto* text = dynamic_cast<ui::TextView*>(box)) return text->text();
        return {};
    }
    static std::vector<std::string> userBookPaths() {
        const auto records = book_file::read(documents("User Define_formula.dat"));
        EXPECT_TRUE(records) << "the user's book does not read";
        std::vector<std::string> paths = records ? book_file::paths(*records) : std::vector<std::string>{};
        std::sort(paths.begin(), paths.end());
        return paths;
    }
};

// A user book with Alpha/F one, Alpha/F two and a top-level "F one": after
// "two" is found and opened and the search emptied, the list shows the
// book's top level again, and the top-level "F one" is the one its sheet
// removes, edits and moves.
TEST_F(FormulaRowActionsAppTest, AfterAHitIsOpenedAndTheSearchEmptiedTheTappedRowIsRemoved) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(makeTheories({"Alpha/F one", "Alpha/F two", "F one"}));
    upToTheBooks();
    browse({"User Define"});
    ASSERT_NO_FATAL_FAILURE(openHitThenAll("two", "F two"));
    ASSERT_NO_FATAL_FAILURE(emptySearch());
    ASSERT_FALSE(list().isSearching());
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Alpha", "F one"}));

    // The editor opens on the row's formula: its own path, no category.
    EditFormulaViewController* page = openEditorOf("F one");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::string(page->m_EditingFormulaInfo().m_NodeInfo.m_szTrace), "/");
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_EQ(list().editorPage(), nullptr);

    tapIcon("F one");
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr) << (alert() ? alert()->message() : "");
    ASSERT_TRUE(tapLabel("Remove"));
    ASSERT_TRUE(tapLabel("Yes"));
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Alpha/", "Alpha/F one", "Alpha/F two"}));
    EXPECT_FALSE(libraryItem({"User Define", "F one"}));
    EXPECT_TRUE(libraryItem({"User Define", "Alpha", "F one"}));
    EXPECT_EQ(shownNames(), (std::vector<std::string>{"Alpha"}));
}

// The same state over the built-in books: "circle" found at the books,
// Circle (Math/Geometry) opened, the search emptied: the books are shown,
// Up has nowhere to go, a book's icon opens that book and Up from it comes
// back to the books.
TEST_F(FormulaRowActionsAppTest, AfterAHitIsOpenedAndTheSearchEmptiedUpFollowsTheCategoryShown) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(openHitThenAll("circle", "Circle"));
    ASSERT_NO_FATAL_FAILURE(emptySearch());
    const std::vector<std::string> books{"Astrophysic", "Dynamics and Mechanics", "Electric Engineering", "Finance",
                                         "Math", "Optics", "Thermodynamics"};
    auto shown = shownNames();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, books);
    EXPECT_FALSE(list().upButton()->isEnabled());
    host->tap(list().upButton());
    calm();
    EXPECT_GE(rowOf("Math"), 0);

    // A book's icon opens the book, as its row does.
    tapIcon("Optics");
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_GE(rowOf("Geometric optics"), 0);
    EXPECT_TRUE(list().upButton()->isEnabled());
    ASSERT_TRUE(host->tap(list().upButton()));
    calm();
    shown = shownNames();
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, books);

    // Inside a book every row's icon opens its item sheet.
    browse({"Math", "Geometry"});
    for (const std::string& name : shownNames()) {
        SCOPED_TRACE(name);
        tapIcon(name);
        EXPECT_EQ(alert(), nullptr) << alert()->message();
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        ASSERT_TRUE(tapLabel("Cancel"));
    }
}

// A category moved onto a namesake asks before the namesake and everything
// in it is deleted, naming the category, its book and how many formulas go
// (counted by hand: the user's theories made here; Math's Geometry holds
// ten formulas in math.yaml). "No" leaves both books as they were.
TEST_F(FormulaRowActionsAppTest, ReplacingACategoryNamesItAndTheFormulasItDeletes) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(makeTheories({"Geometry/My own notes"}));
    struct Case {
        std::vector<std::string> more;  // theories added before the move
        std::vector<std::string> from;  // where the moved category's row shows
        std::vector<std::string> to;    // the explorer's rows to the destination
        const char* question;
    };
    const Case cases[] = {
        {{}, {"Math"}, {"User Define"},
         "Replacing the category \"Geometry\" of \"User Define\" deletes all it holds: 1 theory. Replace it?"},
        {{"Geometry/Second", "Geometry/Inner/Third"}, {"Math"}, {"User Define"},
         "Replacing the category \"Geometry\" of \"User Define\" deletes all it holds: 3 theories and 1 category. "
         "Replace it?"},
        {{}, {"User Define"}, {"Math"},
         "Replacing the category \"Geometry\" of \"Math\" deletes all it holds: 10 formulas. Replace it?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        ASSERT_NO_FATAL_FAILURE(makeTheories(c.more));
        const auto userBook = foundation::readFileBytes(documents("User Define_formula.dat"));
        const auto mathBook = foundation::readFileBytes(documents("Math_formula.dat"));
        upToTheBooks();
        browse(c.from);
        ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Geometry", c.to));
        ASSERT_NE(alert(), nullptr) << "no question before the replacement";
        EXPECT_EQ(alert()->message(), c.question);
        ASSERT_TRUE(tapLabel("No"));
        if (explorer()) {
            ASSERT_TRUE(tapLabel("Back"));
        }
        EXPECT_EQ(foundation::readFileBytes(documents("User Define_formula.dat")), userBook);
        EXPECT_EQ(foundation::readFileBytes(documents("Math_formula.dat")), mathBook);
        EXPECT_TRUE(libraryItem({"User Define", "Geometry", "My own notes"}));
        EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
    }
}

// Mended: a search run in a category went on after a replace deleted that
// category, silently widened to every book. Here the user's
// Geometry/Geometry is found by a search for "Geo" run in the outer
// Geometry and moved up onto its namesake, which the replace deletes: the
// search ends (its text gone, the list not in search mode) instead of
// showing hits from Math and the other books.
TEST_F(FormulaRowActionsAppTest, ASearchWhoseCategoryAReplaceDeletedEnds) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(makeTheories({"Geometry/Geometry/Inner notes", "Geometry/Outer notes"}));
    upToTheBooks();
    browse({"User Define", "Geometry"});
    search("Geo");
    ASSERT_TRUE(list().isSearching());
    ASSERT_EQ(shownNames(), std::vector<std::string>{"Geometry"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Geometry", {"User Define"}));
    ASSERT_NE(alert(), nullptr) << "no question before the replacement";
    ASSERT_TRUE(tapLabel("Yes"));
    calm();
    if (explorer()) {
        ASSERT_TRUE(tapLabel("Back"));
    }
    EXPECT_TRUE(libraryItem({"User Define", "Geometry", "Inner notes"}));
    EXPECT_FALSE(libraryItem({"User Define", "Geometry", "Outer notes"}));
    EXPECT_FALSE(list().isSearching()) << "the search went on, over every book";
    EXPECT_EQ(list().searchBar()->text(), "");
    for (const std::string& name : shownNames()) EXPECT_NE(name, "Heron's formula") << "a hit from Math";
}

// An edit of the description alone keeps every other field of the formula's
// record: the preset of G (6.67430E-11, astrophysic.yaml), of ρ (1.59E-8, the
// first of its list, electric.yaml), the check box's "0" (Two resistors), and
// the formula lists as long as they were (Friedmann equation: none; Two
// resistors: three for four parameters). Each book is first written by an
// edit of another of its formulas, so that the file read back before and
// after the edit differs in that one description only.
TEST_F(FormulaRowActionsAppTest, ADescriptionOnlyEditKeepsEveryOtherFieldOfTheBookFile) {
    launch();
    showPage();
    const auto editDescription = [&](const std::vector<std::string>& where, const std::string& name) {
        upToTheBooks();
        browse(where);
        EditFormulaViewController* page = openEditorOf(name);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditDescription()));
        host->pressKey(ui::Key::End);
        host->typeText(" Edited.");
        tapDone();
        ASSERT_EQ(alert(), nullptr) << alert()->message();
        ASSERT_EQ(list().editorPage(), nullptr);
    };
    struct Case {
        std::vector<std::string> where;  // book, category
        const char* name;
        const char* firstWrite;          // another formula of the book
        int parameter;                   // whose preset is checked; -1: none
        const char* preset;
        int formulas;                    // entries of the formula list; -1: unchecked
    };
    const Case cases[] = {
        {{"Astrophysic", "Gravitation"}, "Newton's law of gravitation", "Surface gravity", 1, "6.67430E-11", -1},
        {{"Astrophysic", "Cosmology"}, "Friedmann equation", nullptr, -1, "", 0},
        {{"Electric Engineering", "DC circuits"}, "Two resistors", "Ohm's law", 3, "0", 3},
        {{"Electric Engineering", "DC circuits"}, "Resistance of a wire", nullptr, 1, "1.59E-8", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.firstWrite) {
            ASSERT_NO_FATAL_FAILURE(editDescription(c.where, c.firstWrite));
        }
        const std::string file = documents(c.where.front() + "_formula.dat");
        const auto before = book_file::read(file);
        ASSERT_TRUE(before);
        ASSERT_NO_FATAL_FAILURE(editDescription(c.where, c.name));
        const auto after = book_file::read(file);
        ASSERT_TRUE(after);
        const std::string path = c.where[1] + "/" + c.name;
        std::vector<book_file::Record> expected = *before;
        bool found = false;
        for (book_file::Record& r : expected)
            if (r.path == path) {
                r.description += " Edited.";
                found = true;
                if (c.parameter >= 0) {
                    ASSERT_GT(r.parameters.size(), std::size_t(c.parameter));
                    EXPECT_EQ(r.parameters[std::size_t(c.parameter)].value, c.preset);
                }
                if (c.formulas >= 0) {
                    EXPECT_EQ(r.formulas.size(), std::size_t(c.formulas));
                }
            }
        ASSERT_TRUE(found) << path;
        // Every record as it was, wherever the rewrite put it.
        const auto byPath = [](std::vector<book_file::Record> records) {
            std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
            return records;
        };
        EXPECT_EQ(byPath(*after), byPath(expected));
    }
}

// Escape while a text box of the new formula's wizard or of the formula
// editor is edited leaves the box and keeps what was typed; the screen
// stays. Escape with no box edited closes the screen, as before.
TEST_F(FormulaRowActionsAppTest, EscapeInATextBoxOfTheWizardOrTheEditorKeepsWhatWasTyped) {
    launch();
    showPage();
    browse({"Math", "Geometry"});
    const std::function<NewFormulaViewController*()> screens[] = {
        [&] { return openNewFormulaWizard(); },
        [&]() -> NewFormulaViewController* { return openEditorOf("Heron's formula"); },
    };
    for (const auto& open : screens) {
        NewFormulaViewController* page = open();
        ASSERT_NE(page, nullptr);
        UIxTextView* description = page->m_pForm1()->m_pEditDescription();
        const std::string was = description->text();
        ASSERT_TRUE(host->tap(description));
        host->pressKey(ui::Key::End);
        host->typeText("Typed");
        host->pressKey(ui::Key::Escape);
        calm();
        ASSERT_NE(list().editorPage(), nullptr) << "Escape closed the screen";
        EXPECT_EQ(description->text(), was + "Typed");
        EXPECT_FALSE(description->isFirstResponder());
        // The screen holds typed work now: Escape asks before it goes.
        host->pressKey(ui::Key::Escape);
        calm();
        ASSERT_NE(alert(), nullptr) << "the typed work went without a question";
        ASSERT_TRUE(tapLabel("Discard"));
        calm();
        EXPECT_EQ(list().editorPage(), nullptr);
    }
}

// Mended: on the new formula's wizard, the formula editor and the category
// editor, an Escape after the typing ended (Return in a box, or a first
// Escape) closed the screen and threw away what was typed, and so did a
// second Escape. Now the screen asks; the question's Escape keeps the screen
// and what it holds, and so does each Escape after it; the back control
// asks too, and only "Discard" lets the work go. The book files are as they
// were. Unchanged screens close at once, as before.
TEST_F(FormulaRowActionsAppTest, TypedWorkOnAnEditorScreenGoesOnlyWhenTheUserSaysSo) {
    launch();
    showPage();
    const auto mathBook = foundation::readFileBytes(documents("Math_formula.dat"));
    for (const EditorScreen& screen : editorScreens()) {
        SCOPED_TRACE(screen.name);
        // Untouched, Escape closes the screen without a word.
        ASSERT_NE(screen.open(), nullptr);
        host->pressKey(ui::Key::Escape);
        calm();
        EXPECT_EQ(alert(), nullptr) << alert()->message();
        EXPECT_EQ(list().editorPage(), nullptr);

        ui::View* box = screen.open();
        ASSERT_NE(box, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(box, screen, "Kept"));
        // Return may take the typing on to the screen's next box: an Escape
        // leaves it, and the screen stays.
        if (auto* next = dynamic_cast<ui::View*>(host->window().firstResponder());
            next && (dynamic_cast<ui::TextField*>(next) || dynamic_cast<ui::TextView*>(next))) {
            host->pressKey(ui::Key::Escape);
            calm();
            ASSERT_NE(list().editorPage(), nullptr) << "Escape in a box closed the screen";
            ASSERT_EQ(alert(), nullptr);
        }
        for (int escape = 1; escape <= 3; ++escape) {
            SCOPED_TRACE("Escape " + std::to_string(escape));
            host->pressKey(ui::Key::Escape);
            calm();
            ASSERT_NE(list().editorPage(), nullptr) << "the screen closed with the typed work";
            if (escape % 2 == 1) {
                ASSERT_NE(alert(), nullptr) << "no question";
                EXPECT_EQ(alert()->title(), "Unsaved changes");
                EXPECT_EQ(alert()->message(), "What you typed on this screen is lost when it closes.");
            } else {
                EXPECT_EQ(alert(), nullptr) << "Escape did not keep the screen";
            }
        }
        ASSERT_TRUE(tapLabel("Keep editing"));
        EXPECT_NE(typedText(box).find("Kept"), std::string::npos) << "the typed text is gone";
        ASSERT_NE(barBackControl(), nullptr);
        ASSERT_TRUE(host->tap(barBackControl()));
        calm();
        ASSERT_NE(alert(), nullptr) << "the back control dropped the typed work";
        ASSERT_TRUE(tapLabel("Discard"));
        calm();
        EXPECT_EQ(list().editorPage(), nullptr);
        EXPECT_EQ(alert(), nullptr);
    }
    EXPECT_EQ(foundation::readFileBytes(documents("Math_formula.dat")), mathBook);
}

// Mended: closing the window over the new formula's wizard, the formula
// editor or the category editor ended the program at once and what was
// typed was lost. The close now asks Escape's question: "Keep editing"
// keeps the program, the screen and the typed text; "Discard" ends the
// program. A screen nothing was typed into lets the window close at once.
// Mended too: the desktop's one close (the window's close, then the quit)
// asked twice, and "Keep editing" left the second question in front.
TEST_F(FormulaRowActionsAppTest, ClosingTheWindowOverTypedWorkAsksFirst) {
    for (const EditorScreen& screen : editorScreens()) {
        SCOPED_TRACE(screen.name);
        launch();
        showPage();
        ASSERT_NE(screen.open(), nullptr);
        EXPECT_TRUE(host->closeWindow()) << "an untouched screen held the window open";
        quitApp();

        launch();
        showPage();
        ui::View* box = screen.open();
        ASSERT_NE(box, nullptr);
        ASSERT_NO_FATAL_FAILURE(typeInto(box, screen, "Kept"));
        EXPECT_FALSE(host->closeWindow()) << "the program ended with the typed work";
        calm();
        ASSERT_NE(alert(), nullptr) << "no question";
        EXPECT_EQ(alert()->title(), "Unsaved changes");
        // One close (the window's close and the desktop's quit) asks once.
        EXPECT_EQ(alertsTitled("Unsaved changes"), 1);
        ASSERT_TRUE(tapLabel("Keep editing"));
        calm();
        EXPECT_EQ(alert(), nullptr) << "a second question stayed in front";
        EXPECT_FALSE(ui::Application::shared().isTerminated());
        ASSERT_NE(list().editorPage(), nullptr);
        EXPECT_NE(typedText(box).find("Kept"), std::string::npos) << "the typed text is gone";

        EXPECT_FALSE(host->closeWindow());
        calm();
        ASSERT_TRUE(tapLabel("Discard"));
        EXPECT_TRUE(ui::Application::shared().isTerminated());
        quitApp();
    }
}

// The formula editor on "Resistance of a wire" (four parameters,
// electric.yaml): its type changed to Theory, step 3 confirmed, then back to
// Calculable and step 3 confirmed again: the four parameter pages hold what
// they held. Then a unit typed on the fourth page, the count lowered to 2
// and raised to 4 again: the pages put away come back, shown, with what was
// typed on them.
TEST_F(FormulaRowActionsAppTest, TheEditorsParameterPagesSurviveATypeChangeToTheoryAndBack) {
    launch();
    showPage();
    browse({"Electric Engineering", "DC circuits"});
    EditFormulaViewController* page = openEditorOf("Resistance of a wire");
    ASSERT_NE(page, nullptr);
    const auto pages = [&] {
        std::vector<std::string> shown;
        for (int i = 0; i < page->m_nPageCount() - 3; ++i)
            if (Form4* form = page->parameterPage(i); form && !form->isHidden()) {
                FORM4_INFO info;
                form->getFormInfo(info);
                shown.push_back(info.m_strName + "|" + info.m_strAlias + "|" + info.m_strUnit + "|" + info.m_strFormula);
            }
        return shown;
    };
    const std::vector<std::string> before = pages();
    ASSERT_EQ(before.size(), 4u);
    const auto chooseType = [&](double fraction) {
        showWizardPage(*page, 0);
        ui::SegmentedControl* type = page->m_pForm1()->m_pSegCtrl();
        const ui::Rect box = type->convertRect(type->bounds(), nullptr);
        host->tap({box.x() + box.width() * fraction, box.midY()});
        calm();
        showWizardPage(*page, 2);
        ASSERT_TRUE(host->tap(page->m_pForm3()->m_pEditNumberParameter()));
        host->pressKey(ui::Key::Return);
        calm();
    };
    chooseType(0.5);  // Theory
    ASSERT_EQ(page->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 1);
    chooseType(1.0 / 6);  // Calculable
    ASSERT_EQ(page->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(pages(), before);

    // A count lowered and raised again finds what was typed on the pages it
    // put away, each page shown again.
    showWizardPage(*page, 3 + 3);
    Form4* fourth = page->parameterPage(3);
    ASSERT_NE(fourth, nullptr);
    ASSERT_TRUE(host->tap(fourth->m_pEditUnit()));
    host->pressKey(ui::Key::End);
    host->typeText("x");
    calm();
    const std::vector<std::string> typed = pages();
    ASSERT_NE(typed, before) << "the typing did not reach the fourth parameter's unit";
    const auto typeCount = [&](const char* count) {
        showWizardPage(*page, 2);
        ASSERT_TRUE(host->tap(page->m_pForm3()->m_pEditNumberParameter()));
        host->pressKey(ui::Key::End);
        host->pressKey(ui::Key::Backspace);
        host->typeText(count);
        host->pressKey(ui::Key::Return);
        calm();
    };
    typeCount("2");
    EXPECT_EQ(pages().size(), 2u);
    typeCount("4");
    EXPECT_EQ(pages(), typed);
}

// A damaged book is named when the program starts on the Formula page, the
// page it was left on (a formula open on its calculate tab): the user's book with a record count over two bytes of
// records, and Optics' book file cut in half (the book written first by an
// edit of one of its formulas). The sentence is the one a start on another
// page gives (written here by hand).
TEST_F(FormulaRowActionsAppTest, ADamagedBookIsNamedWhenTheProgramStartsOnTheFormulaPage) {
    struct Case {
        const char* book;
        std::vector<std::string> writtenBy;  // a category and a formula of the book to edit first
    };
    for (const Case& c : {Case{"User Define", {}}, Case{"Optics", {"Geometric optics", "Snell's law"}}}) {
        SCOPED_TRACE(c.book);
        TearDown();
        SetUp();
        windowKeyBeforeLaunch = true;
        foundation::removeItem(foundation::applicationDocumentsPath());
        launch();
        showPage();
        upToTheBooks();
        const std::string path = documents(std::string(c.book) + "_formula.dat");
        if (!c.writtenBy.empty()) {
            browse({c.book, c.writtenBy[0]});
            EditFormulaViewController* page = openEditorOf(c.writtenBy[1]);
            ASSERT_NE(page, nullptr);
            ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditDescription()));
            host->typeText("x");
            tapDone();
            ASSERT_EQ(alert(), nullptr) << alert()->message();
            upToTheBooks();
        }
        // Left with a formula open on the calculate tab.
        browse({"Math", "Geometry", "Circle"});
        ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
        quitApp();
        std::vector<std::uint8_t> damaged{5, 0, 0, 0, 1, 2};
        if (!c.writtenBy.empty()) {
            damaged = foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>{});
            ASSERT_GT(damaged.size(), 100u);
            damaged.resize(damaged.size() / 2);
        }
        ASSERT_TRUE(foundation::writeFileAtomically(path, damaged));
        resetFormulaModuleState();  // a new process
        windowKeyBeforeLaunch = false;  // as the desktop program starts
        launch();
        calm();
        ASSERT_NE(pager().formulaController(), nullptr);
        ASSERT_NE(alert(), nullptr) << "no word of the damaged book";
        EXPECT_EQ(alert()->message(), "The book \"" + std::string(c.book) +
                                          "\" is damaged. It is kept as it is, and changes to it are refused.");
    }
}

// A move into a damaged book names the book and why nothing was changed.
TEST_F(FormulaRowActionsAppTest, AMoveIntoADamagedBookNamesTheBook) {
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), std::vector<std::uint8_t>{5, 0, 0, 0, 1, 2}));
    launch();
    showPage();
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(tapLabel("OK"));
    browse({"Math", "Geometry"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Heron's formula", {"User Define"}));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "The book \"User Define\" is damaged. Nothing was changed.");
    ASSERT_TRUE(tapLabel("OK"));
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
}

// A user book holding "Ohm" and "ohm" in one category (written before the
// start, as an older version let names differ in letter case only): each
// row's sheet acts on its own exact name. "ohm" is removed, "Ohm" stays;
// an edit of "Ohm" changes its description alone.
TEST_F(FormulaRowActionsAppTest, NamesakesDifferingInLetterCaseAreEachActedOn) {
    const auto theory = [](const std::string& name, const std::string& description) {
        book_file::Record r;
        r.level = 2;
        r.name = r.desName = name;
        r.hasData = true;
        r.description = description;
        return r;
    };
    book_file::Record units;
    units.level = 1;
    units.name = "Units";
    units.type = 2;
    book_file::Record big = theory("Ohm", "capital"), small = theory("ohm", "small");
    big.desId = big.detId = 1;
    small.desId = small.detId = 2;
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf({units, big, small})));
    launch();
    showPage();
    browse({"User Define", "Units"});
    tapIcon("ohm");
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    ASSERT_TRUE(tapLabel("Remove"));
    ASSERT_TRUE(tapLabel("Yes"));
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Units/", "Units/Ohm"}));
    EXPECT_GE(rowOf("Ohm"), 0);
    EXPECT_LT(rowOf("ohm"), 0);

    EditFormulaViewController* page = openEditorOf("Ohm");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_pForm1()->m_pEditDescription()->text(), "capital");
    ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditDescription()));
    host->pressKey(ui::Key::End);
    host->typeText(" letter");
    tapDone();
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    const auto records = book_file::read(documents("User Define_formula.dat"));
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(records->back().name, "Ohm");
    EXPECT_EQ(records->back().description, "capital letter");
}

// A theory saved with a name alone opens on a page that says it has no
// content yet, not on a blank page.
TEST_F(FormulaRowActionsAppTest, ATheoryWithNoContentSaysSo) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(makeTheories({"Empty note"}));
    upToTheBooks();
    browse({"User Define", "Empty note"});
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    host->snapshot();
    EXPECT_NE(labelled("This formula has no content yet: edit it to give it a formula in TeX, a description or a "
                       "picture."),
              nullptr)
        << shownLabels();
}

}  // namespace

namespace {

// A record of the user's book as an older version may have left it.
book_file::Record bookRecord(int level, const std::string& name, bool category, std::uint32_t id) {
    book_file::Record r;
    r.level = level;
    r.name = name;
    if (category) {
        r.type = 2;
    } else {
        r.desName = name;
        r.hasData = true;
        r.description = name;
        r.desId = r.detId = id;
    }
    return r;
}

}  // namespace

// Mended: a new formula, and a formula of the user's book moved by a new
// path in its name, refused a clash with a sentence that named nothing
// ("Formula's name already exists in this category"). Each refusal names the
// sibling the name meets, as the list shows it, and the book is unchanged.
TEST_F(FormulaRowActionsAppTest, ANameThatMeetsASiblingIsRefusedNamingIt) {
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(
        documents("User Define_formula.dat"),
        book_file::bytesOf({bookRecord(1, "Units", true, 0), bookRecord(2, "Ohm", false, 1),
                            bookRecord(1, "Alpha", true, 0), bookRecord(2, "F one", false, 2)})));
    launch();
    showPage();
    const std::vector<std::string> before = userBookPaths();
    browse({"User Define"});
    ASSERT_NO_FATAL_FAILURE(beginTheory("units/OHM"));
    tapDone();
    ASSERT_NE(alert(), nullptr) << "the new formula \"units/OHM\" was accepted";
    EXPECT_EQ(alert()->message(), "This category already holds \"Ohm\". Choose another name for this formula.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_TRUE(tapLabel("Discard"));
    EXPECT_EQ(userBookPaths(), before);

    upToTheBooks();
    browse({"User Define", "Units"});
    EditFormulaViewController* page = openEditorOf("Ohm");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditFormulaName()));
    host->pressKey(ui::Key::SelectAll);
    typeByKeys("alpha/f ONE");
    tapDone();
    ASSERT_NE(alert(), nullptr) << "the move onto \"F one\" was accepted";
    EXPECT_EQ(alert()->message(), "This category already holds \"F one\". Choose another name for this formula.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_TRUE(tapLabel("Discard"));
    EXPECT_EQ(userBookPaths(), before);
}

// Mended: a rename that changed only letter case onto a sibling's exact
// name was accepted (Units/Ohm renamed "Units/ohm" beside "ohm"; category
// "Alpha" renamed "alpha" beside "alpha"), leaving two identical records;
// formulas of the same name in "Alpha" and "alpha" were both locked by one
// alert; and "alpha" moved into its sibling "Alpha" was refused as a move
// into itself. Each rename is refused naming the sibling, each row acts on
// its own record, and the move goes ahead.
TEST_F(FormulaRowActionsAppTest, NamesThatDifferOnlyInLetterCaseAreToldApartByTheirExactPath) {
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(
        documents("User Define_formula.dat"),
        book_file::bytesOf({bookRecord(1, "Units", true, 0), bookRecord(2, "Ohm", false, 1), bookRecord(2, "ohm", false, 2),
                            bookRecord(1, "Alpha", true, 0), bookRecord(2, "F one", false, 3),
                            bookRecord(1, "alpha", true, 0), bookRecord(2, "F one", false, 4)})));
    launch();
    showPage();
    const std::vector<std::string> before = userBookPaths();

    browse({"User Define", "Units"});
    EditFormulaViewController* page = openEditorOf("Ohm");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditFormulaName()));
    host->pressKey(ui::Key::SelectAll);
    typeByKeys("Units/ohm");
    tapDone();
    ASSERT_NE(alert(), nullptr) << "the rename onto \"ohm\" was accepted";
    EXPECT_EQ(alert()->message(), "This category already holds \"ohm\". Choose another name for this formula.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_TRUE(tapLabel("Discard"));  // the refused name is still typed
    EXPECT_EQ(userBookPaths(), before);

    upToTheBooks();
    browse({"User Define"});
    ASSERT_NE(openCategoryNameOf("Alpha"), nullptr);
    typeByKeys("alpha");
    ASSERT_TRUE(tapLabel("Done"));
    ASSERT_NE(alert(), nullptr) << "the rename onto \"alpha\" was accepted";
    EXPECT_EQ(alert()->message(), "This category already holds a category \"alpha\". Choose another name.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_TRUE(tapLabel("Discard"));
    EXPECT_EQ(userBookPaths(), before);

    // Each "F one" row opens its own item sheet.
    for (const char* folder : {"Alpha", "alpha"}) {
        SCOPED_TRACE(folder);
        upToTheBooks();
        browse({"User Define", folder});
        tapIcon("F one");
        EXPECT_EQ(alert(), nullptr) << alert()->message();
        ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
        ASSERT_TRUE(tapLabel("Cancel"));
    }

    upToTheBooks();
    browse({"User Define"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("alpha", {"User Define", "Alpha"}));
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Alpha/", "Alpha/F one", "Alpha/alpha/", "Alpha/alpha/F one",
                                                         "Units/", "Units/Ohm", "Units/ohm"}));
}

// Mended: on German screens Mathematik → Geometrie renamed "Trigonometrie"
// was accepted, and Mathematik then showed two "Trigonometrie" rows; the
// user's "Geometrie" moved into Mathematik stood beside "Geometrie" without
// a question. Names are compared as the screen shows them.
TEST_F(FormulaRowActionsAppTest, AGermanNameIsComparedAsTheScreenShowsIt) {
    chooseLanguageBeforeLaunch("German");
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(
        documents("User Define_formula.dat"),
        book_file::bytesOf({bookRecord(1, "Geometrie", true, 0), bookRecord(2, "Notiz", false, 1)})));
    launch();
    showPage();
    const auto mathBook = foundation::readFileBytes(documents("Math_formula.dat"));
    browse({"Math"});
    ASSERT_NE(openCategoryNameOf("Geometry", "Bearbeiten"), nullptr);
    typeByKeys("Trigonometrie");
    ASSERT_TRUE(tapLabel("Fertig"));
    ASSERT_NE(alert(), nullptr) << "the rename onto \"Trigonometrie\" was accepted";
    EXPECT_EQ(alert()->message(),
              "Hier gibt es bereits eine Kategorie \u201ETrigonometrie\u201C. Bitte einen anderen Namen w\u00E4hlen.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Zur\u00FCck"));
    // The refused name is still typed: the screen asks before it drops it.
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "Nicht gespeicherte \u00C4nderungen");
    ASSERT_TRUE(tapLabel("Verwerfen"));
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
    EXPECT_TRUE(libraryItem({"Math", "Trigonometry"}));

    upToTheBooks();
    browse({"User Define"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Geometrie", {"Math"}, "Verschieben", "Ausw\u00E4hlen"));
    ASSERT_NE(alert(), nullptr) << "no question before the replacement";
    EXPECT_EQ(alert()->message(), "Wird die Kategorie \u201EGeometrie\u201C in \u201EMathematik\u201C ersetzt, wird alles darin "
                                  "gel\u00F6scht: 10 Formeln. Ersetzen?");
    ASSERT_TRUE(tapLabel("Nein"));
    if (explorer()) {
        ASSERT_TRUE(tapLabel("Zur\u00FCck"));
    }
    EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Geometrie/", "Geometrie/Notiz"}));
    if (mathBook) {
        EXPECT_EQ(foundation::readFileBytes(documents("Math_formula.dat")), mathBook);
    }
}

// Mended: Return in step 3's count of Gauss's law (a built-in theory that
// describes its one symbol, Q, as a parameter) hid that parameter's page,
// and Done then refused "Number of parameters does not match the parameter
// pages" whatever the count said; a formula (Resistance of a wire) turned
// into a theory was refused with the same sentence instead of the one that
// says what to change.
TEST_F(FormulaRowActionsAppTest, EveryCountTheEditorShowsIsSavedOrRefusedSayingWhatToChange) {
    launch();
    showPage();
    const auto returnInTheCount = [&](EditFormulaViewController& page) {
        showWizardPage(page, 2);
        ASSERT_TRUE(host->tap(page.m_pForm3()->m_pEditNumberParameter()));
        host->pressKey(ui::Key::Return);
        calm();
    };
    browse({"Electric Engineering", "Electrostatics"});
    EditFormulaViewController* page = openEditorOf("Gauss's law");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_pForm3()->m_pEditNumberParameter()->text(), "1");
    ASSERT_NO_FATAL_FAILURE(returnInTheCount(*page));
    tapDone();
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(list().editorPage(), nullptr) << "the editor is still open";
    if (alert()) {
        ASSERT_TRUE(tapLabel("OK"));
        ASSERT_TRUE(tapLabel("Back"));
    }

    upToTheBooks();
    browse({"Electric Engineering", "DC circuits"});
    page = openEditorOf("Resistance of a wire");
    ASSERT_NE(page, nullptr);
    showWizardPage(*page, 0);
    ui::SegmentedControl* type = page->m_pForm1()->m_pSegCtrl();
    const ui::Rect box = type->convertRect(type->bounds(), nullptr);
    host->tap({box.x() + box.width() * 0.5, box.midY()});  // Theory
    calm();
    ASSERT_NO_FATAL_FAILURE(returnInTheCount(*page));
    tapDone();
    ASSERT_NE(alert(), nullptr) << "a formula with parameters was saved as a theory";
    EXPECT_EQ(alert()->message(), "Number of parameters (of theory) must be zero (you can leave it blank).");
}

// Mended: a category among the favourites (an older favourites file could
// hold one) opened an empty grey page. Its row says it is a category.
TEST_F(FormulaRowActionsAppTest, ACategoryAmongTheFavouritesSaysItIsOne) {
    launch();
    showPage();
    const auto geometry = libraryItem({"Math", "Geometry"});
    ASSERT_TRUE(geometry);
    FormulaEngine::insertItem(*geometry, formulaModuleState().m_pFavoritesRoot);
    ASSERT_TRUE(formulaModuleState().m_pFavoritesRoot.writeFormulaToFile(documents("FavoritesHistory.data"), true));
    relaunch();
    showPage();
    ASSERT_TRUE(tapLabel("Fav"));
    FavoriteCtrl* favourites = formula().favoritesViewController();
    ASSERT_NE(favourites, nullptr);
    ASSERT_EQ(favourites->tableView()->numberOfRowsInSection(0), 1);
    tapTableRow(*favourites->tableView(), 0);
    calm();
    ASSERT_NE(alert(), nullptr) << "the category opened without a word";
    EXPECT_EQ(alert()->message(), "\"Geometry\" is a category, not a formula: open it from the formula list.");
}

// Mended: a damaged book was named only when the program started on the
// Formula page; started on another page, User Define was silently missing
// from the list. The notice shows at start whichever page shows, once.
TEST_F(FormulaRowActionsAppTest, ADamagedBookIsNamedAtStartWhicheverPageShows) {
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), std::vector<std::uint8_t>{5, 0, 0, 0, 1, 2}));
    writeOrder({{kModuleScientific, true}, {kModuleFormula, true}});
    launch();
    calm();
    ASSERT_NE(CurrentModuleId, kModuleFormula) << "the program started on the Formula page";
    ASSERT_NE(alert(), nullptr) << "no word of the damaged book";
    EXPECT_EQ(alert()->message(),
              "The book \"User Define\" is damaged. It is kept as it is, and changes to it are refused.");
    ASSERT_TRUE(tapLabel("OK"));
    showPage();
    EXPECT_EQ(alert(), nullptr) << "told a second time: " << alert()->message();
}

// Mended: questions that named nothing or the wrong thing. Geometry moved
// to Math, where it stands, asked to replace it by itself and changed
// nothing; the user's formula "Circle" moved into Math/Geometry asked only
// "Do you really want to replace this item?" before deleting the built-in
// Circle; removing a category asked "Do you really want to remove this
// category?". Math's Geometry holds 10 formulas (math.yaml).
TEST_F(FormulaRowActionsAppTest, QuestionsNameWhatTheyAreAbout) {
    book_file::Record circle = bookRecord(1, "Circle", false, 1);
    circle.type = 1;  // calculable, as the built-in Circle
    foundation::createDirectories(foundation::applicationDocumentsPath());
    ASSERT_TRUE(foundation::writeFileAtomically(documents("User Define_formula.dat"), book_file::bytesOf({circle})));
    launch();
    showPage();
    const auto mathBook = foundation::readFileBytes(documents("Math_formula.dat"));
    upToTheBooks();
    browse({"Math"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Geometry", {"Math"}));
    ASSERT_NE(alert(), nullptr) << "a move to its own place said nothing";
    EXPECT_EQ(alert()->message(), "\"Geometry\" is already in \"Math\": nothing was moved.");
    ASSERT_TRUE(tapLabel("OK"));
    if (explorer()) {
        ASSERT_TRUE(tapLabel("Back"));
    }

    upToTheBooks();
    browse({"User Define"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Circle", {"Math", "Geometry"}));
    ASSERT_NE(alert(), nullptr) << "no question before the replacement";
    EXPECT_EQ(alert()->message(),
              "Delete the formula \"Circle\" in \"Geometry\" of \"Math\" and put this one in its place?");
    ASSERT_TRUE(tapLabel("No"));
    if (explorer()) {
        ASSERT_TRUE(tapLabel("Back"));
    }

    upToTheBooks();
    browse({"Math"});
    tapIcon("Geometry");
    ASSERT_TRUE(tapLabel("Remove"));
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(),
              "Removing the category \"Geometry\" deletes all it holds: 10 formulas. Remove it?");
    ASSERT_TRUE(tapLabel("No"));
    EXPECT_EQ(foundation::readFileBytes(documents("Math_formula.dat")), mathBook);
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Circle"}));
    EXPECT_TRUE(libraryItem({"User Define", "Circle"}));
}
