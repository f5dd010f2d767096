// The formula editors with German chosen, as a user meets them: every
// refusal, question and name they show reads in German (the German
// sentences written here by hand), and step 4's example shows whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

#include "book_file_reader.h"
#include "editors/wizard_draft.h"
#include "formula_books_fixture.h"
#include "foundation/file_system.h"

namespace {

// The editors with German chosen (the German sentences written here by
// hand): a refusal's title and text, a parameter's refusal with its number,
// the picture-delete question's answers, the category editor showing the
// category as the list does and leaving its stored name alone when Done
// changes nothing, and the wizard's help naming the user's book as the list
// does.
class FormulaEditorsGermanAppTest : public FormulaBooksGermanAppTest {};

TEST_F(FormulaEditorsGermanAppTest, TheEditorsRefusalsQuestionsAndNamesReadInGerman) {
    launch();
    showPage();
    const auto refusal = [&](const std::string& message) {
        ASSERT_NE(alert(), nullptr) << "no refusal: " << message;
        EXPECT_EQ(alert()->title(), "Warnung!");
        EXPECT_EQ(alert()->message(), message);
        ASSERT_TRUE(tapLabel("OK"));
    };
    // An empty name.
    ASSERT_NO_FATAL_FAILURE(beginTheory(""));
    tapDone("Fertig");
    ASSERT_NO_FATAL_FAILURE(refusal("Der Name der Formel darf nicht leer sein."));
    // A calculable formula whose one parameter has no name.
    NewFormulaViewController* wizard = dynamic_cast<NewFormulaViewController*>(list().editorPage()->viewControllers().front().get());
    ASSERT_NE(wizard, nullptr);
    showWizardPage(*wizard, 0);
    ui::SegmentedControl* type = wizard->m_pForm1()->m_pSegCtrl();
    const ui::Rect box = type->convertRect(type->bounds(), nullptr);
    host->tap({box.x() + box.width() / 6, box.midY()});
    ASSERT_TRUE(host->tap(wizard->m_pForm1()->m_pEditFormulaName()));
    host->typeText("Kraft");
    showWizardPage(*wizard, 2);
    ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
    host->typeText("1");
    host->pressKey(ui::Key::Return);
    calm();
    tapDone("Fertig");
    ASSERT_NO_FATAL_FAILURE(refusal("Parameter 1:\nDer Name darf nicht leer sein."));
    ASSERT_TRUE(tapLabel("Zur\u00FCck"));
    // What was typed goes only after the question, asked in German.
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alert()->title(), "Nicht gespeicherte \u00C4nderungen");
    EXPECT_EQ(alert()->message(), "Was Sie auf dieser Seite eingegeben haben, geht beim Schlie\u00DFen verloren.");
    EXPECT_NE(labelled("Weiter bearbeiten"), nullptr) << shownLabels();
    ASSERT_TRUE(tapLabel("Verwerfen"));
    ASSERT_EQ(list().editorPage(), nullptr);

    // The picture-delete question of Heron's formula (heron.png, math.yaml).
    browse({"Math", "Geometry"});
    EditFormulaViewController* page = openEditorOf("Heron's formula", "Bearbeiten");
    ASSERT_NE(page, nullptr);
    showWizardPage(*page, 1);
    ASSERT_TRUE(tapLabel("L\u00F6schen"));
    ASSERT_NE(alert(), nullptr);
    EXPECT_NE(labelled("Ja"), nullptr) << shownLabels();
    ASSERT_TRUE(tapLabel("Nein"));
    ASSERT_TRUE(tapLabel("Zur\u00FCck"));
    ASSERT_EQ(list().editorPage(), nullptr);

    // The category editor on Math's Geometry: shown as the list shows it.
    upToTheBooks();
    browse({"Math"});
    tapIcon("Geometry");
    ASSERT_TRUE(tapLabel("Bearbeiten"));
    auto* category = dynamic_cast<EditDirFormulaViewController*>(list().editorPage()->viewControllers().front().get());
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->m_pEditFormulaName()->text(), "Geometrie");
    ASSERT_TRUE(tapLabel("Fertig"));
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_TRUE(libraryItem({"Math", "Geometry", "Heron's formula"}));
    EXPECT_FALSE(libraryItem({"Math", "Geometrie"}));
    // Renamed onto a sibling's name: refused in German.
    ASSERT_NE(openCategoryNameOf("Geometry", "Bearbeiten"), nullptr);
    host->typeText("Algebra");
    ASSERT_TRUE(tapLabel("Fertig"));
    ASSERT_NO_FATAL_FAILURE(refusal("Hier gibt es bereits eine Kategorie \u201EAlgebra\u201C. Bitte einen anderen Namen w\u00E4hlen."));
    ASSERT_TRUE(tapLabel("Zur\u00FCck"));
    ASSERT_TRUE(tapLabel("Verwerfen"));  // the refused name is still typed

    // The wizard's help on step 1 names the user's book as the list does.
    wizard = openNewFormulaWizard();
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(host->tap(wizard->m_helpButton()));
    calm();
    host->advance(1);
    calm();
    ASSERT_NE(wizard->contextHelp(), nullptr);
    services::WebView* help = wizard->contextHelp()->helpView()->_webView();
    ASSERT_NE(help, nullptr);
    // The folder of the page shown holds the steps' German pages; those of
    // steps 1 and 4 speak of the user's book.
    const std::string url = help->url();
    const std::string folder = url.substr(url.starts_with("file://") ? 7 : 0, url.rfind('/') + 1 - (url.starts_with("file://") ? 7 : 0));
    for (const char* step : {"Step1_Help.htm", "Step4_Help.htm"}) {
        const std::string text = fileText(folder + step);
        ASSERT_FALSE(text.empty()) << folder << step;
        EXPECT_NE(text.find("Eigene Formeln"), std::string::npos) << step;
        EXPECT_EQ(text.find("User Define"), std::string::npos) << step;
    }
}

// Each refusal of the editors, and the list's namesake clash, brought about
// by what a user does, from a fresh start each: its alert reads in German
// (the sentences written here by hand), and nothing was changed.
TEST_F(FormulaEditorsGermanAppTest, EachRefusalIsBroughtAboutByTheUserAndReadsInGerman) {
    const std::string userBook = documents("User Define_formula.dat");
    const auto userBookPaths = [&] {
        const auto records = book_file::read(userBook);
        return records ? book_file::paths(*records) : std::vector<std::string>{};
    };
    const auto saveTheory = [&](const std::string& path) {
        ASSERT_NO_FATAL_FAILURE(beginTheory(path));
        ASSERT_NO_FATAL_FAILURE(tapDone("Fertig"));
        ASSERT_EQ(alert(), nullptr) << alert()->message();
        ASSERT_EQ(list().editorPage(), nullptr);
    };
    const auto theoryNamed = [](const std::string& name, int id) {
        book_file::Record r;
        r.level = 2;
        r.name = r.desName = name;
        r.hasData = true;
        r.desId = r.detId = id;
        return r;
    };
    book_file::Record units;
    units.level = 1;
    units.name = "Units";
    units.type = 2;
    // Pictures are looked for here. A link whose picture is gone cannot be
    // read, by root or anyone.
    foundation::TemporaryFolder pictures("zorvex-pictures");
    ASSERT_EQ(::symlink((pictures.str() + "/gone.png").c_str(), (pictures.str() + "/Schaltplan.png").c_str()), 0);

    struct Case {
        const char* what;
        std::function<void()> beforeStart;  // what the disk holds at the start
        std::function<void()> bringAbout;   // leaves the alert shown
        std::string german;
        std::function<void()> unchanged;  // what shows that nothing was changed
    };
    const std::vector<Case> cases{
        {"a name the category already holds", {},
         [&] {
             ASSERT_NO_FATAL_FAILURE(saveTheory("Notiz"));
             ASSERT_NO_FATAL_FAILURE(beginTheory("Notiz"));
             ASSERT_NO_FATAL_FAILURE(tapDone("Fertig"));
         },
         // The sibling the name meets is named.
         "In dieser Kategorie steht bereits \u201ENotiz\u201C. Bitte einen anderen Namen f\u00FCr diese Formel w\u00E4hlen.",
         [&] { EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Notiz"})); }},
        {"a category's name emptied in its editor", {},
         [&] {
             ASSERT_NO_FATAL_FAILURE(saveTheory("Ordner/Notiz"));
             if (rowOf("Ordner") < 0) browse({"User Define"});
             ASSERT_NE(openCategoryNameOf("Ordner", "Bearbeiten"), nullptr);
             host->pressKey(ui::Key::Backspace);
             ASSERT_TRUE(tapLabel("Fertig"));
         },
         "Der Name der Kategorie darf nicht leer sein.",
         [&] { EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Ordner/", "Ordner/Notiz"})); }},
        // 26 times "Widerstand": 260 bytes, where a record holds 255.
        {"a name longer than a record holds", {},
         [&] {
             std::string name;
             for (int i = 0; i < 26; ++i) name += "Widerstand";
             ASSERT_NO_FATAL_FAILURE(beginTheory(name));
             ASSERT_NO_FATAL_FAILURE(tapDone("Fertig"));
         },
         "Der Name der Formel ist zu lang: Er darf 255 Zeichen haben, wobei jeder Buchstabe au\u00DFer A bis Z als 2 "
         "bis 4 z\u00E4hlt.",
         [&] { EXPECT_FALSE(foundation::fileExists(userBook)); }},
        // Every rename refused, as a read-only folder refuses it (permissions
        // alone would not stop a test run as root).
        {"a book that cannot be written", {},
         [&] {
             ASSERT_NO_FATAL_FAILURE(beginTheory("Notiz"));
             foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
             tapDone("Fertig");
             foundation::setAtomicRenameForTesting({});
         },
         "Die Formel konnte nicht gespeichert werden!",
         [&] {
             EXPECT_FALSE(foundation::fileExists(userBook));
             EXPECT_FALSE(libraryItem({"User Define", "Notiz"}));
         }},
        {"a picture that cannot be read", {},
         [&] {
             setenv("XDG_PICTURES_DIR", pictures.str().c_str(), 1);
             NewFormulaViewController* wizard = openNewFormulaWizard();
             ASSERT_NE(wizard, nullptr);
             showWizardPage(*wizard, 1);
             ASSERT_TRUE(tapLabel("Neues Bild hinzuf\u00FCgen"));
             ASSERT_TRUE(tapLabel("Schaltplan.png"));
             unsetenv("XDG_PICTURES_DIR");
         },
         "Das Bild konnte nicht kopiert werden.",
         [&] { EXPECT_TRUE(foundation::listDirectory(documents("Image")).empty()); }},
        // "Ohm" shown; its book then holds "OHM" and "ohm" (written behind the
        // running program, as by an older version): which one is meant
        // cannot be told.
        {"a row whose name its book holds twice in other letter cases",
         [&] {
             foundation::createDirectories(foundation::applicationDocumentsPath());
             ASSERT_TRUE(foundation::writeFileAtomically(userBook, book_file::bytesOf({units, theoryNamed("Ohm", 1)})));
         },
         [&] {
             browse({"User Define", "Units"});
             ASSERT_TRUE(foundation::writeFileAtomically(
                 userBook, book_file::bytesOf({units, theoryNamed("OHM", 1), theoryNamed("ohm", 2)})));
             tapIcon("Ohm");
         },
         "\u201EOHM\u201C und \u201Eohm\u201C in einer Kategorie unterscheiden sich nur in der Gro\u00DF- und "
         "Kleinschreibung; dieser Eintrag ist daher nicht eindeutig.",
         [&] { EXPECT_EQ(userBookPaths(), (std::vector<std::string>{"Units/", "Units/OHM", "Units/ohm"})); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh start: the program ended, its documents gone, and no new
        // formula left typed (an end keeps the wizard's draft).
        const std::string documentsFolder = foundation::applicationDocumentsPath();
        TearDown();
        foundation::removeItem(documentsFolder);
        SetUp();
        DropWizardDraft();
        if (c.beforeStart) c.beforeStart();
        launch();
        showPage();
        c.bringAbout();
        if (HasFatalFailure()) return;
        ASSERT_NE(alert(), nullptr) << "no refusal";
        EXPECT_EQ(alert()->title(), "Warnung!");
        EXPECT_EQ(alert()->message(), c.german);
        EXPECT_NE(labelled(c.german), nullptr) << shownLabels();
        ASSERT_TRUE(tapLabel("OK"));
        EXPECT_EQ(alert(), nullptr);
        c.unchanged();
    }
}

// Step 4's example in German, on both phone heights: the label holds every
// line its text takes at its width, and the page scrolls down to its end.
TEST_F(FormulaEditorsGermanAppTest, StepFoursExampleShowsWholeOnBothHeights) {
    for (const ui::ScreenHeight height : {ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568}) {
        SCOPED_TRACE(height == ui::ScreenHeight::Phone480 ? "480" : "568");
        TearDown();
        SetUp();
        screen = height;
        launch();
        showPage();
        NewFormulaViewController* wizard = openNewFormulaWizard();
        ASSERT_NE(wizard, nullptr);
        showWizardPage(*wizard, 2);
        ASSERT_TRUE(host->tap(wizard->m_pForm3()->m_pEditNumberParameter()));
        host->typeText("1");
        host->pressKey(ui::Key::Return);
        calm();
        Form4* step4 = wizard->parameterPage(0);
        ASSERT_NE(step4, nullptr);
        ui::Label* example = nullptr;
        for (const auto& sub : step4->subviews())
            if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text().starts_with("Bsp.:")) example = label;
        ASSERT_NE(example, nullptr);
        const gfx::TextBlock needed = gfx::layoutText(gfx::defaultTextMetrics(), example->text(), example->font(),
                                                      ui::Size{example->bounds().width(), 10000}, gfx::LineBreakMode::WordWrap);
        EXPECT_EQ(example->displayLayout().block.lines.size(), needed.lines.size());
        EXPECT_GE(example->bounds().height(), needed.size.height);
        EXPECT_LE(example->frame().maxY(), step4->contentSize().height);
        // Scrolled to its end, as a finger drags it: the example shows whole.
        showWizardPage(*wizard, 3);
        step4->setContentOffset({0, std::max(0.0, step4->contentSize().height - step4->bounds().height())}, false);
        calm();
        writeSnapshotFile(std::string("formula-step4-example-de-") + (height == ui::ScreenHeight::Phone480 ? "480" : "568") + ".png");
    }
}

}  // namespace
