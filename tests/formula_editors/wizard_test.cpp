// The wizard as a user meets it in the headless window: its pages follow
// the step-3 count, Done is enabled where the formula can be finished, the
// pager tracks the page the user is on, and the help keeps its title.
#include <gtest/gtest.h>

#include "editors/context_help.h"
#include "editors/formula_editors.h"
#include "editors_test_support.h"
#include "foundation/run_loop.h"
#include "library/module_state.h"
#include "ui/navigation_controller.h"

namespace {

class Wizard : public EditorsTest {
protected:
    void SetUp() override {
        EditorsTest::SetUp();
        wizard = ShowNewFormulaWizard();
        settle();
    }
    void TearDown() override {
        if (wizard) wizard->releaseNavController();
        wizard.reset();
        EditorsTest::TearDown();
    }
    void scrollTo(double pages) {
        wizard->m_pScrollView()->setContentOffset(ui::Point(320 * pages, 0));
        host->advance(0.05);
    }
    std::shared_ptr<NewFormulaViewController> wizard;
};

TEST_F(Wizard, StartsOnThreePagesWithDoneDisabled) {
    EXPECT_EQ(wizard->m_nPageCount(), 3);
    EXPECT_EQ(wizard->m_pPageCtrl()->numberOfPages(), 3);
    EXPECT_FALSE(wizard->doneButton()->isEnabled());
    EXPECT_EQ(wizard->mg_nFormulaType(), 1);
    EXPECT_EQ(wizard->navigationItem().title(), "New Formula");
    for (int tag : {274, 275, 276}) EXPECT_NE(wizard->m_pScrollView()->viewWithTag(tag), nullptr) << tag;
}

TEST_F(Wizard, ParameterPagesFollowTheCountAndKeepTheirContents) {
    // The count is typed into step 3 and posted when its editing ends.
    typeInto(*wizard->m_pForm3()->m_pEditNumberParameter(), "4");
    pressReturn();
    ASSERT_EQ(wizard->m_nPageCount(), 7);
    for (int i = 0; i < 4; ++i) {
        Form4* page = wizard->parameterPage(i);
        ASSERT_NE(page, nullptr) << i;
        EXPECT_EQ(page->frame().x(), 960 + 320 * i);
    }
    EXPECT_EQ(wizard->m_pScrollView()->contentSize().width, 2240);
    EXPECT_FALSE(wizard->doneButton()->isEnabled());
    wizard->parameterPage(0)->m_pEditName_Description()->setText("kept - here");
    wizard->updatePages(2);
    EXPECT_EQ(wizard->m_nPageCount(), 5);
    EXPECT_EQ(wizard->parameterPage(2), nullptr);
    EXPECT_EQ(wizard->parameterPage(0)->m_pEditName_Description()->text(), "kept - here");
    wizard->updatePages(26);
    EXPECT_EQ(wizard->m_nPageCount(), 29);
    EXPECT_EQ(wizard->m_pScrollView()->contentSize().width, 9280);
    EXPECT_NE(wizard->m_pScrollView()->viewWithTag(302), nullptr);
    EXPECT_EQ(wizard->parameterPage(25)->m_nParameterId(), 25);
}

TEST_F(Wizard, AnUpdateWithoutACountChangesNothing) {
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdatePages, nullptr);
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdatePagesEdit, nullptr, [] {
        foundation::Dictionary d;
        d.set(kPageCountKey, foundation::Value(std::int64_t{5}));
        return d;
    }());
    EXPECT_EQ(wizard->m_nPageCount(), 3);
}

TEST_F(Wizard, DoneIsEnabledWhereTheFormulaCanBeFinished) {
    const struct {
        int type;
        int count;
        bool afterUpdate;
        bool onLastPage;
    } cases[] = {
        {0, 0, true, true},    // theory: done on step 3
        {1, 0, false, false},  // calculable needs parameters
        {3, 0, false, true},   // cheat sheet: on the last page only
        {1, 2, false, true},
    };
    for (const auto& c : cases) {
        wizard->m_pForm1()->m_pSegCtrl()->setSelectedSegmentIndex(c.type == 1 ? 0 : c.type == 0 ? 1 : 2);
        wizard->m_pForm1()->segmentCtrlChanged();
        ASSERT_EQ(wizard->mg_nFormulaType(), c.type);
        wizard->updatePages(c.count);
        EXPECT_EQ(wizard->doneButton()->isEnabled(), c.afterUpdate) << c.type << "/" << c.count;
        scrollTo(wizard->m_nPageCount() - 1);
        EXPECT_EQ(wizard->doneButton()->isEnabled(), c.onLastPage) << c.type << "/" << c.count;
        scrollTo(0);
        EXPECT_FALSE(wizard->doneButton()->isEnabled());
    }
}

TEST_F(Wizard, ThePagerRoundsHalvesUpAndTellsThePages) {
    wizard->updatePages(2);
    int form1Posts = 0, form4Posts = 0;
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto a = center.addObserver(this, kNotifyUpdateTextViewForm1, [&](const foundation::Notification&) { ++form1Posts; });
    auto b = center.addObserver(this, kNotifyUpdateTextViewForm4, [&](const foundation::Notification&) { ++form4Posts; });
    scrollTo(1.49);
    EXPECT_EQ(wizard->m_pPageCtrl()->currentPage(), 1);
    EXPECT_EQ(form1Posts, 1);
    scrollTo(1.5);
    EXPECT_EQ(wizard->m_pPageCtrl()->currentPage(), 2);
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 2);
    scrollTo(3);
    EXPECT_EQ(form4Posts, 1);
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 3);
    scrollTo(4);  // the last page posts nothing
    EXPECT_EQ(form4Posts, 1);
    EXPECT_EQ(formulaModuleState().m_nWizardStep, 3);
}

TEST_F(Wizard, TheHelpKeepsItsTitleAndComesBack) {
    tapView(*wizard->m_helpButton());
    auto* nav = wizard->navigationController();
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->topViewController(), wizard->contextHelp());
    EXPECT_EQ(wizard->navigationItem().title(), " Back ");
    nav->popViewControllerAnimated(false);
    settle();
    EXPECT_EQ(wizard->navigationItem().title(), "New Formula");
}

TEST_F(Wizard, EscapeClosesThePageWithoutSaving) {
    ASSERT_NE(wizard->view()->window(), nullptr);
    wizard->keyDown(ui::KeyPress{ui::Key::Escape, 0});
    settle();
    EXPECT_EQ(wizard->view()->window(), nullptr);
    EXPECT_TRUE(BookKeys("User Define").empty());
}

TEST_F(Wizard, ACheckAlertKeepsTheWizardOpen) {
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
    EXPECT_EQ(wizard->records().m_arrFormInfo4.size(), 1u);
}

TEST_F(Wizard, AFailedSaveShowsItsAlertAndKeepsTheWizard) {
    wizard->m_pForm1()->setFormInfo(FORM1_INFO{"Notes", "", 0});
    wizard->m_pForm1()->segmentCtrlChanged();
    wizard->updatePages(0);
    foundation::setAtomicRenameForTesting([](const char*, const char*) { return -1; });
    wizard->onCreateNewFormulaDone();
    foundation::setAtomicRenameForTesting({});
    settle();
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), "Failed to save the formula!");
    EXPECT_NE(wizard->view()->window(), nullptr);
}

}  // namespace
