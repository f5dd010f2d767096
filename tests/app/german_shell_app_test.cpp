// The shell's pages with German chosen before the start: the quick help of
// each module, the function reference, the about page, the mail sheet and
// the formula module's alerts. Each is opened as a user opens it (the
// strip's help button, the menu's tiles found by their German names, the
// formula keyboard's keys) and what the screen shows is read: the page's
// German words are there, and none of the English words that the English
// pages are made of. The German words are the usual ones of German user
// interfaces and German mathematics, written here by hand; the English
// words are the commonest of English prose, which no German page holds.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/about_controller.h"
#include "app/main_view_controller.h"
#include "app/menu_view_controller.h"
#include "app/quick_help_view.h"
#include "app/status_bar.h"
#include "app_test_support.h"
#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "keyboard/zr_keyboard.h"
#include "library/module_state.h"
#include "screens/favorites_history_list.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "screens/parameter_data_list.h"
#include "screens/ui_image_control.h"
#include "services/mail_client.h"
#include "services/web_view.h"
#include "shell/mail_composer.h"
#include "shell/module_catalogue.h"
#include "shell/server_config.h"
#include "shell/settings_store.h"
#include "shell_ui/alert_view_presenter.h"
#include "shell_ui/mail_sheet_service.h"
#include "ui/alert_view.h"
#include "ui/button.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/search_bar.h"
#include "ui/table_view.h"
#include "ui/table_view_cell.h"
#include "unitconverter/unit_converter_controller.h"

namespace {

// Words of English prose that no German page holds. What a page sets as
// code (function names such as sin or ncr, operators such as "FF and 0F")
// is read apart and stays as the calculators know it.
const std::set<std::string> kEnglishWords = {"the", "The", "and", "of", "to", "is", "are", "with", "from",
                                             "gives", "you", "You", "your", "each", "Each", "which", "then",
                                             "Type", "Tap", "Press", "Enter", "for", "For", "it", "It"};

// A text's words: runs of letters (any byte of a UTF-8 letter counts).
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (std::isalpha(b) || b >= 0x80) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// The texts on screen: labels, and what buttons and rows are called.
void collectShellPageTexts(const ui::View& view, std::set<std::string>& texts) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->bounds().width() > 0)
        texts.insert(label->text());
    if (!view.accessibilityLabel().empty()) texts.insert(view.accessibilityLabel());
    for (const auto& sub : view.subviews()) collectShellPageTexts(*sub, texts);
}

class GermanShellAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeAllModulesOn();
        // The menu's Feedback tile shows where the edition has its address.
        ServerConfig servers;
        servers.supportMailAddress = "support@zorvex.example";
        ServerConfig::setCurrent(servers);
        chooseLanguageBeforeLaunch("German");
        launch();
    }
    void TearDown() override {
        setMailSheetService(nullptr);
        AppTest::TearDown();
        resetFormulaModuleState();
    }

    template <class T>
    T* windowSubview() {
        for (const auto& v : host->window().subviews())
            if (auto* found = dynamic_cast<T*>(v.get())) return found;
        return nullptr;
    }
    std::set<std::string> shownTexts() {
        host->finishAnimations();
        host->window().renderFrame();
        std::set<std::string> texts;
        collectShellPageTexts(host->window(), texts);
        return texts;
    }
    // Every word the page draws, read a screenful at a time from its top;
    // the words it sets as code go to `code`.
    std::set<std::string> wordsShownBy(services::WebView& web, std::set<std::string>* code = nullptr) {
        ui::DrawnTextLog log;
        std::set<std::string> words;
        host->window().renderFrame();
        const double step = web.bounds().height();
        EXPECT_GT(web.contentSize().height, 0) << web.url();
        for (int screen = 0; screen * step < web.contentSize().height && screen < 60; ++screen) {
            web.setContentOffset({0, screen * step});
            host->window().renderFrame();
            for (const gfx::DrawnText& text : log.textsOf(web)) {
                // Code is set in the monospace face: its words are the calculators'.
                if (text.font.family.find("Mono") != std::string::npos) {
                    if (code)
                        for (const std::string& word : wordsOf(text.asked)) code->insert(word);
                    continue;
                }
                for (const std::string& word : wordsOf(text.asked)) words.insert(word);
            }
        }
        return words;
    }
    // The German words are on the page, and no English prose.
    static void expectGerman(const std::set<std::string>& words, const std::vector<std::string>& german,
                             const std::string& page) {
        for (const std::string& word : german) EXPECT_TRUE(words.contains(word)) << page << ": " << word;
        for (const std::string& word : kEnglishWords) EXPECT_FALSE(words.contains(word)) << page << ": " << word;
    }

    ZRFormulaController& formula() { return *pager().formulaController(); }
    // Taps the key of the formula keyboard that sends `code`.
    void tapFormulaKey(int code) { tapKeyCode(formula().keyboard(), code, 0.2); }
    // The menu, wheeled down until its tile of this name shows, then tapped.
    bool tapMenuTile(const std::string& label) {
        openMenu();
        for (int turn = 0; turn < 12; ++turn) {
            if (viewLabelled(label)) return tapLabelled(label);
            host->wheel({160, 300}, 2);
            host->advance(0.3);
        }
        return false;
    }
};

// Each module's quick help, opened by the strip's help button in each
// input mode it follows.
TEST_F(GermanShellAppTest, EveryQuickHelpPageIsGerman) {
    struct Page {
        int module;
        int mode;
        std::vector<std::string> german;  // its heading's words and a few of its own
    };
    const Page pages[] = {
        {kModuleScientific, 0, {"Wissenschaftlicher", "Rechner", "Ausdruckseingabe", "ergibt", "Beispiele"}},
        {kModuleScientific, 1, {"Wissenschaftlicher", "Standardeingabe", "Tasten", "Speicher"}},
        {kModuleScientific, 2, {"Wissenschaftlicher", "Stapel", "Beispiel", "Stapeltasten"}},
        {kModuleBasic, 0, {"Einfacher", "Rechner", "Prozent", "Verlauf"}},
        {kModuleBaseConversion, 0, {"Zahlensysteme", "Wortbreite", "Bitoperationen"}},
        {kModuleStatistics, 0, {"Statistik", "Listenfunktionen", "Verteilungen", "Mittelwert"}},
        {kModuleFinance, 0, {"Finanzen", "Zeitwert", "Kredit", "Hypothek", "Abschreibung"}},
        {kModuleGraph, 0, {"Graph", "Funktionen", "eingeben", "Farbe"}},
        {kModuleUnitConverter, 0, {"Einheitenrechner", "Kategorien", "Umrechnen", "Währungen"}},
        {kModuleDateTime, 0, {"Datum", "Zeit", "Datumsrechner", "Weltuhr", "Stoppuhr"}},
        {kModuleFormula, 0, {"Formeln", "Formel", "rechnen", "Eigene"}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(::testing::Message() << "module " << page.module << ", mode " << page.mode);
        SettingsDictionary->set(page.module == kModuleBasic ? kSetting_InputModeBasic : kSetting_InputMode, page.mode);
        pager().displayModule(page.module);
        settle();
        // The converter offers its help on its converting view: a
        // category is opened first, as a tap on its row opens it.
        if (page.module == kModuleUnitConverter) {
            // (the first category opened asks for its units: Fertig keeps the first ones)
            tapTableRow(*pager().unitConverterController()->tableView(), 0);
            settle();
            ASSERT_TRUE(tapLabelled("Fertig"));
            settle();
        }
        ui::Button* help = pager().statusBar()->helpButton();
        ASSERT_FALSE(help->isHidden());
        ASSERT_TRUE(host->tap(help));
        host->advance(0.5);
        host->finishAnimations();
        ZR_QuickHelp* overlay = windowSubview<ZR_QuickHelp>();
        ASSERT_NE(overlay, nullptr);
        services::WebView& web = *overlay->webView();
        expectGerman(wordsShownBy(web), page.german, overlay->helpFile());
        // The longer German words still fit the panel's width: nothing is cut at the right.
        EXPECT_LE(web.contentSize().width, web.bounds().width() + 0.5);
        web.setContentOffset({0, 0});
        writeSnapshotFile("german-quickhelp-" + std::filesystem::path(overlay->helpFile()).stem().string() + ".png");
        // Escape takes it away, as the desktop closes what is in front.
        host->pressKey(ui::Key::Escape);
        host->advance(1.5);
        host->finishAnimations();
        ASSERT_EQ(windowSubview<ZR_QuickHelp>(), nullptr);
    }
}

// Menu → Funktionsübersicht: the whole reference, its headings, the words
// of its rows and its call-out pictures in German; the function names as
// the calculators know them.
TEST_F(GermanShellAppTest, TheFunctionReferenceIsGerman) {
    ASSERT_TRUE(tapMenuTile("Funktionsübersicht"));
    host->advance(0.5);
    ZRFunctionReferenceController* reference = pager().menuViewController()->functionReferenceController();
    ASSERT_NE(reference, nullptr);
    services::WebView& web = *reference->webView();
    EXPECT_EQ(web.title(), "Funktionsübersicht");
    EXPECT_LE(web.contentSize().width, web.bounds().width() + 0.5);
    std::set<std::string> code;
    expectGerman(wordsShownBy(web, &code),
                 {"Funktionsübersicht", "Zurechtfinden", "Rechenzeichen", "Konstanten", "Funktionen", "Fakultät",
                  "Ganze", "Zahlen", "Analysis", "Verteilungen", "Finanzen", "Genauigkeit"},
                 "function reference");
    for (const char* name : {"sin", "ncr", "pmt", "fnInt", "GausPDF", "mod", "root"})
        EXPECT_TRUE(code.contains(name)) << name;
    web.setContentOffset({0, 0});
    writeSnapshotFile("german-function-reference.png");
    // Its pictures are the German ones beside it.
    EXPECT_NE(web.url().find("/Help/de/"), std::string::npos) << web.url();
    EXPECT_TRUE(foundation::fileExists(foundation::resourcePath() + "/Help/de/images/strip.png"));
    EXPECT_TRUE(foundation::fileExists(foundation::resourcePath() + "/Help/de/images/swipe.png"));
}

// Pages opened before a change of language follow it: the reference and
// the about page, opened in German, read English after Settings → Sprache
// → English, as a fresh English start shows them.
TEST_F(GermanShellAppTest, TheReferenceAndTheAboutPageFollowAChangeOfLanguage) {
    ASSERT_TRUE(tapMenuTile("Funktionsübersicht"));
    host->advance(0.5);
    host->pressKey(ui::Key::Escape);
    settle();
    ASSERT_TRUE(tapMenuTile("Info"));
    host->advance(0.5);
    ASSERT_TRUE(shownTexts().contains("Wissenschaftlicher und einfacher Rechner"));
    host->pressKey(ui::Key::Escape);
    settle();

    ASSERT_TRUE(tapMenuTile("Einstellungen"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("Deutsch", "English");
    if (HasFatalFailure()) return;

    ASSERT_TRUE(tapMenuTile("Function Reference"));
    host->advance(0.5);
    ZRFunctionReferenceController* reference = pager().menuViewController()->functionReferenceController();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->webView()->title(), "Function Reference");
    const std::set<std::string> words = wordsShownBy(*reference->webView());
    for (const char* word : {"Function", "Reference", "Operators", "factorial"}) EXPECT_TRUE(words.contains(word)) << word;
    for (const char* word : {"Funktionsübersicht", "Rechenzeichen", "Fakultät"}) EXPECT_FALSE(words.contains(word)) << word;
    host->pressKey(ui::Key::Escape);
    settle();
    ASSERT_TRUE(tapMenuTile("About"));
    host->advance(0.5);
    const std::set<std::string> texts = shownTexts();
    EXPECT_TRUE(texts.contains("Scientific and basic calculators"));
    EXPECT_FALSE(texts.contains("Wissenschaftlicher und einfacher Rechner"));
}

// Menu → Info: the tagline, the five lines of what the application holds
// and the closing line, in German; none of the English lines.
TEST_F(GermanShellAppTest, TheAboutPageListsItsFeaturesInGerman) {
    ASSERT_TRUE(tapMenuTile("Info"));
    host->advance(0.5);
    const std::set<std::string> texts = shownTexts();
    for (const char* line : {"Rechner für Wissenschaft, Geld und Zeit", "Wissenschaftlicher und einfacher Rechner",
                             "Zahlensysteme \xC2\xB7 Statistik \xC2\xB7 Graphen",
                             "Gleichungslöser \xC2\xB7 Einheitenrechner",
                             "Finanzen \xC2\xB7 Trinkgeld \xC2\xB7 Datum und Zeit",
                             "Periodensystem \xC2\xB7 Biorhythmus \xC2\xB7 Formeln",
                             "Erweiterte Genauigkeit \xC2\xB7 RPN \xC2\xB7 Designs \xC2\xB7 Sprachen"})
        EXPECT_TRUE(texts.contains(line)) << line;
    for (const std::string& text : texts)
        for (const std::string& word : wordsOf(text)) EXPECT_FALSE(kEnglishWords.contains(word)) << text;
    for (const char* english : {"Scientific and basic calculators", "Calculators for science, money and time"})
        EXPECT_FALSE(texts.contains(english)) << english;
    writeSnapshotFile("german-about.png");
}

// Menu → Feedback: the mail sheet's buttons and rows, and the question its
// Abbrechen asks.
TEST_F(GermanShellAppTest, TheMailSheetSpeaksGerman) {
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    ASSERT_TRUE(tapMenuTile("Feedback"));
    settle();
    std::set<std::string> texts = shownTexts();
    for (const char* word : {"Abbrechen", "Senden", "An:", "Kopie:", "Betreff:"})
        EXPECT_TRUE(texts.contains(word)) << word;
    for (const char* word : {"Cancel", "Send", "To:", "Cc/Bcc:", "Subject:", "New Message"})
        EXPECT_FALSE(texts.contains(word)) << word;
    // The subject in the bar, written in German too.
    EXPECT_TRUE(texts.contains("Feedback zu Zorvex Pro 1.0"));
    EXPECT_FALSE(texts.contains("Feedback of Zorvex Pro 1.0"));
    writeSnapshotFile("german-mail.png");
    ASSERT_TRUE(tapLabelled("Abbrechen"));
    texts = shownTexts();
    for (const char* word : {"Entwurf löschen", "Entwurf sichern"}) EXPECT_TRUE(texts.contains(word)) << word;
    for (const char* word : {"Delete Draft", "Save Draft"}) EXPECT_FALSE(texts.contains(word)) << word;
    ASSERT_TRUE(tapLabelled("Entwurf löschen"));
    settle();
    EXPECT_FALSE(shownTexts().contains("Senden")) << "the sheet stayed";
}

// The first label on screen whose text holds `part`, or null.
const ui::Label* labelHolding(const ui::View& view, const std::string& part) {
    if (view.isHidden()) return nullptr;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->text().find(part) != std::string::npos)
        return label;
    for (const auto& sub : view.subviews())
        if (const ui::Label* found = labelHolding(*sub, part)) return found;
    return nullptr;
}

// Read together (blanks and line ends aside) the label's lines give its
// text back, nothing added; where a line ends inside `part` (a path, an
// address), it ends at one of its separators.
void expectBrokenOnlyAfterSeparators(const ui::Label& label, const std::string& part) {
    const auto layout = label.displayLayout();
    const auto unspaced = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' ' || c == '\n'; });
        return s;
    };
    const std::string whole = unspaced(label.text());
    const size_t from = whole.find(part);
    ASSERT_NE(from, std::string::npos) << part;
    const size_t to = from + part.size();
    std::string joined;
    for (const std::string& line : layout.block.lines) {
        joined += unspaced(line);
        const size_t end = joined.size();
        if (end > from && end < to) {
            EXPECT_NE(std::string("/._-").find(whole[end - 1]), std::string::npos)
                << "it breaks after " << whole.substr(from, end - from);
        }
    }
    EXPECT_EQ(joined, whole);
}

// Send with no mail program on the desktop keeps the message in the outbox
// and says where, in German. Mended too: the path broke inside its words
// with a hyphen ("D-ocuments/Outbox"), so a user copying it got a wrong one;
// it breaks only after its separators now.
TEST_F(GermanShellAppTest, TheOutboxAlertSaysInGermanWhereTheMessageWentWithItsPathWhole) {
    auto client = std::make_shared<services::RecordingMailClient>();
    client->setAvailable(false);
    services::setMailClient(client);
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    setMailSheetService(std::make_shared<MailComposeSheetService>());
    ASSERT_TRUE(tapMenuTile("Feedback"));
    settle();
    ASSERT_TRUE(tapLabelled("Senden"));
    settle();
    host->window().renderFrame();
    const ui::Label* message = labelHolding(host->window(), "/Outbox/");
    services::setMailClient(nullptr);
    ASSERT_NE(message, nullptr) << "no alert names the outbox";
    const std::string& text = message->text();
    EXPECT_TRUE(text.starts_with("Es wurde kein E-Mail-Programm (xdg-email) gefunden. Die Nachricht wurde als /"))
        << text;
    EXPECT_TRUE(text.ends_with(".eml gespeichert.")) << text;
    const size_t pathStart = text.find(" /") + 1;
    const size_t pathEnd = text.find(".eml") + 4;
    const std::string path = text.substr(pathStart, pathEnd - pathStart);
    expectBrokenOnlyAfterSeparators(*message, path);
    writeSnapshotFile("german-outbox-alert.png");
}

// Mended: the alert that says no browser opened the store's page broke the
// address inside a word with a hyphen ("…/zor-vex"); it breaks only after
// the address's separators, so what the lines show is the address.
TEST_F(GermanShellAppTest, TheRateAlertsAddressBreaksOnlyAfterItsSeparators) {
    const std::string address = "https://store.example.org/apps/zorvex-pro/reviews/zorvex";
    ServerConfig servers = ServerConfig::current();
    servers.storePageURL = address;
    ServerConfig::setCurrent(servers);
    urls->setAnswer(false);  // no browser took it
    setAlertPresenter(std::make_shared<AlertViewPresenter>());
    ASSERT_TRUE(tapMenuTile("Zorvex bewerten"));
    ASSERT_TRUE(tapLabelled("Bewerten"));
    settle();
    host->window().renderFrame();
    const ui::Label* message = labelHolding(host->window(), "store.example.org");
    ASSERT_NE(message, nullptr) << "no alert names the page";
    EXPECT_EQ(message->text(), "Kein Browser auf diesem Computer konnte die Seite öffnen:\n" + address);
    ASSERT_GE(message->displayLayout().block.lines.size(), 3u) << "the address fits one line: it tests nothing";
    expectBrokenOnlyAfterSeparators(*message, address);
    writeSnapshotFile("german-rate-alert.png");
}

// The recommendation's text in German, with and without the pages it names.
TEST_F(GermanShellAppTest, TheRecommendationIsWrittenInGerman) {
    EXPECT_EQ(TellFriendsMailBody(ServerConfig{}), "Liebe Freunde,\n\nseht euch dieses Programm an.");
    ServerConfig servers;
    servers.productWebPageURL = "https://zorvex.example";
    EXPECT_EQ(TellFriendsMailBody(servers),
              "Liebe Freunde,\n\nseht euch dieses Programm an:\n\n* Seite des Entwicklers:\n   https://zorvex.example");
}

// The formula module's alerts: a missing input, the question before the
// history is emptied, and the title of the list of a formula's forms.
TEST_F(GermanShellAppTest, TheFormulaAlertsAreGerman) {
    // Ohm's law solved for R with V typed and I left empty.
    openFormulaFoundBy("Ohm");
    ASSERT_EQ(formula().mode(), kFormulaTabCalculate);
    ASSERT_TRUE(host->tap(formula().rowViews(2).m_pCheckboxView.get()));
    host->advance(0.2);
    tapTableRow(*formula().tableView(), 0);
    tapFormulaKey(1);
    tapFormulaKey(2);
    tapFormulaKey(25);  // calculate
    ui::AlertView* alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr) << "no alert for the empty input";
    EXPECT_EQ(alert->title(), "Parameter 2:");
    EXPECT_EQ(alert->message(), "Bitte geben Sie einen Wert für diesen Parameter ein.");
    host->pressKey(ui::Key::Return);  // its only button
    host->finishAnimations();
    ASSERT_EQ(ui::AlertView::visibleAlert(), nullptr);

    // The history holds Ohm's law now: emptying it asks first.
    ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabHistory)));
    host->advance(0.5);
    ASSERT_TRUE(host->tap(formula().historyViewController()->deleteAllButton()));
    host->advance(0.3);
    alert = ui::AlertView::visibleAlert();
    ASSERT_NE(alert, nullptr) << "no question before emptying the history";
    EXPECT_EQ(alert->title(), "Warnung");
    // It names the list it empties and what goes, by kind (German by hand).
    EXPECT_EQ(alert->message(), "Alles aus \u201EVerlauf\u201C entfernen (1 Formel)?");
    ASSERT_EQ(alert->numberOfButtons(), 2);
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "Nein");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "Ja");
    ASSERT_TRUE(host->tap(alert->buttonView(0)));
    host->finishAnimations();

    // A formula of several forms lists them under a German title.
    ASSERT_TRUE(host->tap(formula().tabButton(kFormulaTabFormulas)));
    host->advance(0.5);
    // The search field still holds the last search: it is selected and typed over.
    FormulaViewController& list = *formula().formulaViewController();
    ASSERT_TRUE(host->tap(list.searchBar()));
    host->pressKey(ui::Key::SelectAll);
    host->typeText("uniform acceleration");
    host->pressKey(ui::Key::Return);
    host->advance(0.2);
    list.searchBar()->resignFirstResponder();
    ASSERT_EQ(list.tableView()->numberOfRowsInSection(0), 1);
    tapTableRow(*list.tableView(), 0);
    ASSERT_EQ(formula().curNode()->formulaName(), "Equations of uniform acceleration");
    ASSERT_TRUE(host->tap(formula().formButton()));
    host->advance(0.5);
    ASSERT_NE(formula().formulaFormList(), nullptr);
    EXPECT_EQ(formula().formulaFormList()->title(), "Formelvarianten");
    const std::set<std::string> texts = shownTexts();
    EXPECT_TRUE(texts.contains("Formelvarianten"));
    EXPECT_FALSE(texts.contains("Formula Forms"));
}

}  // namespace
