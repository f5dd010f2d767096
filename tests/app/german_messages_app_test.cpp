// The scientific page in German shows its own messages and time stamps in
// German: the display's engine messages ("Syntaxfehler", not "Syntax
// error") and the history's time stamps in German order and words. The
// German words are written here by hand; the stamp's form is CLDR's German
// one (medium date "dd.MM.y", short time "HH:mm", joined by ", ").
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "app_test_support.h"
#include "tipcalc/tip_calc_controller.h"
#include "datecalc/world_clock_page.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "ui/navigation_controller.h"
#include "ui/tab_bar_controller.h"
#include "shell/module_catalogue.h"
#include "datecalc/date_calculator_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_toolbar.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/mail_composer.h"
#include "ui/event.h"
#include "ui/label.h"
#include "ui/table_view.h"

namespace {

class GermanMessagesAppTest : public ScientificPageAppTest {
protected:
    void SetUp() override {
        ScientificPageAppTest::SetUp();
        writeAllModulesOn();
        chooseLanguageBeforeLaunch("German");
        launch();
        scientific();
    }
    UILEDView& led() { return *scientific().ledView(); }
    // Typed as on the desktop keyboard, one key event a character, then Return.
    std::string typed(const std::string& text) {
        host->pressKey(ui::Key::Escape);
        for (char c : text) host->typeText(std::string(1, c));
        host->pressKey(ui::Key::Return);
        host->advance(0.1);
        return led().expressionView()->resultText();
    }
};

TEST_F(GermanMessagesAppTest, TheDisplaysMessagesAreGerman) {
    EXPECT_EQ(typed("(-3)!"), "Ungültige Parameter");
    EXPECT_EQ(typed("2*)"), "Syntaxfehler");
    EXPECT_EQ(typed(""), "Leerer Ausdruck");
}

TEST_F(GermanMessagesAppTest, TheHistorysTimeStampsAreGerman) {
    ASSERT_EQ(typed("2+3"), "= 5");
    UILEDToolbarView& strip = *led().toolbarView();
    ASSERT_TRUE(host->tap(strip.getButtonWithTag(kToolbarHistory)));
    host->advance(0.6);
    auto* screen = dynamic_cast<UIHistoryCalcViewController*>(pager().modalViewController());
    ASSERT_NE(screen, nullptr);
    host->snapshot();
    auto cell = screen->cellForRowAtIndexPath(*screen->tableView(), ui::IndexPath::forRow(0, 0));
    auto* history = dynamic_cast<UIHistoryTableViewCell*>(cell.get());
    ASSERT_NE(history, nullptr);
    const std::string stamp = history->timestampLabel()->text();
    EXPECT_TRUE(std::regex_match(stamp, std::regex(R"(\d\d\.\d\d\.\d{4}, \d\d:\d\d)"))) << stamp;
}

// The mail's outcome in German: both the page's and the menu's mail say it.
TEST_F(GermanMessagesAppTest, TheMailsOutcomeIsGerman) {
    alerts->clear();
    pager().mailComposeControllerDidFinish(MailComposeResult::Sent);
    sharedMailComposer().mailComposeControllerDidFinish(MailComposeResult::Sent);
    ASSERT_EQ(alerts->shown().size(), 2u);
    for (const auto& alert : alerts->shown()) EXPECT_EQ(alert.message, "Die E-Mail wurde gesendet.");
    alerts->clear();
    pager().mailComposeControllerDidFinish(MailComposeResult::Failed);
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].message.rfind("Die E-Mail konnte nicht gesendet werden.", 0), 0u)
        << alerts->shown()[0].message;
}

// A label shown on screen with the given text (the first found).
ui::Label* shownLabel(ui::View& root, const std::string& text) {
    if (root.isHidden() || root.alpha() < 0.05) return nullptr;
    if (auto* label = dynamic_cast<ui::Label*>(&root); label && label->text() == text && label->bounds().width() > 0)
        return label;
    for (const auto& sub : root.subviews())
        if (ui::Label* found = shownLabel(*sub, text)) return found;
    return nullptr;
}

// Mended: German words shrank far below their neighbours ("Trinkgeld"
// beside "Gesamt"; "Bearbeiten" and "Hinzufügen" filling their segments
// edge to edge). Each reads at the size it was made with, "Trinkgeld" at
// its neighbour's. The German words are written here by hand.
TEST_F(GermanMessagesAppTest, GermanWordsGetTheRoomTheyNeed) {
    showModule(kModuleTip);
    host->snapshot();
    ui::View& tipPage = *pager().tipCalcController()->tipView();
    ui::Label* tip = shownLabel(tipPage, "Trinkgeld");
    ui::Label* total = shownLabel(tipPage, "Gesamt");
    ASSERT_TRUE(tip && total);
    EXPECT_EQ(tip->displayLayout().font.size, total->displayLayout().font.size);
    for (int module : {kModuleDateTime, kModuleBiorhythm}) {
        showModule(module);
        if (module == kModuleDateTime) {
            ZRDateCalculatorController& date = *pager().dateCalculatorController();
            date.tabBarController()->setSelectedIndex(ZRDateCalculatorController::kTabWorldClock);
        } else {
            host->advance(0.6);
            ASSERT_TRUE(host->tap(pager().biorhythmController()->profileButton()));
        }
        settle();
        host->snapshot();
        ui::View& page = module == kModuleDateTime ? *pager().dateCalculatorController()->worldClockPage()->navigationController()->view()
                                                   : *pager().biorhythmController()->profileController()->view();
        for (const char* word : {"Bearbeiten", "Hinzufügen"}) {
            SCOPED_TRACE(std::to_string(module) + " " + word);
            ui::Label* label = shownLabel(page, word);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->displayLayout().font.size, label->font().size);
        }
    }
}

}  // namespace
