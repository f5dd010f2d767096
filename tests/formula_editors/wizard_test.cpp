// The wizard as a user meets it in the headless window: its pages follow
// the step-3 count, Done acts on every step (it saves, or says what is
// missing), the pager tracks the page the user is on, and the help keeps its
// title.
#include <gtest/gtest.h>

#include "editors/context_help.h"
#include "editors/formula_editors.h"
#include "editors_test_support.h"
#include "foundation/run_loop.h"
#include "library/module_state.h"
#include "ui/navigation_controller.h"

namespace {

// Opens a fresh wizard in the headless window for each test. A test may drop the wizard itself
// once a save has closed it.
class Wizard : public EditorsTest {
protected:
    void SetUp() override {
        // The base fixture comes first, because the wizard needs the host it sets up.
        EditorsTest::SetUp();
        wizard = ShowNewFormulaWizard();
        settle();
    }
    void TearDown() override {
        // The pointer is null when a test has already dropped its wizard. Otherwise the navigation
        // controller is released first, while the wizard and the host still exist.
        if (wizard) wizard->releaseNavController();
        wizard.reset();
        EditorsTest::TearDown();
    }
    // Takes the position in pages of 320 points, fractions included, so 1.5 means an offset of
    // 480. The short advance gives the pager time to follow.
    void scrollTo(double pages) {
        wizard->m_pScrollView()->setContentOffset(ui::Point(320 * pages, 0));
        host->advance(0.05);
    }
    std::shared_ptr<NewFormulaViewController> wizard;
};

TEST_F(Wizard, StartsOnThreePagesWithDoneReady) {
    EXPECT_EQ(wizard->m_nPageCount(), 3);
    EXPECT_EQ(wizard->m_pPageCtrl()->numberOfPages(), 3);
    EXPECT_TRUE(wizard->doneButton()->isEnabled());
    EXPECT_EQ(wizard->mg_nFormulaType(), 1);
    EXPECT_EQ(wizard->navigationItem().title(), "New Formula");
    // The three fixed pages carry consecutive tags from 274; the parameter pages continue the row.
    for (int tag : {274, 275, 276}) EXPECT_NE(wizard->m_pScrollView()->viewWithTag(tag), nullptr) << tag;
}

TEST_F(Wizard, ParameterPagesFollowTheCountAndKeepTheirContents) {
    // The count is typed into step 3 and posted when its editing ends.
    typeInto(*wizard->m_pForm3()->m_pEditNumberParameter(), "4");
    pressReturn();
    // Three fixed pages plus four parameter pages.
    ASSERT_EQ(wizard->m_nPageCount(), 7);
    for (int i = 0; i < 4; ++i) {
        Form4* page = wizard->parameterPage(i);
        ASSERT_NE(page, nullptr) << i;
        // Parameter pages start after the fixed ones: 3 * 320 = 960.
        EXPECT_EQ(page->frame().x(), 960 + 320 * i);
    }
    EXPECT_EQ(wizard->m_pScrollView()->contentSize().width, 2240);
    EXPECT_TRUE(wizard->doneButton()->isEnabled());
    // Marks the first page so that the shrink and the growth of the page row can be told from a
    // rebuild that loses what was typed.
    wizard->parameterPage(0)->m_pEditName_Description()->setText("kept - here");
    wizard->updatePages(2);
    EXPECT_EQ(wizard->m_nPageCount(), 5);
    // A page beyond the new count is gone, and asking for it gives null, so callers must check.
    EXPECT_EQ(wizard->parameterPage(2), nullptr);
    EXPECT_EQ(wizard->parameterPage(0)->m_pEditName_Description()->text(), "kept - here");
    // 26 is the largest count Done accepts: 3 + 26 = 29 pages, 29 * 320 = 9280 points wide, and
    // the last tag is 274 + 28 = 302.
    wizard->updatePages(26);
    EXPECT_EQ(wizard->m_nPageCount(), 29);
    EXPECT_EQ(wizard->m_pScrollView()->contentSize().width, 9280);
    EXPECT_NE(wizard->m_pScrollView()->viewWithTag(302), nullptr);
    EXPECT_EQ(wizard->parameterPage(25)->m_nParameterId(), 25);
}

TEST_F(Wizard, AnUpdateWithoutACountChangesNothing) {
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdatePages, nullptr);
    // This one does carry a count, 5, but under the edit notification's name, which a wizard for a
    // new formula must ignore.
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdatePagesEdit, nullptr, [] {
        foundation::Dictionary d;
        d.set(kPageCountKey, foundation::Value(std::int64_t{5}));
        return d;
    }());
    EXPECT_EQ(wizard->m_nPageCount(), 3);
}

// Done is enabled on every page, as it is drawn: where the formula cannot
// be finished yet it says what is missing and the wizard stays; a theory or
// a cheat sheet with its name is saved from step 1.
TEST_F(Wizard, DoneActsOnEveryPageSavingOrSayingWhatIsMissing) {
    const struct {
        int type;
        int count;
        const char* missing;  // nullptr: saved
    } cases[] = {
        {1, 0, "Number of parameters (of calculable formula) must be in range 1..26"},
        {1, 2, "Parameter 1:\nName must not be empty."},
        {0, 0, nullptr},
        {3, 0, nullptr},
    };
    int saved = 0;
    for (const auto& c : cases) {
        // With 3 + count pages, 2 + count is the index of the last one. So Done is tried on the
        // first, the second and the last page.
        for (double page : {0.0, 1.0, double(2 + c.count)}) {
            SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.count) + " on page " + std::to_string(page));
            // A saved round drops its wizard, so the next one opens another. After an alert the
            // same wizard is used again.
            if (!wizard) {
                wizard = ShowNewFormulaWizard();
                settle();
            }
            // The segments are not in the order of the type numbers: type 1 is segment 0, type 0
            // is segment 1 and type 3 is segment 2.
            wizard->m_pForm1()->m_pSegCtrl()->setSelectedSegmentIndex(c.type == 1 ? 0 : c.type == 0 ? 1 : 2);
            wizard->m_pForm1()->segmentCtrlChanged();
            ASSERT_EQ(wizard->mg_nFormulaType(), c.type);
            // The number rises only after a save, so the saved items have distinct names, "Note 0"
            // to "Note 5".
            wizard->m_pForm1()->m_pEditFormulaName()->setText("Note " + std::to_string(saved));
            wizard->m_pForm3()->m_pEditNumberParameter()->setText(c.count ? std::to_string(c.count) : "");
            wizard->updatePages(c.count);
            scrollTo(page);
            EXPECT_TRUE(wizard->doneButton()->isEnabled());
            wizard->onCreateNewFormulaDone();
            settle();
            ui::AlertView* alert = ui::AlertView::visibleAlert();
            if (c.missing) {
                ASSERT_NE(alert, nullptr);
                EXPECT_EQ(alert->message(), c.missing);
                EXPECT_NE(wizard->view()->window(), nullptr);
                // The alert has to go before the next round, which looks for a visible alert
                // again.
                alert->dismissWithClickedButtonIndex(0, false);
                settle();
            } else {
                // The message is read only if the check fails, which is when the alert is not
                // null.
                EXPECT_EQ(alert, nullptr) << alert->message();
                EXPECT_EQ(wizard->view()->window(), nullptr);
                ++saved;
                wizard.reset();
            }
        }
    }
    // Two types that save, on three pages each, make six entries. A lost or doubled save would
    // change the number.
    EXPECT_EQ(BookKeys("User Define").size(), static_cast<std::size_t>(saved));
}

TEST_F(Wizard, ThePagerRoundsHalvesUpAndTellsThePages) {
    // Five pages: indexes 0 to 2 are fixed, 3 and 4 are parameter pages.
    wizard->updatePages(2);
    int form1Posts = 0, form4Posts = 0;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto a = center.addObserver(this, kNotifyUpdateTextViewForm1, [&](const foundation::Notification&) { ++form1Posts; });
    auto b = center.addObserver(this, kNotifyUpdateTextViewForm4, [&](const foundation::Notification&) { ++form4Posts; });
    // 1.49 rounds down to page 1 and 1.5 up to page 2, so the pager changes exactly at the half.
    scrollTo(1.49);
    EXPECT_EQ(wizard->m_pPageCtrl()->currentPage(), 1);
    EXPECT_EQ(form1Posts, 1);
    scrollTo(1.5);
    EXPECT_EQ(wizard->m_pPageCtrl()->currentPage(), 2);
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 2);
    scrollTo(3);
    EXPECT_EQ(form4Posts, 1);
    // The step matches the page index up to 3.
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 3);
    scrollTo(4);  // the last page posts nothing
    EXPECT_EQ(form4Posts, 1);
    // Both parameter pages belong to the same step, so the step stays 3 although the page index is
    // now 4.
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 3);
}

TEST_F(Wizard, TheHelpKeepsItsTitleAndComesBack) {
    tapView(*wizard->m_helpButton());
    auto* nav = wizard->navigationController();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->topViewController(), wizard->contextHelp());
    // The wizard's title changes while the help lies on top of it, and has to be put back when the
    // help is popped.
    EXPECT_EQ(wizard->navigationItem().title(), " Back ");
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(wizard->navigationItem().title(), "New Formula");
}

TEST_F(Wizard, EscapeClosesThePageWithoutSaving) {
    ASSERT_NE(wizard->view()->window(), nullptr);
    // Sends the key to the wizard directly, with no modifiers.
    wizard->keyDown(ui::KeyPress{ui::Key::Escape, 0});
    settle();
    EXPECT_EQ(wizard->view()->window(), nullptr);
    EXPECT_TRUE(BookKeys("User Define").empty());
}

TEST_F(Wizard, ACheckAlertKeepsTheWizardOpen) {
    // Everything else stays empty. The name is checked before the parameters, so the alert speaks
    // of the formula's name and not of parameter 1.
    wizard->updatePages(1);
    wizard->onCreateNewFormulaDone();
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Formula's name must not be empty.");
    EXPECT_NE(wizard->view()->window(), nullptr);
    snapshot("check-alert-480");
    alert->dismissWithClickedButtonIndex(0, false);
    // A second Done collects the pages anew, one record each.
    wizard->onCreateNewFormulaDone();
    settle();
    // If the second Done added to the records of the first, there would be two here for the one
    // parameter page.
    EXPECT_EQ(wizard->records().m_arrFormInfo4.size(), 1u);
}

TEST_F(Wizard, AFailedSaveShowsItsAlertAndKeepsTheWizard) {
    // A type 0 item with a name needs no parameters, so it passes the checks and Done gets as far
    // as writing.
    wizard->m_pForm1()->setFormInfo(FORM1_INFO{"Notes", "", 0});
    wizard->m_pForm1()->segmentCtrlChanged();
    wizard->updatePages(0);
    // Makes the final rename of an atomic write report failure, so the save fails without touching
    // the disk's permissions.
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    wizard->onCreateNewFormulaDone();
    // Restored straight after Done, before the screen settles, so that only writes made during the
    // Done call fail and the replacement cannot leak into other tests.
    foundation::setAtomicRenameForTesting({});
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Failed to save the formula!");
    EXPECT_NE(wizard->view()->window(), nullptr);
}

}  // namespace
