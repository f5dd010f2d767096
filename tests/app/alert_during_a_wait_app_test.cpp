// The start-up reminder while a language pack downloads: the window is
// locked and the wait indicator lies under the alert, so the alert must
// still take its answer; once answered, the indicator shows.
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "shell/language_update_presenter.h"
#include "shell_ui/wait_indicator_screen.h"
#include "ui/alert_view.h"
#include "ui/wait_indicator_view.h"

namespace {

class AlertDuringAWaitAppTest : public RealPagesAppTest {};

// Mended: the lock the download holds took the reminder's taps too, and the
// indicator under the alert could not be seen: the user faced a question no
// button answered. The reminder's first button, tapped where it shows, closes
// it; the indicator is then in front.
TEST_F(AlertDuringAWaitAppTest, TheStartReminderIsAnsweredWhileAPackDownloads) {
    const char* const laterIn[] = {"Remind me later", "Später erinnern"};  // English, then German
    int round = 0;
    inEnglishShortAndGermanTall([&] {
        const char* later = laterIn[round++];  // the reminder's first button
        windowServices = true;
        launch({}, /*dismissReminder=*/false);
        ASSERT_NE(ui::AlertView::visibleAlert(), nullptr) << dumpText();
        // The download begins, as the language update presenter begins it.
        WaitIndicatorScreen wait;
        wait.setWindowInteraction(false);
        wait.showWaitIndicator(LanguageUpdatePresenter::kUpdatingText);
        host->advance(0.3);
        ASSERT_TRUE(host->window().isIgnoringInteractionEvents());
        ASSERT_TRUE(tapLabelled(later)) << dumpText();
        host->advance(0.6);
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << dumpText();
        // Nothing over the indicator now: it is the window's front layer.
        ASSERT_NE(wait.waitUpdatingView(), nullptr);
        EXPECT_EQ(host->window().subviews().back().get(), wait.waitUpdatingView());
        // The rest of the window stays locked until the download ends.
        EXPECT_TRUE(host->window().isIgnoringInteractionEvents());
        wait.removeWaitIndicator();
        wait.setWindowInteraction(true);
    });
}

}  // namespace
