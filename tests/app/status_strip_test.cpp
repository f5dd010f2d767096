// The status strip across the top of the main screen, driven as a user
// drives it: swipes one page at a time both ways, jumps from the menu, at 320
// and 480 points wide, in English and German. The current module's name
// stays whole and clear of both buttons, and a tap on a name is not a tap on
// a button.
#include <gtest/gtest.h>

#include <string>

#include "app/status_bar.h"
#include "app_test_support.h"
#include "shell/settings_store.h"
#include "ui/screen.h"

namespace {

struct StripCase {
    ui::InterfaceOrientation orientation;
    const char* language;
};

class StatusStripTest : public AppTest, public ::testing::WithParamInterface<StripCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        orientation = GetParam().orientation;
    }
    void launchInLanguage() {
        writeAllModulesOn();
        launch();
        if (std::string(GetParam().language) != "English") {
            SettingsDictionary->set(kSetting_Language, GetParam().language);
            delegate->updateLanguage();
            settle();
        }
    }
    // The current name wholly inside the part of the strip the names show,
    // which keeps clear of the lock and the "?".
    ::testing::AssertionResult currentNameWhole(const std::string& move) {
        ZRStatusBar& strip = *pager().statusBar();
        const unsigned i = strip.currentIndex();
        if (i >= strip.labels().size()) return ::testing::AssertionFailure() << move << ": no current name";
        const ui::Rect shown = strip.namesView()->bounds();
        const ui::Rect name = strip.labels()[i]->frame();
        const ui::Rect names = strip.namesView()->frame();
        if (name.minX() < shown.minX() - 0.5 || name.maxX() > shown.maxX() + 0.5)
            return ::testing::AssertionFailure()
                   << move << ": \"" << strip.names()[i] << "\" spans " << name.minX() << "-" << name.maxX()
                   << ", the strip shows " << shown.minX() << "-" << shown.maxX();
        if (names.minX() < ZRStatusBar::kButtonWidth || names.maxX() > strip.bounds().width() - ZRStatusBar::kButtonWidth)
            return ::testing::AssertionFailure() << move << ": the names run under a button";
        // Beside the lock a name shows whole or not at all.
        const double left = strip.namesView()->contentOffset().x;
        for (size_t k = 0; k < strip.labels().size(); ++k) {
            const ui::Rect other = strip.labels()[k]->frame();
            if (other.minX() < left - 0.5 && other.maxX() > left + 0.5)
                return ::testing::AssertionFailure() << move << ": \"" << strip.names()[k] << "\" is cut by the lock's side";
        }
        return ::testing::AssertionSuccess();
    }
};

// Mended: every default start showed "lic Table  Biorhythm  Formula  Basic"
// beside the lock, the first name cut in two.
TEST_P(StatusStripTest, TheFirstHighlightShowsWholeNames) {
    launchInLanguage();
    EXPECT_TRUE(currentNameWhole("the first highlight"));
}

// Mended: a swipe from Basic to Scientific showed "ientific", and later swipes
// "lculator": the strip scrolled the name two places ahead to its edge and
// pushed the current one out.
TEST_P(StatusStripTest, EveryOneStepMoveAndEveryJumpKeepsTheCurrentNameWhole) {
    launchInLanguage();
    const int pages = static_cast<int>(pager().pages().size());
    ASSERT_GE(pages, 12);
    pager().displayModuleAtPageIndex(0);
    settle();
    // A swipe across most of the window, whatever its width.
    const double w = host->window().bounds().width();
    const auto swipeAcross = [&](bool toNext) {
        // High on the page, above the lists and pickers some pages scroll.
        const double y = 50;
        if (toNext)
            host->drag({w - 30, y}, {30, y}, 0.25);
        else
            host->drag({30, y}, {w - 30, y}, 0.25);
    };
    for (int step = 1; step < pages; ++step) {
        swipeAcross(true);
        settle();
        // A page that keeps a sideways drag for itself (the tip page's
        // wheels in landscape): the next page one step on, as the arrow keys go.
        if (pager().currentPageIndex() != step) {
            pager().displayModuleAtPageIndex(step);
            settle();
        }
        ASSERT_EQ(pager().currentPageIndex(), step);
        EXPECT_TRUE(currentNameWhole("swipe to page " + std::to_string(step)));
    }
    for (int step = pages - 2; step >= 0; --step) {
        swipeAcross(false);
        settle();
        if (pager().currentPageIndex() != step) {
            pager().displayModuleAtPageIndex(step);
            settle();
        }
        ASSERT_EQ(pager().currentPageIndex(), step);
        EXPECT_TRUE(currentNameWhole("swipe back to page " + std::to_string(step)));
    }
    // Jumps from every page to both ends and five pages on, as the menu
    // makes them.
    for (int from = 0; from < pages; ++from)
        for (int to : {0, pages - 1, (from + 5) % pages}) {
            if (from == to) continue;
            pager().displayModuleAtPageIndex(from);
            settle();
            pager().displayModuleAtPageIndex(to);
            settle();
            EXPECT_TRUE(currentNameWhole("jump " + std::to_string(from) + " to " + std::to_string(to)));
        }
}

// Mended: the lock's touch area covered the left 200 points and the help
// button's the right 100, so a tap on "Basic" locked paging.
TEST_P(StatusStripTest, ATapOnANameIsNotATapOnAButton) {
    launchInLanguage();
    ZRStatusBar& strip = *pager().statusBar();
    const double w = strip.bounds().width();
    const bool paging = SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion);
    const size_t windowViews = host->window().subviews().size();  // the quick help joins them
    for (double x : {ZRStatusBar::kButtonWidth + ZRStatusBar::kButtonClearance + 4, 60.0, 150.0, w - 60, w - 34}) {
        host->tap({x, 10});
        host->advance(0.3);
        EXPECT_EQ(SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion), paging) << "a tap at " << x;
        EXPECT_EQ(host->window().subviews().size(), windowViews) << "a tap at " << x;
    }
    // Each button still answers a tap on its picture.
    host->tap({10, 10});
    host->advance(0.3);
    EXPECT_NE(SettingsDictionary->getBool(kSetting_OnOffQuickSelFuntion), paging);
    host->tap({w - 10, 10});
    host->advance(0.3);
    EXPECT_EQ(host->window().subviews().size(), windowViews + 1);
}

INSTANTIATE_TEST_SUITE_P(WidthsAndLanguages, StatusStripTest,
                         ::testing::Values(StripCase{ui::InterfaceOrientation::Portrait, "English"},
                                           StripCase{ui::InterfaceOrientation::Portrait, "German"},
                                           StripCase{ui::InterfaceOrientation::Landscape, "English"},
                                           StripCase{ui::InterfaceOrientation::Landscape, "German"}),
                         [](const auto& info) {
                             return std::string(info.param.orientation == ui::InterfaceOrientation::Portrait
                                                    ? "Wide320"
                                                    : "Wide480") +
                                    info.param.language;
                         });

}  // namespace
