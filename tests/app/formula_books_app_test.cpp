// The formula books inside the application, driven as a user drives them:
// rows tapped where they show, the item sheet's and alerts' buttons tapped
// by the words they show, text typed one key at a time, the explorer's rows
// and "Choose" tapped. Expectations come from the bundled books' source text
// (resources/Formulas/source/*.yaml), read by eye.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "formula_books_fixture.h"

namespace {


// A formula moved into the user's book, then edited there with a new path
// (a category in front of its name) and a changed unit of ρ: the edit both
// moves it and drops ρ's material list, which the record cannot hold. Before
// anything is written the user reads what will be lost; Cancel writes
// nothing, Save moves it. (ρ's list: electric.yaml, "Resistance of a wire".)
TEST_F(FormulaBooksAppTest, APathChangingEditNamesWhatWillBeLostBeforeItSaves) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(moveTheWireIntoTheUserBook());
    // The moved formula keeps its material list.
    {
        const auto moved = libraryItem({"User Define", "Resistance of a wire"});
        const auto parameters = moved->formulaParameterArray().value_or(foundation::Array());
        ASSERT_EQ(parameters.size(), 4u);
        FormulaParameterDictionary rho(*parameters.at(1).asDictionary());
        ASSERT_TRUE(rho.parameterValueArray());
        EXPECT_EQ(rho.nameForParameterValuesAtIndex(0).value_or(""), "Silver");
    }
    ASSERT_NO_FATAL_FAILURE(changeTheMovedWiresPathAndUnit());
    const std::string bookBefore = fileText(documents("User Define_formula.dat"));
    ASSERT_FALSE(bookBefore.empty());
    tapDone();

    ASSERT_NE(alert(), nullptr) << "no warning before the loss";
    EXPECT_EQ(alert()->message(), "These will be lost: the value list of \u03C1.");
    ASSERT_TRUE(tapLabel("Cancel"));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(fileText(documents("User Define_formula.dat")), bookBefore);
    EXPECT_TRUE(libraryItem({"User Define", "Resistance of a wire"}));

    tapDone();
    ASSERT_NE(alert(), nullptr);
    ASSERT_TRUE(tapLabel("Save"));
    EXPECT_FALSE(libraryItem({"User Define", "Resistance of a wire"}));
    EXPECT_TRUE(libraryItem({"User Define", "Metal", "Resistance of a wire"}));
}

// The user's book as an older version left it: only its four compiled
// files, holding the category "Geometry" with the formula "Sq" (a^2, one
// parameter "a", formula "a*a"). The bytes are the layout's, written out by
// hand: 32-bit little-endian counts and ids, length-prefixed strings.
TEST_F(FormulaBooksAppTest, AUserBookHeldOnlyAsCompiledFilesShowsFromTheFirstStart) {
    using Bytes = std::vector<std::uint8_t>;
    const std::string base = foundation::applicationDocumentsPath() + "/User Define_";
    foundation::createDirectories(foundation::applicationDocumentsPath());
    const std::string tree = ".1 =Geometry= 2\r\n.1.1 =Sq= 1\r\n";
    ASSERT_TRUE(foundation::writeFileAtomically(base + "fortree.dat", Bytes(tree.begin(), tree.end())));
    ASSERT_TRUE(foundation::writeFileAtomically(base + "indexfor.dat",
                                                Bytes{1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
    ASSERT_TRUE(foundation::writeFileAtomically(
        base + "fordes.dat", Bytes{0, 0, 1, 1, 2, 0, 0, 0, 0x53, 0x71, 0, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x5e, 0x32, 0, 0, 0, 0}));
    ASSERT_TRUE(foundation::writeFileAtomically(
        base + "fordetail.dat", Bytes{0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0x61, 4, 0, 0, 0, 0x73, 0x69, 0x64, 0x65, 1, 0, 0,
                                      0, 0x61, 0, 0, 0, 0, 1, 0, 0, 0, 0x30, 1, 0, 0, 0, 3, 0, 0, 0, 0x61, 0x2a, 0x61}));
    launch();
    showPage();
    ASSERT_GE(rowOf("User Define"), 0) << "the user's book is not listed";
    browse({"User Define", "Geometry"});
    EXPECT_GE(rowOf("Sq"), 0);
}

// The user has put links at the library's copy, its version stamp and the
// user's book, each leading to a file in a folder of their own. The start
// reads through them; a new formula saved then writes through each link,
// which stays a link, and the file it leads to holds the change.
TEST_F(FormulaBooksAppTest, ANewFormulaWritesThroughTheUsersLinks) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginTheory("First"));
    tapDone();
    quitApp();
    resetFormulaModuleState();

    const std::string elsewhere = home.str() + "/elsewhere";
    ASSERT_TRUE(foundation::createDirectories(elsewhere));
    const char* const linked[] = {"formulas.data", "FormulasVersion.ver", "User Define_formula.dat"};
    for (const char* name : linked) {
        const std::string path = documents(name), target = elsewhere + "/" + name;
        ASSERT_TRUE(foundation::moveItem(path, target)) << name;
        ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0) << name;
    }
    const std::string bookBefore = fileText(elsewhere + "/User Define_formula.dat");
    ASSERT_NE(bookBefore.find("First"), std::string::npos);

    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginTheory("Second"));
    tapDone();
    for (const char* name : linked) {
        struct stat st {};
        ASSERT_EQ(::lstat(documents(name).c_str(), &st), 0) << name;
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << name << " is no longer the user's link";
        EXPECT_EQ(fileText(documents(name)), fileText(elsewhere + "/" + name)) << name;
    }
    const std::string book = fileText(elsewhere + "/User Define_formula.dat");
    EXPECT_NE(book.find("First"), std::string::npos);
    EXPECT_NE(book.find("Second"), std::string::npos) << "the change did not reach the linked file";
    // Nothing was left beside the linked files.
    EXPECT_EQ(foundation::listDirectory(elsewhere),
              (std::vector<std::string>{"FormulasVersion.ver", "User Define_formula.dat", "formulas.data"}));
}

// A user book whose file is damaged: the first showing of the formulas says
// so, naming the book; a new formula saved into it is refused with the same
// news, and the file stays byte for byte.
TEST_F(FormulaBooksAppTest, ADamagedUserBookIsNamedAtStartAndASaveSaysWhyItIsRefused) {
    foundation::createDirectories(foundation::applicationDocumentsPath());
    // A record count of 5 over two bytes of records: the book file is cut short.
    const std::vector<std::uint8_t> damaged{5, 0, 0, 0, 1, 2};
    const std::string path = documents("User Define_formula.dat");
    ASSERT_TRUE(foundation::writeFileAtomically(path, damaged));
    launch();
    showPage();
    ASSERT_NE(alert(), nullptr) << "no word of the damaged book";
    EXPECT_EQ(alert()->message(),
              "The book \"User Define\" is damaged. It is kept as it is, and changes to it are refused.");
    ASSERT_TRUE(tapLabel("OK"));

    ASSERT_NO_FATAL_FAILURE(beginTheory("Note"));
    tapDone();
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "The book \"User Define\" is damaged. Nothing was changed.");
    EXPECT_EQ(foundation::readFileBytes(path).value_or(std::vector<std::uint8_t>{}), damaged);
}

// A formula found by a search, opened, then moved from the list of hits:
// its row follows it, so its icon opens the item sheet of the moved
// formula, not "This item was not found in its book." (Heron's formula
// stands in Math/Geometry: math.yaml.)
TEST_F(FormulaBooksAppTest, AfterAMoveFromASearchTheRowFollowsItsItem) {
    launch();
    showPage();
    search("heron");
    ASSERT_EQ(rowOf("Heron's formula"), 0);
    browse({"Heron's formula"});
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabFormulas)));
    calm();
    ASSERT_EQ(formula().mode(), kFormulaTabFormulas);
    ASSERT_EQ(rowOf("Heron's formula"), 0);
    moveThroughTheExplorer("Heron's formula", {"Math", "Algebra"});
    ASSERT_EQ(explorer(), nullptr);
    ASSERT_TRUE(libraryItem({"Math", "Algebra", "Heron's formula"}));
    ASSERT_GE(rowOf("Heron's formula"), 0);
    tapIcon("Heron's formula");
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(), "Heron's formula");
    // Moved back through the sheet, it lands where it came from.
    ASSERT_TRUE(tapLabel("Move"));
    tapExplorerRow("Math");
    tapExplorerRow("Geometry");
    ASSERT_TRUE(tapLabel("Choose"));
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
    EXPECT_FALSE(libraryItem({"Math", "Algebra", "Heron's formula"}));
}

// In the explorer, ".." takes the path bar up with the user, and "Choose"
// moves to where the path bar says: after Math, Algebra, "..", the formula
// lands at Math's top level; after "..", ".." at the books, Choose asks for
// a book and moves nothing.
TEST_F(FormulaBooksAppTest, AfterGoingUpThePathBarAndChooseTargetTheLevelShown) {
    launchOnHeronsItemSheet();
    ASSERT_TRUE(tapLabel("Move"));
    tapExplorerRow("Math");
    tapExplorerRow("Algebra");
    EXPECT_EQ(formulaModuleState().PathBarNodes, (std::vector<std::string>{"Algebra"}));
    tapExplorerRow("..");
    EXPECT_EQ(formulaModuleState().PathBarBook, "Math");
    EXPECT_EQ(formulaModuleState().PathBarNodes, (std::vector<std::string>{}));
    tapExplorerRow("..");
    EXPECT_EQ(explorerRowNames().front(), "Astrophysic");
    ASSERT_TRUE(tapLabel("Choose"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->message(), "Please choose a book first.");
    ASSERT_TRUE(tapLabel("OK"));
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));

    tapExplorerRow("Math");
    tapExplorerRow("Algebra");
    tapExplorerRow("..");
    ASSERT_TRUE(tapLabel("Choose"));
    EXPECT_EQ(explorer(), nullptr);
    EXPECT_TRUE(libraryItem({"Math", "Heron's formula"}));
    EXPECT_FALSE(libraryItem({"Math", "Algebra", "Heron's formula"}));
    EXPECT_FALSE(libraryItem({"Math", "Geometry", "Heron's formula"}));
}

// The formula open on the calculate tab, edited from the list: Done returns
// to the list (as a Move does), and the calculate tab shows the new text.
TEST_F(FormulaBooksAppTest, SavingAnEditOfTheOpenFormulaReturnsToTheList) {
    launch();
    showPage();
    browse({"Math", "Geometry", "Heron's formula"});
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabFormulas)));
    calm();
    EditFormulaViewController* page = openEditorOf("Heron's formula");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(host->tap(page->m_pForm1()->m_pEditDescription()));
    host->pressKey(ui::Key::End);
    host->typeText(" Edited.");
    tapDone();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(list().editorPage(), nullptr);
    EXPECT_EQ(formula().mode(), kFormulaTabFormulas);
    EXPECT_GE(rowOf("Heron's formula"), 0);
    const auto edited = libraryItem({"Math", "Geometry", "Heron's formula"});
    ASSERT_TRUE(edited);
    EXPECT_TRUE(edited->formulaDescription().value_or("").ends_with(" Edited."));
    ASSERT_TRUE(formula().curNode());
    EXPECT_TRUE(formula().curNode()->formulaDescription().value_or("").ends_with(" Edited."));
}

// Searches ignore letter case in every script, as the rows' marks do: a user
// formula "Überprüfung αβγ" is found by "über", "ÜBER", "ΑΒΓ" and "αβγ"
// (U+00DC/U+00FC and U+0391-0393/U+03B1-03B3 are case pairs in Unicode's
// CaseFolding.txt).
TEST_F(FormulaBooksAppTest, SearchIgnoresLetterCaseBeyondAscii) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginTheory("Überprüfung αβγ"));
    tapDone();
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_TRUE(libraryItem({"User Define", "Überprüfung αβγ"}));
    for (const char* text : {"über", "ÜBER", "ΑΒΓ", "αβγ"}) {
        SCOPED_TRACE(text);
        upToTheBooks();
        search(text);
        EXPECT_EQ(rowOf("Überprüfung αβγ"), 0);
        // Up ends the search.
        ASSERT_TRUE(host->tap(list().upButton()));
        calm();
    }
}

// Step 2 of a new formula shows the example it offers typeset in the
// preview box until the user types TeX of their own: the box holds dark ink.
TEST_F(FormulaBooksAppTest, StepTwoOfANewFormulaPreviewsTheExample) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    host->drag({300, 200}, {20, 200}, 0.3, 18);
    calm();
    Form2& step2 = *wizard->m_pForm2();
    const ui::Rect box = step2.m_pMimeView()->convertRect(step2.m_pMimeView()->bounds(), nullptr);
    const gfx::Image frame = host->snapshot();
    int dark = 0;
    for (int y = int(box.y() * frame.scale()) + 2; y < int(box.maxY() * frame.scale()) - 2; ++y)
        for (int x = int(box.x() * frame.scale()) + 2; x < int(box.maxX() * frame.scale()) - 2; ++x) {
            const std::uint32_t p = frame.pixel(x, y);
            if ((p >> 16 & 0xFF) < 100 && (p >> 8 & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
        }
    writeSnapshotFile("formula-wizard-step2-example.png");
    EXPECT_GT(dark, 50) << "the preview box is empty";

    // A long formula shows whole inside the box: the picture, drawn 10
    // points in, ends inside the box.
    ASSERT_TRUE(host->tap(step2.m_pTxtView()));
    host->typeText("E = m c^2 + a_1 x_1 + a_2 x_2 + a_3 x_3 + a_4 x_4 + a_5 x_5 + a_6 x_6 + a_7 x_7");
    host->advance(0.5);
    MIMEView& preview = *step2.m_pMimeView();
    EXPECT_GT(preview.m_bmWidth(), 0);
    EXPECT_LE(preview.m_bmWidth() + 10, preview.bounds().width());
}

// With German chosen, the item sheet's remove question and its answers, the
// not-found alert and step 4's preview read in German, and the word
// "Vorschau:" shows whole beside its box (German words by hand).

TEST_F(FormulaBooksGermanAppTest, TheRemoveQuestionAndTheRefusalsReadInGerman) {
    launchOnHeronsItemSheet();
    ASSERT_TRUE(tapLabel("Entfernen"));
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    // The formula, its category and its book named as the list shows them.
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(),
              "Die Formel \u201EHeron's formula\u201C in \u201EGeometrie\u201C von \u201EMathematik\u201C "
              "l\u00F6schen?");
    EXPECT_NE(labelled("Ja"), nullptr);
    ASSERT_TRUE(tapLabel("Nein"));
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));

    // The explorer's refusal at the books.
    tapIcon("Heron's formula");
    ASSERT_TRUE(tapLabel("Verschieben"));
    ASSERT_TRUE(tapLabel("Ausw\u00E4hlen"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "Warnung!");
    EXPECT_EQ(alert()->message(), "Bitte zuerst ein Buch w\u00E4hlen.");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_TRUE(tapLabel("Zur\u00FCck"));
}

// The list's failures, German chosen, brought up as a user meets them: the
// Math book changed on disk behind the running application (an older copy
// of its file put back: Heron's formula then stands in Algebra, not where the
// row says), the same file cut short, a removal whose save fails, and the
// picture picker with no picture anywhere. Each alert reads in German (the
// sentences written here by hand).
TEST_F(FormulaBooksGermanAppTest, TheListsFailuresAndThePickersNoPicturesReadInGerman) {
    const auto shownAlert = [&](const std::string& title, const std::string& message) {
        ASSERT_NE(alert(), nullptr) << "no alert for: " << message;
        EXPECT_EQ(alert()->title(), title);
        EXPECT_EQ(alert()->message(), message);
        EXPECT_NE(labelled(message), nullptr) << shownLabels();
        ASSERT_TRUE(tapLabel("OK"));
        EXPECT_EQ(alert(), nullptr);
    };
    launch();
    showPage();
    // Heron's formula moved to Algebra and back: the Math book's file, as it
    // was in between, is kept aside.
    browse({"Math", "Geometry"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Heron's formula", {"Math", "Algebra"}, "Verschieben", "Ausw\u00E4hlen"));
    const std::string mathBook = documents("Math_formula.dat");
    const std::vector<std::uint8_t> movedAway = foundation::readFileBytes(mathBook).value_or(std::vector<std::uint8_t>{});
    ASSERT_FALSE(movedAway.empty());
    upToTheBooks();
    browse({"Math", "Algebra"});
    ASSERT_NO_FATAL_FAILURE(moveThroughTheExplorer("Heron's formula", {"Math", "Geometry"}, "Verschieben", "Ausw\u00E4hlen"));
    ASSERT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
    upToTheBooks();
    browse({"Math", "Geometry"});
    ASSERT_GE(rowOf("Heron's formula"), 0);

    // The older file put back: the row's item is not in its book.
    const std::vector<std::uint8_t> current = foundation::readFileBytes(mathBook).value_or(std::vector<std::uint8_t>{});
    ASSERT_TRUE(foundation::writeFileAtomically(mathBook, movedAway));
    tapIcon("Heron's formula");
    EXPECT_EQ(ui::ActionSheet::visibleSheet(), nullptr);
    ASSERT_NO_FATAL_FAILURE(shownAlert("Warnung!", "Dieser Eintrag wurde in seinem Buch nicht gefunden."));

    // The file cut short: the book, named as the German list names it, cannot
    // be read.
    ASSERT_TRUE(foundation::writeFileAtomically(mathBook, std::span(current.data(), current.size() / 2 + 1)));
    tapIcon("Heron's formula");
    EXPECT_EQ(ui::ActionSheet::visibleSheet(), nullptr);
    ASSERT_NO_FATAL_FAILURE(shownAlert("Warnung!", "Das Buch \u201EMathematik\u201C konnte nicht gelesen werden."));

    // The file whole again, but the removal's save fails: every rename of an
    // atomic write refused, as a full or read-only disk would.
    ASSERT_TRUE(foundation::writeFileAtomically(mathBook, current));
    tapIcon("Heron's formula");
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    ASSERT_TRUE(tapLabel("Entfernen"));
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    tapLabel("Ja");
    foundation::setAtomicRenameForTesting({});
    ASSERT_NO_FATAL_FAILURE(shownAlert("Warnung!", "Der Eintrag konnte nicht entfernt werden!"));
    EXPECT_EQ(foundation::readFileBytes(mathBook).value_or(std::vector<std::uint8_t>{}), current);
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));

    // A new formula's step 2, no picture in the documents nor in the
    // pictures folder: the picker says so, and where pictures go.
    foundation::TemporaryFolder pictures("zorvex-no-pictures");
    setenv("XDG_PICTURES_DIR", pictures.str().c_str(), 1);
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    showWizardPage(*wizard, 1);
    tapLabel("Neues Bild hinzuf\u00FCgen");
    host->advance(0.5);
    calm();
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_NO_FATAL_FAILURE(shownAlert("Keine Bilder", "Legen Sie PNG- oder JPEG-Bilder in " + pictures.str() +
                                                           " ab, um sie einer Formel hinzuzuf\u00FCgen."));
}

TEST_F(FormulaBooksGermanAppTest, StepFoursPreviewWordShowsWholeBesideItsBox) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    // Step 3: one parameter, typed.
    showWizardPage(*wizard, 2);
    ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
    host->typeText("1");
    host->pressKey(ui::Key::Return);
    calm();
    Form4* step4 = wizard->parameterPage(0);
    ASSERT_NE(step4, nullptr);
    ui::Label* word = nullptr;
    for (const auto& sub : step4->subviews())
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text() == "Vorschau:") word = label;
    ASSERT_NE(word, nullptr);
    const ui::Rect box = step4->m_pMimeView()->frame();
    const gfx::TextBlock block = gfx::layoutText(gfx::defaultTextMetrics(), word->text(), word->font(),
                                                 ui::Size{1000, 100}, gfx::LineBreakMode::Clip);
    // The whole word fits its label, and the label ends a gap before the box.
    EXPECT_LE(block.size.width, word->bounds().width());
    EXPECT_LE(word->frame().maxX() + 4, box.x());
}

// The explorer turned while open, and opened turned: its list takes the
// window's width and its path bar stays along the window's bottom edge, in
// view. The category editor's name field takes the turned width too.
TEST_F(FormulaBooksAppTest, TheExplorerAndTheCategoryEditorFollowTheTurnedScreen) {
    launch();
    showPage();
    browse({"Math"});
    auto checkExplorer = [&](const char* when) {
        SCOPED_TRACE(when);
        TreeView* tree = explorer();
        ASSERT_NE(tree, nullptr);
        const ui::Rect window = host->window().bounds();
        const ui::Rect list = tree->table()->convertRect(tree->table()->bounds(), nullptr);
        const ui::Rect bar = tree->pathBar()->convertRect(tree->pathBar()->bounds(), nullptr);
        EXPECT_EQ(list.width(), window.width());
        EXPECT_EQ(bar.width(), window.width());
        EXPECT_EQ(bar.maxY(), window.maxY());
        EXPECT_GE(bar.y(), list.maxY());
        host->snapshot();  // laid out as a frame draws it
        ui::View* chooseView = labelled("Choose");
        ASSERT_NE(chooseView, nullptr);
        const ui::Rect choose = chooseView->convertRect(chooseView->bounds(), nullptr);
        EXPECT_LE(choose.maxX(), window.maxX());
    };
    tapIcon("Geometry");
    ASSERT_TRUE(tapLabel("Move"));
    host->rotate(ui::InterfaceOrientation::Landscape);
    calm();
    checkExplorer("turned while open");
    writeSnapshotFile("formula-explorer-landscape.png");
    ASSERT_TRUE(tapLabel("Back"));
    ASSERT_EQ(explorer(), nullptr);
    tapIcon("Geometry");
    ASSERT_TRUE(tapLabel("Move"));
    checkExplorer("opened turned");
    host->rotate(ui::InterfaceOrientation::Portrait);
    calm();
    checkExplorer("turned back");
    host->pressKey(ui::Key::Escape);
    calm();
    ASSERT_EQ(explorer(), nullptr);

    tapIcon("Geometry");
    ASSERT_TRUE(tapLabel("Edit"));
    host->rotate(ui::InterfaceOrientation::Landscape);
    calm();
    ui::NavigationController* page = list().editorPage();
    ASSERT_NE(page, nullptr);
    auto* editor = dynamic_cast<EditDirFormulaViewController*>(page->viewControllers().front().get());
    ASSERT_NE(editor, nullptr);
    ui::TextField* field = editor->m_pEditFormulaName();
    host->snapshot();
    const ui::Rect box = field->convertRect(field->bounds(), nullptr);
    // The grouped row leaves 10 points each side; the field 15 points in.
    EXPECT_GT(box.width(), 400);
    EXPECT_LE(box.maxX(), host->window().bounds().maxX());
    writeSnapshotFile("formula-category-editor-landscape.png");
}

// The list's screen faults: the item sheet and the remove question are
// opaque; every row below a two-line row starts on a whole point; step 2 of
// the editor lists pictures only (a built-in formula's worked example is TeX,
// no picture to delete); the detail page keeps every typeset line and picture
// inside its width.
TEST_F(FormulaBooksAppTest, TheListsSheetsRowsAndDetailStayWholeAndReadable) {
    launch();
    showPage();
    browse({"Dynamics and Mechanics", "Kinematics"});
    ui::TableView& table = *list().tableView();
    table.layoutIfNeeded();
    const int rows = table.numberOfRowsInSection(0);
    ASSERT_GT(rows, 1);
    for (int row = 0; row < rows; ++row) {
        ui::TableViewCell* cell = shownCell(table, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->frame().y(), std::floor(cell->frame().y())) << "row " << row;
        EXPECT_EQ(cell->frame().height(), std::floor(cell->frame().height())) << "row " << row;
    }

    upToTheBooks();
    browse({"Math", "Geometry"});
    tapIcon("Heron's formula");
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    EXPECT_NE(ui::ActionSheet::visibleSheet()->actionSheetStyle(), ui::ActionSheetStyle::BlackTranslucent);
    ASSERT_TRUE(tapLabel("Remove"));
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    EXPECT_NE(ui::ActionSheet::visibleSheet()->actionSheetStyle(), ui::ActionSheetStyle::BlackTranslucent);
    ASSERT_TRUE(tapLabel("No"));

    // Heron's formula has the picture heron.png and a worked example in TeX
    // (math.yaml and its check values).
    EditFormulaViewController* page = openEditorOf("Heron's formula");
    ASSERT_NE(page, nullptr);
    showWizardPage(*page, 1);
    Form2& step2 = *page->m_pForm2();
    ui::TableView& pictures = *step2.m_pTableView();
    pictures.layoutIfNeeded();
    std::vector<std::string> listed;
    for (int row = 1; row < pictures.numberOfRowsInSection(0); ++row)
        if (ui::TableViewCell* cell = pictures.cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0)))
            listed.push_back(cell->textLabel()->text());
    EXPECT_EQ(listed, (std::vector<std::string>{"heron.png"}));
    host->pressKey(ui::Key::Escape);
    calm();
    ASSERT_EQ(list().editorPage(), nullptr);

    // The detail page of every formula of the book: nothing past its right edge.
    for (const char* name : {"Heron's formula", "Area of a triangle"}) {
        SCOPED_TRACE(name);
        if (rowOf(name) < 0) continue;
        browse({name});
        ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
        formula().showDetail();
        calm();
        DetailView* detail = formula().detailView();
        ASSERT_NE(detail, nullptr);
        const double width = detail->bounds().width();
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            for (const auto& sub : view.subviews()) {
                if (dynamic_cast<MIMEView*>(sub.get()) || dynamic_cast<ui::ImageView*>(sub.get())) {
                    EXPECT_LE(sub->frame().maxX(), width) << sub->accessibilityValue();
                }
                walk(*sub);
            }
        };
        walk(*detail);
        host->pressKey(ui::Key::Escape);
        calm();
        host->pressKey(ui::Key::Escape);
        calm();
    }
}

// The wizard's help, German chosen: the step's page and the TeX tutorial are
// the German ones (their titles written here by hand).
TEST_F(FormulaBooksGermanAppTest, TheWizardsHelpPagesReadInGerman) {
    launch();
    showPage();
    NewFormulaViewController* wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(host->tap(wizard->m_helpButton()));
    calm();
    host->advance(1);
    calm();
    ContextHelpViewController* help = wizard->contextHelp();
    ASSERT_NE(help, nullptr);
    ASSERT_NE(help->helpView(), nullptr);
    services::WebView* page = help->helpView()->_webView();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->url().ends_with("/Help/de/Step1_Help.htm")) << page->url();
    EXPECT_EQ(page->title(), "Schritt 1: Name und Art");

    // The TeX tutorial, the bar's right half: the German page too.
    ui::SegmentedControl* segments = help->segmentedControl();
    ASSERT_NE(segments, nullptr);
    const ui::Rect bar = segments->convertRect(segments->bounds(), nullptr);
    host->tap(ui::Point{bar.x() + bar.width() * 3 / 4, bar.midY()});
    calm();
    ASSERT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_TRUE(page->url().ends_with("/Help/de/source_mimetextutorial.htm")) << page->url();
    EXPECT_EQ(page->title(), "TeX-Anleitung");
}

// Step 2 of the editor on Heron's formula (its picture heron.png, math.yaml):
// the picture row's "Löschen" shows whole, not "Lö…en".
TEST_F(FormulaBooksGermanAppTest, ThePictureRowsDeleteWordShowsWhole) {
    launchOnHeronsItemSheet();
    ASSERT_TRUE(tapLabel("Bearbeiten"));
    EditFormulaViewController* page = editor();
    ASSERT_NE(page, nullptr);
    showWizardPage(*page, 1);
    host->snapshot();
    ui::View* button = labelled("L\u00F6schen");
    ASSERT_NE(button, nullptr);
    auto* title = dynamic_cast<ui::Label*>(button);
    if (!title)
        if (auto* asButton = dynamic_cast<ui::Button*>(button)) title = asButton->titleLabel();
    ASSERT_NE(title, nullptr);
    const double needed = gfx::defaultTextMetrics().measureLine(title->text(), title->font()).width;
    EXPECT_LE(needed, title->bounds().width());
    EXPECT_EQ(title->displayLayout().block.lines.size(), 1u);
    EXPECT_EQ(title->displayLayout().block.lines.front(), "L\u00F6schen");
}

// The path-changing edit of "Resistance of a wire" (ρ's material list,
// electric.yaml) with German chosen: the warning names the loss in German
// (the sentence written here by hand), and its answers are German too.
TEST_F(FormulaBooksGermanAppTest, TheLossWarningOfAnEditReadsInGerman) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(moveTheWireIntoTheUserBook("Verschieben", "Ausw\u00E4hlen"));
    ASSERT_NO_FATAL_FAILURE(changeTheMovedWiresPathAndUnit("Bearbeiten"));
    tapDone("Fertig");

    ASSERT_NE(alert(), nullptr) << "no warning before the loss";
    EXPECT_EQ(alert()->title(), "Warnung!");
    EXPECT_EQ(alert()->message(), "Dies geht verloren: die Werteliste von \u03C1.");
    EXPECT_NE(labelled("Sichern"), nullptr) << shownLabels();
    ASSERT_TRUE(tapLabel("Abbrechen"));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_TRUE(libraryItem({"User Define", "Resistance of a wire"}));
}


// The names the dump gives the views of one class ("FormulaContentView":
// the list's rows, "ItemContentView": the explorer's, "StatusbarView": the
// explorer's path bar), sorted: the text after " = " in quotes.
std::vector<std::string> dumpedValuesOf(const std::string& dump, const std::string& viewClass) {
    std::vector<std::string> values;
    std::size_t at = 0;
    while (at < dump.size()) {
        const std::size_t end = std::min(dump.find('\n', at), dump.size());
        const std::string line = dump.substr(at, end - at);
        at = end + 1;
        const std::size_t name = line.find_first_not_of(' ');
        if (name == std::string::npos || line.compare(name, viewClass.size() + 1, viewClass + " ") != 0) continue;
        if (line.find(" hidden") != std::string::npos) continue;
        const std::size_t open = line.find(" = \"");
        if (open == std::string::npos || line.back() != '"') continue;
        values.push_back(line.substr(open + 4, line.size() - open - 5));
    }
    std::sort(values.begin(), values.end());
    return values;
}

std::vector<std::string> sortedNames(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// The books and categories in German, with the books keeping their stored
// English names underneath.
class FormulaBookNamesGermanAppTest : public FormulaBooksGermanAppTest {
protected:
    // The dump of the screen as a frame shows it (the rows laid out).
    std::string shownDump() {
        host->snapshot();
        return dumpText();
    }
    std::vector<std::string> listRows() { return dumpedValuesOf(shownDump(), "FormulaContentView"); }
    std::vector<std::string> explorerRows() { return dumpedValuesOf(shownDump(), "ItemContentView"); }
    std::string pathBar() {
        const std::vector<std::string> bar = dumpedValuesOf(shownDump(), "StatusbarView");
        return bar.empty() ? std::string() : bar.front();
    }
    // Taps the row of the list or the explorer that shows `name`, where it
    // shows, as a finger does.
    bool tapRowShowing(const std::string& name) {
        host->snapshot();  // the rows a frame shows
        ui::View* found = nullptr;
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            if (view.isHidden() || view.alpha() <= 0) return;
            const bool row = dynamic_cast<FormulaContentView*>(&view) || dynamic_cast<ItemContentView*>(&view);
            if (row && view.accessibilityValue() == name && view.window()) found = &view;
            for (const auto& sub : view.subviews()) walk(*sub);
        };
        walk(host->window());
        EXPECT_NE(found, nullptr) << "no row shows \"" << name << "\"";
        if (!found) return false;
        const ui::Rect r = found->convertRect(ui::Rect(5, 5, 10, 10), nullptr);
        host->tap(ui::Point{r.x() + 5, r.y() + 5});
        calm();
        return true;
    }
};

// German names by hand (Elektrotechnik, Gleichstromkreise, ...), as German
// textbooks and the IEC's vocabulary name them.
TEST_F(FormulaBookNamesGermanAppTest, BooksAndCategoriesReadInGermanWhileTheBooksKeepTheirNames) {
    launch();
    showPage();
    EXPECT_EQ(listRows(), sortedNames({"Astrophysik", "Dynamik und Mechanik", "Elektrotechnik", "Mathematik", "Optik",
                                       "Thermodynamik", "Finanzmathematik"}));
    ASSERT_TRUE(tapRowShowing("Elektrotechnik"));
    EXPECT_EQ(listRows(), sortedNames({"Gleichstromkreise", "Leistung und Energie", "Kondensatoren und Spulen",
                                       "Wechselstromkreise", "Elektrostatik"}));
    // The category's item sheet is titled as its row reads.
    tapIcon("DC circuits");
    ASSERT_NE(ui::ActionSheet::visibleSheet(), nullptr);
    EXPECT_EQ(ui::ActionSheet::visibleSheet()->title(), "Gleichstromkreise");
    ASSERT_TRUE(tapLabel("Abbrechen"));
    ASSERT_TRUE(tapRowShowing("Gleichstromkreise"));
    EXPECT_GE(rowOf("Ohm's law"), 0);
    ASSERT_TRUE(tapRowShowing("Ohm's law"));
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    EXPECT_EQ(formulaModuleState().m_strCurrentBook, "Electric Engineering");
    ASSERT_TRUE(tapLabel("Alle"));

    // Moved through the explorer, its rows and path bar in German: the
    // formula lands under the stored names.
    tapIcon("Ohm's law");
    ASSERT_TRUE(tapLabel("Verschieben"));
    ASSERT_NE(explorer(), nullptr);
    EXPECT_EQ(explorerRows(), sortedNames({"Astrophysik", "Dynamik und Mechanik", "Elektrotechnik", "Mathematik",
                                           "Optik", "Thermodynamik", "Finanzmathematik", "Eigene Formeln"}));
    ASSERT_TRUE(tapRowShowing("Elektrotechnik"));
    EXPECT_EQ(pathBar(), "Elektrotechnik");
    const std::vector<std::string> rows = explorerRows();
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "Kondensatoren und Spulen") != rows.end()) << rows.size();
    ASSERT_TRUE(tapRowShowing("Elektrostatik"));
    EXPECT_EQ(pathBar(), "Elektrotechnik/Elektrostatik");
    ASSERT_TRUE(tapLabel("Ausw\u00E4hlen"));
    EXPECT_TRUE(libraryItem({"Electric Engineering", "Electrostatics", "Ohm's law"}));
    EXPECT_FALSE(libraryItem({"Electric Engineering", "DC circuits", "Ohm's law"}));
    const std::string book = fileText(documents("Electric Engineering_formula.dat"));
    EXPECT_NE(book.find("Electrostatics"), std::string::npos);
    EXPECT_EQ(book.find("Elektrostatik"), std::string::npos);

    // A search finds a category by the name it shows.
    upToTheBooks();
    search("kinematik");
    const std::vector<std::string> found = listRows();
    ASSERT_TRUE(std::find(found.begin(), found.end(), "Kinematik") != found.end());
    ASSERT_TRUE(tapRowShowing("Kinematik"));
    EXPECT_GE(rowOf("Equations of uniform acceleration"), 0);
}

// Every category of every built-in book reads in German: its row shows a
// name other than the stored English one, but for the words German spells
// the same (Duden: Gravitation, Algebra). The books' rows too.
TEST_F(FormulaBookNamesGermanAppTest, EveryBuiltInCategoryShowsAGermanName) {
    launch();
    showPage();
    const std::set<std::string> sameInGerman = {"Gravitation", "Algebra"};
    const std::vector<std::string> books = {"Astrophysic", "Dynamics and Mechanics", "Electric Engineering", "Math",
                                            "Optics", "Thermodynamics", "Finance"};
    // The name the row of `row` shows, as the dump gives it.
    const auto shownAt = [&](int row) {
        ui::TableViewCell* cell = shownCell(*list().tableView(), row);
        ui::View* text = cell ? cell->contentView()->viewWithTag(FormulaContentView::kTag) : nullptr;
        return text ? text->accessibilityValue() : std::string();
    };
    int categories = 0;
    for (const std::string& book : books) {
        SCOPED_TRACE(book);
        const int bookRow = rowOf(book);
        ASSERT_GE(bookRow, 0);
        EXPECT_NE(shownAt(bookRow), book);
        EXPECT_FALSE(shownAt(bookRow).empty());
        browse({book});
        const int count = list().tableView()->numberOfRowsInSection(0);
        for (int row = 0; row < count; ++row) {
            const auto item = list().itemAtRow(row);
            ASSERT_TRUE(item);
            if (item->formulaType() != std::string(kFormulaTypeList)) continue;
            const std::string stored = item->formulaName().value_or("");
            ++categories;
            if (sameInGerman.contains(stored))
                EXPECT_EQ(shownAt(row), stored);
            else
                EXPECT_NE(shownAt(row), stored);
            EXPECT_FALSE(shownAt(row).empty()) << stored;
        }
        upToTheBooks();
    }
    EXPECT_EQ(categories, 29);  // the categories of the seven books' sources
}

// A category the user made shows as typed, even named like a bundled one:
// the wizard's path "Kinematics/Notiz" makes "Kinematics" in the user's book.
TEST_F(FormulaBookNamesGermanAppTest, AUserMadeCategoryShowsAsTyped) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginTheory("Kinematics/Notiz"));
    tapDone("Fertig");
    ASSERT_EQ(list().editorPage(), nullptr);
    ASSERT_TRUE(libraryItem({"User Define", "Kinematics", "Notiz"}));
    upToTheBooks();
    ASSERT_TRUE(tapRowShowing("Eigene Formeln"));
    const std::vector<std::string> rows = listRows();
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "Kinematics") != rows.end()) << rows.size();
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), "Kinematik") == rows.end());
}

// Switched to German while the application runs, with the list open in a
// book: the list reads in German, as after a German start.
TEST_F(FormulaBooksAppTest, ALanguageSwitchReachesTheBookList) {
    launch();
    showPage();
    browse({"Electric Engineering"});
    EXPECT_NE(dumpText().find("= \"DC circuits\""), std::string::npos);
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    showPage();
    const std::string dump = dumpText();
    for (const char* english : {"Electric Engineering", "DC circuits", "Power and energy", "Kinematics", "Math"})
        EXPECT_EQ(dump.find(std::string("= \"") + english + "\""), std::string::npos) << english;
    const bool books = dump.find("= \"Elektrotechnik\"") != std::string::npos;
    const bool categories = dump.find("= \"Gleichstromkreise\"") != std::string::npos;
    EXPECT_TRUE(books || categories) << dump;
}

// The move dialog lists books and categories: a category name of several
// lines gets a row on whole points, as the list's rows do, every row below
// it starts on a whole point, and its lines stay inside its row. Type whose
// lines are 1.2 times its size apart (19.2 points at 16) makes a measure
// that is no whole number of points.
TEST_F(FormulaBooksAppTest, TheExplorersRowsStartOnWholePointsBelowATwoLineRow) {
    gfx::FixedTextMetrics metrics{0.6, 1.2};
    gfx::ScopedTextMetrics useMetrics{metrics};
    launch();
    showPage();
    const std::string longName = "A category of formulas whose name is long enough for two lines";
    for (const std::string& path : {longName + "/First", std::string("Below it/Second"), std::string("Last/Third")}) {
        ASSERT_NO_FATAL_FAILURE(beginTheory(path));
        tapDone();
        ASSERT_EQ(list().editorPage(), nullptr);
    }
    ASSERT_TRUE(libraryItem({"User Define", longName, "First"}));
    upToTheBooks();
    browse({"Math", "Geometry"});
    tapIcon("Heron's formula");
    ASSERT_TRUE(tapLabel("Move"));
    ASSERT_NE(explorer(), nullptr);
    tapExplorerRow("User Define");
    TreeView* tree = explorer();
    ASSERT_NE(tree, nullptr);
    ui::TableView& table = *tree->table();
    bool twoLines = false;
    int below = 0;
    for (int row = 0; row < table.numberOfRowsInSection(0); ++row) {
        ui::TableViewCell* cell = shownCell(table, row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->frame().y(), std::floor(cell->frame().y())) << "row " << row;
        EXPECT_EQ(cell->frame().height(), std::floor(cell->frame().height())) << "row " << row;
        auto* text = dynamic_cast<ItemContentView*>(cell->contentView()->viewWithTag(ItemContentView::kTag));
        ASSERT_NE(text, nullptr);
        double bottom = 0;
        for (const auto& placed : text->layoutCharacters()) bottom = std::max(bottom, placed.box.maxY());
        EXPECT_LE(text->frame().y() + bottom, cell->frame().height()) << text->content();
        if (twoLines) ++below;
        if (text->content() == longName) twoLines = text->getSize(longName).height > 20;
    }
    EXPECT_TRUE(twoLines) << "the long name takes more than one line";
    EXPECT_GE(below, 1) << "a row below the long one";
    writeSnapshotFile("formula-explorer-two-line-row.png");
    ASSERT_TRUE(tapLabel("Back"));
}

}  // namespace
