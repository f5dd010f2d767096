// Keys typed while an alert is in front: Return and Escape answer it with
// the button it names for them; every other key is refused and the alert
// says how to answer it. A key is never lost without a word, and never
// reaches the page beneath. The expected words are the packs' texts, read
// off the screen by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_test_support.h"
#include "ui/alert_view.h"

namespace {

class AlertKeysAppTest : public RealPagesAppTest {};

// Mended: the first start's reminder took typed keys without a word; only
// Escape did anything. Each typed character now leaves the reminder up with
// the sentence that says how to answer it, and Return then picks the
// reminder's cancel ("Remind me later"), as Escape does.
TEST_F(AlertKeysAppTest, TheFirstStartsReminderSaysHowToAnswerItWhenKeysAreTyped) {
    struct Case {
        const char* language;
        const char* typed;   // one key event per character
        const char* answer;  // the key that answers it afterwards
        const char* note;
    };
    const Case cases[] = {
        {"English", "type 12", "key Return",
         "Answer this message first: tap a button, or Return or Escape for \u201CRemind me later\u201D."},
        {"German", "type x", "key Escape",
         "Bitte zuerst diese Meldung beantworten: eine Schaltfl\u00E4che antippen oder mit Eingabe bzw. Esc "
         "\u201ESp\u00E4ter erinnern\u201C w\u00E4hlen."},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        if (!first) startOverInAnEmptyHome();
        first = false;
        windowServices = true;
        chooseLanguageBeforeLaunch(c.language);
        launch({}, /*dismissReminder=*/false);
        host->advance(0.5);
        ui::AlertView* reminder = ui::AlertView::visibleAlert();
        ASSERT_NE(reminder, nullptr) << dumpText();
        const std::string before = dumpText();
        ASSERT_EQ(before.find(c.note), std::string::npos) << before;
        runScriptLines({c.typed});
        const std::string refused = dumpText();
        EXPECT_EQ(ui::AlertView::visibleAlert(), reminder) << refused;
        EXPECT_NE(refused.find(c.note), std::string::npos) << refused;
        // A second refused key and Backspace keep the one sentence.
        runScriptLines({"key BackSpace", "key Tab"});
        EXPECT_EQ(ui::AlertView::visibleAlert(), reminder);
        runScriptLines({c.answer}, 0.6);
        const std::string after = dumpText();
        EXPECT_EQ(ui::AlertView::visibleAlert(), nullptr) << after;
        EXPECT_EQ(after.find(c.note), std::string::npos) << after;
        // "Remind me later" leaves the reminder for the next start.
        relaunch();
        host->advance(0.5);
        EXPECT_NE(ui::AlertView::visibleAlert(), nullptr) << dumpText();
    }
}

}  // namespace
