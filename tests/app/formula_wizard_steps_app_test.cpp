// The new-formula wizard's steps as a user meets them: what was typed
// outlives a kill and comes back when the wizard opens again; names with an
// empty part are refused alike, and a name too long says its limit; Done
// acts on every step; a long name shows whole at rest; the help "?" never
// stands over a field of a step scrolled up.
#include <gtest/gtest.h>

#include <string>

#include "editors/wizard_draft.h"
#include "formula_books_fixture.h"
#include "graphics/text_layout.h"
#include "graphics/text_metrics.h"
#include "ui/application.h"
#include "ui/bar_button_item.h"
#include "ui/text_field.h"
#include "ui/text_view.h"

namespace {

class FormulaWizardStepsAppTest : public FormulaBooksAppTest {
protected:
    NewFormulaViewController* wizard() {
        ui::NavigationController* page = list().editorPage();
        return page && !page->viewControllers().empty()
                   ? dynamic_cast<NewFormulaViewController*>(page->viewControllers().front().get())
                   : nullptr;
    }
    // The bar's Done tapped where it shows, on the step shown.
    void tapBarDone(const std::string& word = "Done") {
        host->snapshot();  // the bar laid out as the frame the user sees
        ui::View* done = nullptr;
        std::function<void(ui::View&)> walk = [&](ui::View& view) {
            if (view.isHidden()) return;
            if (view.accessibilityLabel().find(word) != std::string::npos && !view.bounds().isEmpty()) done = &view;
            for (const auto& sub : view.subviews()) walk(*sub);
        };
        walk(list().editorPage()->navigationBar());
        ASSERT_NE(done, nullptr) << "no \"" << word << "\"";
        ASSERT_TRUE(host->tap(done));
        calm();
    }
    // The wizard left by its back control; typed work is discarded when asked.
    void leaveDiscarding() {
        ASSERT_TRUE(host->tap(barBackControl()));
        calm();
        if (alert()) {
            ASSERT_TRUE(tapLabel("Discard"));
        }
        ASSERT_EQ(list().editorPage(), nullptr);
    }
};

// New Formula, a name typed, the box left by Escape, two seconds, kill -9:
// the next start's wizard shows the name and says where it came from; the
// name is typed work the wizard asks about. A new formula saved, or one
// whose typing was discarded, leaves nothing to offer.
TEST_F(FormulaWizardStepsAppTest, ANameTypedBeforeAKillComesBackWhenTheWizardOpensAgain) {
    launch();
    showPage();
    NewFormulaViewController* shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(host->tap(shown->m_pForm1()->m_pEditFormulaName()));
    typeByKeys("Wq747");
    host->pressKey(ui::Key::Escape);
    host->advance(2);
    killApp();

    launch();
    showPage();
    shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_pForm1()->m_pEditFormulaName()->text(), "Wq747");
    ASSERT_NE(alert(), nullptr) << "nothing said where the name came from";
    EXPECT_EQ(alert()->title(), "Draft Restored");
    EXPECT_EQ(alert()->message(), "What you typed into a new formula before the program ended was kept and is back here.");
    ASSERT_TRUE(tapLabel("OK"));
    // Left, it asks first: the name is the user's typing.
    ASSERT_TRUE(host->tap(barBackControl()));
    calm();
    ASSERT_NE(alert(), nullptr) << "the restored name went without a question";
    EXPECT_EQ(alert()->title(), "Unsaved changes");
    ASSERT_TRUE(tapLabel("Discard"));
    killApp();

    // Discarded: nothing comes back.
    launch();
    showPage();
    shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_pForm1()->m_pEditFormulaName()->text(), "");
    EXPECT_EQ(alert(), nullptr);
    leaveDiscarding();

    // Saved: nothing comes back either.
    ASSERT_NO_FATAL_FAILURE(beginTheory("Kept note"));
    tapDone();
    ASSERT_EQ(alert(), nullptr) << alert()->message();
    ASSERT_TRUE(libraryItem({"User Define", "Kept note"}));
    killApp();
    launch();
    showPage();
    shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_pForm1()->m_pEditFormulaName()->text(), "");
    EXPECT_EQ(alert(), nullptr);
    EXPECT_FALSE(foundation::fileExists(WizardDraftFile()));
}

// The window closed over a typed name: "Discard" ends the program and the
// name with it, so the next start's wizard offers nothing; "Keep editing"
// kept it on screen meanwhile.
TEST_F(FormulaWizardStepsAppTest, ANameDiscardedWhenTheWindowClosesIsNotOfferedAgain) {
    launch();
    showPage();
    NewFormulaViewController* shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(host->tap(shown->m_pForm1()->m_pEditFormulaName()));
    typeByKeys("Wq747");
    host->advance(1);
    EXPECT_FALSE(host->closeWindow()) << "the program ended with the typed name";
    calm();
    ASSERT_TRUE(tapLabel("Discard"));
    EXPECT_TRUE(ui::Application::shared().isTerminated());
    quitApp();

    launch();
    showPage();
    shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->m_pForm1()->m_pEditFormulaName()->text(), "");
    EXPECT_EQ(alert(), nullptr) << alert()->message();
}

// A calculable formula's steps typed before a kill: every box of every
// step, the type and the count come back as typed, blanks and all.
TEST_F(FormulaWizardStepsAppTest, EveryStepTypedBeforeAKillComesBackAsTyped) {
    launch();
    showPage();
    ASSERT_NO_FATAL_FAILURE(beginCalculable("Ohm/Law ", {{"U - Voltage", "u", "r*i"}, {"R - Resistance", "r", "u/i"}}));
    NewFormulaViewController* before = wizard();
    ASSERT_NE(before, nullptr);
    const std::vector<std::string> typed = TextBoxTexts(*before->view());
    host->advance(2);
    killApp();

    launch();
    showPage();
    NewFormulaViewController* after = openNewFormulaWizard();
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(tapLabel("OK"));
    EXPECT_EQ(after->m_pForm1()->m_pSegCtrl()->selectedSegmentIndex(), 0);  // calculable
    EXPECT_EQ(after->m_nPageCount(), 5);
    EXPECT_EQ(TextBoxTexts(*after->view()), typed);
    EXPECT_EQ(after->parameterPage(1)->m_pCalcFormulaTxtView()->text(), "u/i");
}

// Every "/" separates two parts, at the ends too: "Cat/" and "/Top" are
// refused as "Cat//F" is, and nothing is saved. A name longer than a record
// holds says the limit (256 letters typed, by hand over 255).
TEST_F(FormulaWizardStepsAppTest, NamesWithAnEmptyPartAreRefusedAlikeAndATooLongNameSaysItsLimit) {
    launch();
    showPage();
    const struct {
        std::string name;
        const char* refusal;
    } cases[] = {
        {"Cat/", "Formula's name has an empty part."},
        {"/Top", "Formula's name has an empty part."},
        {"Cat//F", "Formula's name has an empty part."},
        {" / Top", "Formula's name has an empty part."},
        {std::string(256, 'n'),
         "Formula's name is too long: it may hold 255 characters, each letter beyond A to Z counting as 2 to 4."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(beginTheory(c.name));
        tapDone();
        ASSERT_NE(alert(), nullptr) << "saved";
        EXPECT_EQ(alert()->message(), c.refusal);
        EXPECT_NE(labelled(c.refusal), nullptr) << "the refusal is not on screen";
        ASSERT_TRUE(tapLabel("OK"));
        ASSERT_NO_FATAL_FAILURE(leaveDiscarding());
        EXPECT_FALSE(foundation::fileExists(documents("User Define_formula.dat")));
        EXPECT_FALSE(libraryItem({"User Define", "Cat"}));
        EXPECT_FALSE(libraryItem({"User Define", "Top"}));
    }
}

// Done is drawn enabled on every step and acts on every step: on steps 1 and
// 2 of a calculable formula it says what is missing (the name, then the
// number of parameters), and a theory named on step 1 is saved from there.
TEST_F(FormulaWizardStepsAppTest, DoneActsOnEveryStepItIsShownOn) {
    launch();
    showPage();
    NewFormulaViewController* shown = openNewFormulaWizard();
    ASSERT_NE(shown, nullptr);
    for (int step : {0, 1, 2}) {
        showWizardPage(*shown, step);
        EXPECT_TRUE(shown->doneButton()->isEnabled()) << "step " << step + 1;
    }
    showWizardPage(*shown, 1);
    tapBarDone();
    ASSERT_NE(alert(), nullptr) << "Done on step 2 did nothing";
    EXPECT_EQ(alert()->message(), "Formula's name must not be empty.");
    ASSERT_TRUE(tapLabel("OK"));
    showWizardPage(*shown, 0);
    ASSERT_TRUE(host->tap(shown->m_pForm1()->m_pEditFormulaName()));
    typeByKeys("Speed");
    tapBarDone();
    ASSERT_NE(alert(), nullptr) << "Done on step 1 did nothing";
    EXPECT_EQ(alert()->message(), "Number of parameters (of calculable formula) must be in range 1..26");
    ASSERT_TRUE(tapLabel("OK"));
    ASSERT_NO_FATAL_FAILURE(leaveDiscarding());

    ASSERT_NO_FATAL_FAILURE(beginTheory("Notes on speed"));
    shown = wizard();
    ASSERT_NE(shown, nullptr);
    showWizardPage(*shown, 0);
    tapBarDone();
    EXPECT_EQ(alert(), nullptr) << alert()->message();
    EXPECT_EQ(list().editorPage(), nullptr);
    EXPECT_TRUE(libraryItem({"User Define", "Notes on speed"}));
}

// A 156-letter name typed on step 1 and the box left: at rest the box holds
// every line of it from the first (the lines as laid out at the box's
// width), nothing scrolled out of it, and the step scrolls to its type
// control below. English on the short screen, German on the tall one.
TEST_F(FormulaWizardStepsAppTest, ALongNameShowsWholeAtRest) {
    std::string name;
    while (name.size() < 156) name += "Resistance of a long copper wire ";
    name.resize(156);
    inEnglishShortAndGermanTall([&] {
        launch();
        showPage();
        NewFormulaViewController* shown = openNewFormulaWizard();
        ASSERT_NE(shown, nullptr);
        UIxTextView& box = *shown->m_pForm1()->m_pEditFormulaName();
        ASSERT_TRUE(host->tap(&box));
        typeByKeys(name);
        host->pressKey(ui::Key::Escape);
        calm();
        ASSERT_FALSE(box.isFirstResponder());
        // The lines the box lays the name out in, as its text view measures them.
        const gfx::TextBlock lines = gfx::layoutText(gfx::defaultTextMetrics(), name, box.font(),
                                                     ui::Size{box.bounds().width(), 10000}, gfx::LineBreakMode::WordWrap);
        ASSERT_GE(lines.lines.size(), 4u) << "a name of four lines or more";
        EXPECT_LE(box.contentSize().height, box.bounds().height()) << "lines cut at the box's foot";
        EXPECT_EQ(box.contentOffset().y, 0) << "the first line scrolled out of the box";
        // What follows the box moved down with it, and the step reaches it.
        Form1& step = *shown->m_pForm1();
        EXPECT_GE(step.m_pEditDescription()->frame().y(), box.frame().maxY());
        EXPECT_GE(step.contentSize().height, step.m_pSegCtrl()->frame().maxY());
        writeSnapshotFile(std::string("formula-wizard-long-name-") + (screen == ui::ScreenHeight::Phone480 ? "480" : "568") +
                          ".png");
    });
}

// Step 4 dragged up a little at a time, as a finger scrolls it: the help "?"
// never stands over a box of the step (it goes up with the step), and
// scrolled back it is at the step's top right and opens the help.
TEST_F(FormulaWizardStepsAppTest, TheHelpNeverStandsOverAFieldOfAScrolledStep) {
    int scrolled = 0;
    inEnglishShortAndGermanTall([&] {
        launch();
        showPage();
        NewFormulaViewController* shown = openNewFormulaWizard();
        ASSERT_NE(shown, nullptr);
        // Turned, where step 4 is taller than the screen and scrolls (upright
        // it now shows whole at rest on both heights).
        host->rotate(ui::InterfaceOrientation::Landscape);
        host->finishAnimations();
        host->advance(0.3);
        showWizardPage(*shown, 2);
        ASSERT_TRUE(host->tap(shown->m_pForm3()->m_pEditNumberParameter()));
        host->typeText("1");
        host->pressKey(ui::Key::Return);
        calm();
        showWizardPage(*shown, 3);
        Form4* step = shown->parameterPage(0);
        ASSERT_NE(step, nullptr);
        ui::Button& help = *shown->m_helpButton();
        const auto inWindow = [](ui::View& view) { return view.convertRect(view.bounds(), nullptr); };
        const ui::Rect page = inWindow(*step);
        int positions = 0;
        for (int drag = 0; drag < 12; ++drag) {
            // By the step's left margin, clear of its boxes.
            host->drag({page.x() + 2, page.y() + 200}, {page.x() + 2, page.y() + 170}, 0.3);
            host->advance(0.5);
            ++positions;
            for (ui::View* box : std::initializer_list<ui::View*>{step->m_pEditName_Description(), step->m_pEditUnit(),
                                                                  step->m_pEditAlias(), step->m_pCalcFormulaTxtView()}) {
                if (box->isHidden()) continue;
                const ui::Rect over = inWindow(help).intersection(inWindow(*box)).intersection(page);
                EXPECT_TRUE(over.isNull() || over.isEmpty())
                    << "the help stands over a box at offset " << step->contentOffset().y;
            }
        }
        // A step that fits its screen (German on the tall one) does not move.
        if (step->contentSize().height > step->bounds().height()) {
            EXPECT_GT(step->contentOffset().y, 0) << "the step never scrolled";
            ++scrolled;
        }
        EXPECT_EQ(positions, 12);
        // Dragged back down to its top.
        for (int drag = 0; drag < 4 && step->contentOffset().y > 0; ++drag) {
            host->drag({page.x() + 2, page.y() + 100}, {page.x() + 2, page.y() + 300}, 0.3);
            host->advance(1);
        }
        ASSERT_EQ(step->contentOffset().y, 0);
        const ui::Rect atTop = inWindow(help);
        EXPECT_EQ(atTop.maxX(), page.maxX() - 2);
        EXPECT_EQ(atTop.y(), page.y());
        ASSERT_TRUE(host->tap(&help));
        calm();
        EXPECT_NE(shown->contextHelp()->view()->window(), nullptr) << "the help did not open";
    });
    EXPECT_GT(scrolled, 0) << "no step scrolled: the help was never tried over a moved step";
}

}  // namespace
