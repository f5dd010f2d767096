// Screens that showed English words with German chosen: the date module's
// pickers, city chooser and More tab, the equation solver's failure lines,
// the periodic table's and biorhythm's sub-screens, and the calculators'
// lists (functions, stack, constants, distributions, input modes) and the
// statistics data editor. With German set
// before the application starts, each screen is opened and the words it
// shows are read: the German one is there and the English one is not. The
// German words are the usual ones of German user interfaces, written here
// by hand.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/menu_view_controller.h"
#include "app_test_support.h"
#include "biorhythm/bio_details_view_controller.h"
#include "biorhythm/bio_add_edit_profile_view_controller.h"
#include "ui/date_picker.h"
#include "foundation/time_zone.h"
#include "foundation/calendar.h"
#include "biorhythm/bio_profile_view_controller.h"
#include "biorhythm/biorhythm_controller.h"
#include "datecalc/date_calculator_controller.h"
#include "datecalc/difference_page.h"
#include "datecalc/more_page.h"
#include "datecalc/picker_date_time.h"
#include "datecalc/timer_page.h"
#include "datecalc/world_clock_page.h"
#include "datecalc/city_chooser.h"
#include "editors/new_formula_view_controller.h"
#include "equation/equation_solver_controller.h"
#include "finance/finance_controller.h"
#include "finance/loan_mort_forms.h"
#include "graph/graph_controller.h"
#include "keyboard/led/history_screen.h"
#include "keyboard/zr_keyboard.h"
#include "library/module_state.h"
#include "modules/module_controllers.h"
#include "screens/formula_controller.h"
#include "screens/formula_view_controller.h"
#include "screens/ui_image_control.h"
#include "periodic/element_data.h"
#include "periodic/element_list.h"
#include "periodic/element_web_page.h"
#include "periodic/periodic_table_controller.h"
#include "periodic/table_grid.h"
#include "shell/module_catalogue.h"
#include "tipcalc/tip_calc_controller.h"
#include "tipcalc/tip_calc_view.h"
#include "shell/settings_store.h"
#include "ui/accessibility_name.h"
#include "ui/drawn_text_log.h"
#include "foundation/image.h"
#include "ui/image_loading.h"
#include "ui/button.h"
#include "ui/switch.h"
#include "foundation/notification_center.h"
#include "ui/label.h"
#include "ui/navigation_controller.h"
#include "ui/tab_bar.h"
#include "ui/tab_bar_controller.h"

namespace {

// The texts on screen, as labels show them, as buttons and bars name
// themselves, as a tab bar titles its tabs and as typeset pictures hold
// their LaTeX: hidden views and what they hold are skipped, as are
// labels with no room.
void collectGermanTexts(const ui::View& view, std::set<std::string>& texts) {
    if (view.isHidden() || view.alpha() <= 0) return;
    if (const auto* label = dynamic_cast<const ui::Label*>(&view); label && label->bounds().width() > 0)
        texts.insert(label->text());
    if (!view.accessibilityLabel().empty()) texts.insert(view.accessibilityLabel());
    if (!view.accessibilityValue().empty()) texts.insert(view.accessibilityValue());
    if (const auto* tabs = dynamic_cast<const ui::TabBar*>(&view))
        for (const auto& item : tabs->items()) texts.insert(item->title());
    // A key shows its face as a picture: the name it has is the word on it.
    if (dynamic_cast<const ZRKeyboardNormalKey*>(&view)) texts.insert(ui::AccessibilityName(view));
    for (const auto& sub : view.subviews()) collectGermanTexts(*sub, texts);
}

// A word is shown when a text is exactly it, or a typeset LaTeX text holds
// it; a word ending in '*' is shown when a text starts with the rest.
bool Shows(const std::set<std::string>& texts, const std::string& word) {
    if (texts.contains(word)) return true;
    if (word.ends_with('*')) {
        const std::string start = word.substr(0, word.size() - 1);
        for (const std::string& text : texts)
            if (text.starts_with(start)) return true;
        return false;
    }
    for (const std::string& text : texts)
        if (text.starts_with("\\") && text.find(word) != std::string::npos) return true;
    return false;
}

class GermanTextsAppTest : public AppTest,
                           public ::testing::WithParamInterface<std::tuple<std::size_t, ui::ScreenHeight>> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        screen = std::get<1>(GetParam());
        useRecordingControllers = false;
        writeAllModulesOn();
        // German is stored before the start, as a user who chose it earlier has it.
        chooseLanguageBeforeLaunch("German");
        launch();
    }
    void TearDown() override {
        AppTest::TearDown();
        resetFormulaModuleState();
    }

public:
    std::set<std::string> shownTexts() {
        host->finishAnimations();
        settle();
        host->snapshot();  // the rows on screen laid out as a frame draws them
        std::set<std::string> texts;
        collectGermanTexts(host->window(), texts);
        return texts;
    }
    ZRDateCalculatorController& dateTab(int tab) {
        showModule(kModuleDateTime);
        ZRDateCalculatorController& date = *pager().dateCalculatorController();
        ui::TabBarController& tabs = *date.tabBarController();
        tabs.setSelectedIndex(tab);
        date.didSelectViewController(tabs, *tabs.selectedViewController());
        settle();
        return date;
    }
    ZREquationSolverController& equationSolver() {
        showModule(kModuleEquationSolver);
        return *pager().equationSolverController();
    }
    void periodicTab(int tab) {
        showModule(kModulePeriodicTable);
        ui::TabBarController& tabs = *pager().periodicTableController()->tabBarController();
        tabs.setSelectedIndex(tab);
        settle();
    }
    ZRPeriodicTableMainViewController& periodic() {
        showModule(kModulePeriodicTable);
        return *pager().periodicTableController();
    }
    // The table of tiles, coloured by the stored colour category.
    void periodicGrid(const char* colourCategory) {
        ZRPeriodicTableMainViewController& table = periodic();
        PeriodicSettingsDictionary.set(kDictSetting_ColorCategory, colourCategory);
        table.openPeriodicTable();
        settle();
    }
    void postElement(const char* notification, int atomicNumber) {
        ZRPeriodicTableMainViewController& table = periodic();
        if (std::string(notification) == kNotifyShowElementDetailInfo) {
            foundation::NotificationCenter::defaultCenter().post(notification, table.list(0),
                                                                 *ElementForAtomicNumber(*table.elements(), atomicNumber));
        } else {
            foundation::Dictionary info;
            info.set("atomicNumber", atomicNumber);
            foundation::NotificationCenter::defaultCenter().post(notification, nullptr, info);
        }
        settle();
    }
    // The new formula's wizard, its pages scrolled to `step` as a swipe leaves them.
    void formulaWizardStep(int step) {
        showModule(kModuleFormula);
        host->finishAnimations();
        ZRFormulaController& formula = *pager().formulaController();
        formula.formulaViewController()->onAdd();
        settle();
        ui::NavigationController* nav = formula.formulaViewController()->editorPage();
        auto* wizard = dynamic_cast<NewFormulaViewController*>(nav->topViewController());
        ui::ScrollView& pages = *wizard->m_pScrollView();
        pages.setContentOffset(ui::Point{step * pages.bounds().width(), 0}, false);
        settle();
    }
    ZRBiorhythmController& biorhythm() {
        showModule(kModuleBiorhythm);
        host->advance(0.6);
        return *pager().biorhythmController();
    }
    // A module's page, then its controls tapped one after the other where
    // the screen shows them, found by the names the dump gives them (a key
    // by its face, a picture button by its name, a row by its text); a step
    // "type TEXT" types the text, one key event a character.
    void walk(int module, const std::vector<std::string>& steps) {
        showModule(module);
        host->finishAnimations();
        for (const std::string& step : steps) {
            // The wheel turned over the pop-up beside the keys, a little or
            // to a list's end (a pop-up ends after its last whole row).
            if (step == "scroll to the end" || step == "scroll a little") {
                host->wheel({240, 300}, step == "scroll a little" ? 2 : 12);
                host->advance(0.5);
                host->finishAnimations();
                continue;
            }
            if (step.starts_with("type ")) {
                for (char ch : step.substr(5)) host->typeText(std::string(1, ch));
                host->advance(0.3);
                continue;
            }
            ASSERT_TRUE(tapLabelled(step)) << step;
            host->advance(0.5);
            host->finishAnimations();
        }
    }
    // Typed as the keyboard gives it: one key event a character (a letter
    // such as "ü" is one character of several bytes).
    void typeEachKey(const std::string& text) {
        for (std::size_t at = 0; at < text.size();) {
            std::size_t length = 1;
            while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
            host->typeText(text.substr(at, length));
            at += length;
        }
        host->advance(0.3);
    }
    // The city chooser opened from the world clock, its search typed into.
    void searchCities(const std::string& text) {
        auto* clocks = dateTab(ZRDateCalculatorController::kTabWorldClock).worldClockPage();
        clocks->addClock();
        host->finishAnimations();
        host->advance(0.5);
        host->tap(clocks->chooser()->searchBar());
        typeEachKey(text);
    }
    using AppTest::host;
    using AppTest::openFormulaFoundBy;
    using AppTest::settle;
    using AppTest::showModule;
    using AppTest::tapTableRow;
    using AppTest::tapLabelled;
    using AppTest::viewLabelled;
    using AppTest::pager;
};

void collectSwitchesOf(ui::View& view, std::vector<const ui::Switch*>& switches) {
    if (view.isHidden()) return;
    if (const auto* s = dynamic_cast<const ui::Switch*>(&view)) switches.push_back(s);
    for (const auto& sub : view.subviews()) collectSwitchesOf(*sub, switches);
}

struct ShownWords {
    const char* screen;
    std::function<void(GermanTextsAppTest&)> open;
    std::vector<std::string> german;
    std::vector<std::string> english;
};

using Date = ZRDateCalculatorController;

const ShownWords kScreens[] = {
    {"date picker",
     [](GermanTextsAppTest& t) {
         t.dateTab(Date::kTabDifference).showPickerDate(ui::Rect(0, 100, 320, 40), foundation::Date{0});
     },
     {"Datum", "Heute"},
     {"Date", "Today"}},
    {"time picker",
     [](GermanTextsAppTest& t) {
         t.dateTab(Date::kTabDifference).showPickerTimer(ui::Rect(0, 100, 320, 40), foundation::Date{0});
     },
     {"Uhrzeit", "Jetzt"},
     {"Time", "Now"}},
    // The countries by their German names (CLDR's, as the Duden writes them)
    // and in German order: Ägypten beside the A's.
    {"city chooser", [](GermanTextsAppTest& t) { t.dateTab(Date::kTabWorldClock).worldClockPage()->addClock(); },
     {"Abbrechen", "Afghanistan - Kabul", "Ägypten - Kairo", "Albanien - Tirana", "Algerien - Algier"},
     {"Cancel", "Albania - Tirana", "Algeria - Algiers", "Egypt - Cairo"}},
    // The cities by their German names where German has its own (CLDR's
    // exemplar cities, de.xml; München written by hand, as CLDR names no
    // zone after it), found by either language's name, letter case folded.
    {"city chooser's search for a German name", [](GermanTextsAppTest& t) { t.searchCities("München"); },
     {"Deutschland - München"},
     {"Deutschland - Munich", "Deutschland - Berlin"}},
    {"city chooser's search for an English name", [](GermanTextsAppTest& t) { t.searchCities("MUNICH"); },
     {"Deutschland - München"},
     {"Deutschland - Munich", "Germany - Munich"}},
    {"city chooser's search, letter case folded", [](GermanTextsAppTest& t) { t.searchCities("ÄGYPTEN - KAIRO"); },
     {"Ägypten - Kairo"},
     {"Ägypten - Cairo", "Egypt - Cairo"}},
    // A city's region by its German name too (CLDR's subdivision names,
    // subdivisions/de.xml: rumow "Moskau", usca "Kalifornien").
    {"city chooser's search for a city in a region", [](GermanTextsAppTest& t) { t.searchCities("Moskau"); },
     {"Russland - Moskau - Moskau"},
     {"Russland - Moscow - Moskau", "Russia - Moscow - Moscow"}},
    {"city chooser's search for a region", [](GermanTextsAppTest& t) { t.searchCities("Kalifornien - Los"); },
     {"Vereinigte Staaten - Kalifornien - Los Angeles"},
     {"Vereinigte Staaten - California - Los Angeles"}},
    {"More tab", [](GermanTextsAppTest& t) { t.dateTab(Date::kTabMore); }, {"Mehr", "Timer", "Stoppuhr"},
     {"More", "Stopwatch"}},
    {"stopwatch",
     [](GermanTextsAppTest& t) {
         UIDateCalMoreViewController& more = *t.dateTab(Date::kTabMore).m_pMoreDateCalcViewCtrl;
         more.didSelectRowAtIndexPath(*more.tableView(), ui::IndexPath::forRow(1, 0));
     },
     {"Stoppuhr"},
     {"Stopwatch"}},
    // 1/0 is no coefficient: the equation's line says the parameters are invalid.
    {"equation solver",
     [](GermanTextsAppTest& t) {
         ZREquationSolverController& solver = t.equationSolver();
         t.host->typeText("1/0 2 3");
         t.host->advance(0.2);
         solver.input().onCalc();
     },
     {"Ungültige Parameter!"},
     {"Invalid Parameters!"}},
    // A system whose second row does not evaluate names that row.
    {"equation solver's system",
     [](GermanTextsAppTest& t) {
         ZREquationSolverController& solver = t.equationSolver();
         solver.input().onSelEquation();
         solver.input().onAddExpression();
         t.host->typeText("1 2 3");
         t.host->advance(0.2);
         solver.input().onAddExpression();
         t.host->typeText("1/0 1 1");
         t.host->advance(0.2);
         solver.input().onCalc();
     },
     {"Zeile 2: Ungültige Parameter!"},
     {"Row", "Invalid Parameters!"}},
    {"periodic table's symbol list", [](GermanTextsAppTest& t) { t.periodicTab(2); },
     {"Nach Symbol sortieren", "Tabelle", "Nummer", "Kategorie", "Optionen"},
     {"Sort by symbol", "Table", "Number", "Category", "Options"}},
    // The elements' German names (DIN 32640), the first rows of each list.
    {"periodic table's number list", [](GermanTextsAppTest& t) { t.periodicTab(1); },
     {"Nach Nummer sortieren", "Wasserstoff", "Bor", "Kohlenstoff", "Stickstoff"},
     {"Sort by number", "Hydrogen", "Boron", "Carbon", "Nitrogen"}},
    // Sorted by the German names: Antimon and Arsen among the A's.
    {"periodic table's name list", [](GermanTextsAppTest& t) { t.periodicTab(0); },
     {"Nach Name sortieren", "Antimon", "Arsen"},
     {"Sort by name", "Antimony", "Arsenic"}},
    // (The list's section titles are drawn without a name this reading sees.)
    // A fresh start's profile has no name: "Ohne Namen".
    {"biorhythm's chart", [](GermanTextsAppTest& t) { t.biorhythm(); }, {"Zum Datum", "Ohne Namen"},
     {"Go to date", "No name"}},
    {"biorhythm's go-to-date page",
     [](GermanTextsAppTest& t) {
         t.host->tap(t.biorhythm().detailsController()->gotoDateButton());
         t.host->advance(0.6);
     },
     {"Zum Datum"},
     {"Go to date"}},
    {"biorhythm's profiles",
     [](GermanTextsAppTest& t) {
         t.host->tap(t.biorhythm().profileButton());
         t.host->advance(0.5);
     },
     {"Profil", "Zum Datum", "Übersicht"},
     {"Profile", "Go to date", "Summary"}},
    {"biorhythm's profile editor",
     [](GermanTextsAppTest& t) {
         ZRBiorhythmController& bio = t.biorhythm();
         t.host->tap(bio.profileButton());
         t.host->advance(0.5);
         t.host->tap(bio.profileController()->addButton());
         t.host->advance(0.6);
     },
     {"Profil hinzufügen", "Geburtstag"},
     {"Add Profile", "Birthday"}},
    {"biorhythm's report",
     [](GermanTextsAppTest& t) {
         t.host->tap(t.biorhythm().reportButton());
         t.host->advance(0.5);
     },
     {"  Gute Tage", "  Schlechte Tage"},
     {"  Show good days", "  Show bad days"}},
    {"periodic table's options", [](GermanTextsAppTest& t) { t.periodicTab(4); }, {"Optionen", "Tabelle"},
     {"Options", "Table"}},
    // 15 March 2020, 12:00 UTC: the month wheel shows its German name.
    {"date picker's months",
     [](GermanTextsAppTest& t) {
         t.dateTab(Date::kTabDifference).showPickerDate(ui::Rect(0, 100, 320, 40), foundation::Date{1584273600});
     },
     {"März", "Februar", "April"},
     {"March", "February"}},
    // From 1 January 2020 to 18 April 2022, in years, months, weeks and days
    // (the hours, minutes and seconds boxes untied): 2 years to 1 April
    // 2022, then 3 months, 2 weeks and 3 days, counted by hand.
    {"difference tab",
     [](GermanTextsAppTest& t) {
         UIDateTimeDifferenceViewController& page = *t.dateTab(Date::kTabDifference).differencePage();
         page.touchAt(page.m_pLblDate1->frame().center());
         page.updateInfoDateTime(foundation::Date{1577880000});  // 2020-01-01 12:00 UTC
         page.touchAt(page.m_pLblDate2->frame().center());
         page.updateInfoDateTime(foundation::Date{1650283200});  // 2022-04-18 12:00 UTC
         for (int box : {4, 5, 6}) page.touchAt(page.m_arrRect[static_cast<std::size_t>(box)].center());
     },
     {"Jahre", "Monate", "Wochen", "Tage", "Std.", "Min.", "Sek.", "2 Jahre, 3 Monate, 2 Wochen, 3 Tage"},
     {"Years", "Months", "Weeks", "Days", "Hours", "Mins", "Secs"}},
    {"timer editor",
     [](GermanTextsAppTest& t) {
         UIDateCalMoreViewController& more = *t.dateTab(Date::kTabMore).m_pMoreDateCalcViewCtrl;
         more.didSelectRowAtIndexPath(*more.tableView(), ui::IndexPath::forRow(0, 0));
         t.host->finishAnimations();
         t.settle();
         more.m_pTimerViewCtrl->onClickAdd();
     },
     {"Timer", "Sichern", "Abbrechen"},
     {"Add Timer", "Save", "Cancel"}},
    {"counters",
     [](GermanTextsAppTest& t) { t.dateTab(Date::kTabCounters); },
     {"Tage", "Stunden", "Minuten", "Sekunden", "Kurzform", "Aktuelle Zeit"},
     {"days", "hours", "minutes", "seconds", "Simple output style", "Current time is"}},
    // The ten categories in German chemistry's words (IUPAC's German edition
    // and school references), one element's kind each.
    {"periodic table's legend of categories", [](GermanTextsAppTest& t) { t.periodicGrid("category"); },
     {"Kategorie", "Alkalimetall", "Erdalkalimetall", "Lanthanoid", "Actinoid", "Übergangsmetall", "Metall",
      "Halbmetall", "Halogen", "Edelgas", "Nichtmetall"},
     {"Category", "Alkali Metal", "Alkali Earth Metal", "Lanthanide", "Actinide", "Transition Metal", "Metal ",
      "Metalloid", "Noble Gas", "Nonmetal"}},
    {"periodic table's legend of phases", [](GermanTextsAppTest& t) { t.periodicGrid("phase"); },
     {"Aggregatzustand", "Fest", "Flüssig", "Gasförmig", "k. A."},
     {"Phase", "Solid", "Liquid", "Gas", "n/a"}},
    {"periodic table's legend of blocks", [](GermanTextsAppTest& t) { t.periodicGrid("block"); },
     {"Block", "s-Block", "p-Block", "d-Block", "f-Block"},
     {"s-block", "p-block", "d-block", "f-block"}},
    // Gold: known since antiquity, a transition metal, solid, face-centred cubic.
    {"periodic table's element page",
     [](GermanTextsAppTest& t) { t.postElement(kNotifyShowElementDetailInfo, 79); },
     {"Mehr", "Fertig", "Entdeckt", "Altertum", "Kategorie", "Übergangsmetall", "Atommasse",
      "Aggregatzustand", "Fest", "Dichte", "Schmelzpunkt", "Siedepunkt", "Kristallstruktur",
      "kubisch flächenzentriert"},
     {"More", "Done", "Discovered", "Ancient", "Category", "Transition Metal", "Atomic weight", "Phase", "Solid",
      "Density", "Melting point", "Boiling point", "Crystal structure", "face-centered cubic"}},
    // Carbon's standard atomic weight, 12.011 (IUPAC's conventional value).
    {"periodic table's copy sheet",
     [](GermanTextsAppTest& t) { t.postElement(kNotifyShowCopyableElementProperties, 6); },
     {"C (Kohlenstoff) kopieren", "Atommasse: 12.011", "Abbrechen"},
     {"Copy C (Carbon)", "C (Carbon) kopieren", "Atomic weight: 12.011", "Cancel"}},
    {"periodic table's element page of iron",
     [](GermanTextsAppTest& t) { t.postElement(kNotifyShowElementDetailInfo, 26); },
     {"Eisen"},
     {"Iron"}},
    // (The temperature units' rows lie below the screen's edge.)
    {"periodic table's option rows", [](GermanTextsAppTest& t) { t.periodicTab(4); },
     {"Kategorie", "Aggregatzustand", "Schmelzpunkt", "Siedepunkt", "Elektronegativität", "Block"},
     {"Category", "Phase", "Melting Point", "Boiling Point", "Electronegativity"}},
    {"periodic table's web page",
     [](GermanTextsAppTest& t) {
         ZRPeriodicTableMainViewController& table = t.periodic();
         auto web = std::make_shared<ZRPTElementInfoWebViewController>();
         web->setElementInfo(*ElementForAtomicNumber(*table.elements(), 6));
         t.pager().presentModalViewController(std::make_shared<ui::NavigationController>(web), false);
         t.settle();
     },
     {"Lexikon\nDaten\nVideos", "Fertig"},
     {"Encyclopedia\nElement Info\nVideos", "Done"}},
    // The four cycles' German names before each percentage.
    {"biorhythm's percentages",
     [](GermanTextsAppTest& t) {
         t.biorhythm();
         t.host->advance(0.6);
     },
     {"Körperlich: *", "Emotional: *", "Intellektuell: *", "Intuitiv: *"},
     {"Physical: *", "Intellectual: *", "Intuitional: *"}},
    // Each good or bad day names two or more cycles; the first rows name the physical one.
    {"biorhythm's report rows",
     [](GermanTextsAppTest& t) {
         t.host->tap(t.biorhythm().reportButton());
         t.host->advance(0.5);
     },
     {" Körperlich, *"},
     {" Physical*", " Emotional, Intellectual*", " Intellectual*"}},
    {"biorhythm's profile buttons",
     [](GermanTextsAppTest& t) {
         t.host->tap(t.biorhythm().profileButton());
         t.host->advance(0.5);
     },
     {"Bearbeiten", "Hinzufügen"},
     {"Edit", "Add"}},
    {"biorhythm's profiles in editing",
     [](GermanTextsAppTest& t) {
         ZRBiorhythmController& bio = t.biorhythm();
         t.host->tap(bio.profileButton());
         t.host->advance(0.5);
         bio.profileController()->pressedEditButton();
     },
     {"Fertig"},
     {"Done"}},
    {"formula wizard's first step", [](GermanTextsAppTest& t) { t.formulaWizardStep(0); },
     {"Neue Formel", "Schritt 1", "Name der Formel (*)", "Beschreibung der Formel", "Art der Formel",
      "Berechenbar\nTheorie\nSpickzettel"},
     {"New Formula", "Step 1", "Formula's name (*)", "Formula's description", "Formula's type",
      "Calculable\nTheory\nCheat sheet"}},
    {"formula wizard's second step", [](GermanTextsAppTest& t) { t.formulaWizardStep(1); },
     {"Schritt 2", "Formel in TeX", "Vorschau", "Bild zur Formel", "Neues Bild hinzufügen",
      "Bsp.: *"},
     {"Step 2", "Formula in TeX", "Preview", "Illustrate image", "Tap here to add a new image", "Ex: *"}},
    {"formula wizard's third step", [](GermanTextsAppTest& t) { t.formulaWizardStep(2); },
     {"Schritt 3", "Anzahl der Parameter (*)", "Hinweis: *"},
     {"Step 3", "Number of parameters (*)", "Note: *"}},
    {"calculator history",
     [](GermanTextsAppTest& t) {
         auto screen = std::make_shared<UIHistoryCalcViewController>();
         screen->setSizeView(UIHistoryCalcViewController::kHistory);
         t.pager().presentModalViewController(screen, false);
     },
     {"Bearbeiten", "Löschen", "Alle löschen"},
     {"Edit", "Delete", "Clear all"}},
    {"unit converter's bar", [](GermanTextsAppTest& t) { t.pager().displayModule(kModuleUnitConverter); },
     {"Kat.", "Fav.", "Verl.", "Umrechnen"},
     {"Cate", "Fav", "His", "Convert"}},
    // The unit database names its categories in English; they are shown in
    // German, in the order of their German names (the currencies first), and
    // found by the German name.
    {"unit converter's categories",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleUnitConverter);
     },
     {"Währungsrechner – Standard", "Äquivalentdosis", "Beleuchtungsstärke", "Beschleunigung"},
     {"Currency Converter - Default", "Absorbed Dose", "Acceleration"}},
    {"unit converter's currency",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleUnitConverter);
         t.tapLabelled("Währungsrechner – Standard");
         t.tapLabelled("Fertig");  // the unit picker a first visit opens
     },
     {"Währung", "(28. Februar 2025)"},
     {"Currency", "(28 February 2025)", "Currency Converter - Default"}},
    {"unit converter's search by a German name",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleUnitConverter);
         t.tapLabelled("Kat.");
         t.tapLabelled("Suchen");
         t.host->typeText("druck");
         t.settle();
     },
     {"Druck"},
     {"Pressure"}},
    {"formula's bar", [](GermanTextsAppTest& t) { t.pager().displayModule(kModuleFormula); },
     {"Alle", "Fav.", "Verl.", "Formel"},
     {"All", "Fav", "His", "Formula"}},
    // The mortgage's schedule: its column titles, the first year's months
    // and its total row (each row's text is its columns joined by tabs).
    {"finance's mortgage schedule",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleFinance);
         ZRFinanceController& finance = *t.pager().financeController();
         finance.showMortCalc();
         t.settle();
         finance.mortView()->calculateLoan();
     },
     {"Jahr\tMonat\tTilgung\tZinsen\tSaldo", "1\tJan\t*", "1\tMär\t*", "1\tMai\t*"},
     {"Year\tMonth\tPrincipal\tInterest\tBalance", "1\tMar\t*", "1\tMay\t*"}},
    // The loan's schedule: its column titles, each short enough for its column.
    {"finance's loan schedule",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleFinance);
         ZRFinanceController& finance = *t.pager().financeController();
         finance.showLoanCalc();
         t.settle();
         finance.loanView()->calculateLoan();
     },
     {"Nr.\tJahre\tSaldo\tZinsen\tTilgung"},
     {"Period\tYears\tBalance\tInterest\tPrincipal", "Periode"}},
    // The tax switched on in the tax dialog and the dialog closed with OK:
    // the caption names the tax in German.
    {"tip's tax caption",
     [](GermanTextsAppTest& t) {
         t.showModule(kModuleTip);
         t.host->tap(t.pager().tipCalcController()->tipView()->taxButton());
         t.settle();
         ui::Switch* tax = nullptr;
         std::vector<const ui::Switch*> switches;
         collectSwitchesOf(t.host->window(), switches);
         if (!switches.empty()) tax = const_cast<ui::Switch*>(switches.back());
         if (tax && !tax->isOn()) t.host->tap(tax);
         t.settle();
         t.tapLabelled("OK");
         t.settle();
     },
     {"Steuer (*"},
     {"Tax (*"}},
    {"date's clock skins",
     [](GermanTextsAppTest& t) { t.dateTab(Date::kTabWorldClock).worldClockPage()->showSkins(); },
     {"Zufälliges Zifferblatt "},
     {"Random Clock Skin "}},
    // The calculators' lists and pages, opened by taps on the controls the
    // screen shows. Function names (ncr, npr) and the keys' mode names stay.
    {"scientific's function list", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"fx"}); },
     {"Ableitung", "Integral", "Funktionswert", "Nullstelle", "Produkt", "Summe", "Fibonacci-Zahl", "ggT - (a,b)",
      "kgV – [a,b]", "Betrag - |x|", "ncr"},
     {"Differentiation", "Integration", "Evaluation", "Root", "Product", "Summation", "Fibonacci", "GCD  - (a,b)",
      "LCM – [a,b]", "ABS - |x|"}},
    {"scientific's function list at its end",
     [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"fx", "scroll to the end"}); },
     {"Betrag - |x|", "ncr", "npr"},
     {"ABS - |x|"}},
    {"scientific's input modes", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"STR"}); },
     {"STR - Ausdruck", "STD - Standard", "RPN", "VERL"},
     {"STR - String", "HIS"}},
    {"scientific's stack list", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"STR", "RPN", "STK"}); },
     {"Entfernen", "Vertauschen", "Rotieren", "Ebene 2 kopieren", "Ebene n kopieren", "Letzter Operand",
      "Ebenen behalten"},
     {"Drop", "Swap", "Roll", "Over", "Pick", "Last", "Keep"}},
    {"scientific's stack list at its end",
     [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"STR", "RPN", "STK", "scroll to the end"}); },
     {"Ebenen behalten", "Stapeltiefe"},
     {"Keep", "Depth"}},
    {"scientific's RPN function list", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"STR", "RPN", "fx"}); },
     {"ggT - (a,b)", "kgV – [a,b]", "Betrag - |x|", "ncr", "npr"},
     {"GCD  - (a,b)", "LCM – [a,b]", "ABS - |x|"}},
    {"constants' groups", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const"}); },
     {"Konstanten", "Naturkonstanten", "Math. Konstanten", "Flächenformeln", "Volumenformeln"},
     {"Constants", "Physical Constants", "Mathematical Constants", "Area Formula", "Volume Formula"}},
    {"physical constants' groups",
     [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const", "Naturkonstanten"}); },
     {"Naturkonstanten", "Universell", "Elektromagnetisch", "Atom- und Kernphysik",
      "Physikalisch-chemisch", "Vereinbarte Werte"},
     {"Physical Constants", "Universal", "Electromagnetic", "Atomic and Nuclear", "Physico-Chemical",
      "Adopted Values"}},
    {"universal constants",
     [](GermanTextsAppTest& t) {
         t.walk(kModuleScientific, {"const", "Naturkonstanten", "Universell"});
     },
     {"Universell", "Lichtgeschwindigkeit", "magnetische Feldkonstante",
      "elektrische Feldkonstante", "Gravitationskonstante"},
     {"Universal", "speed of light in vacuum", "vacuum mag. permeability", "vacuum electric permittivity",
      "Newtonian constant of gravitation"}},
    {"mathematical constants",
     [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const", "Math. Konstanten"}); },
     // The pop-up ends after its last whole row on the short screen: Euler's
     // number, the eighth row, is scrolled to.
     {"Math. Konstanten", "pi", "Quadratwurzel aus pi", "pi zum Quadrat"},
     {"Mathematical Constants", "square root of pi", "pi squared", "Euler's number e"}},
    {"mathematical constants scrolled",
     [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const", "Math. Konstanten", "scroll a little"}); },
     {"Eulersche Zahl e"},
     {"Euler's number e"}},
    {"area formulas", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const", "Flächenformeln"}); },
     {"Flächenformeln", "Quadrat (Seite a)", "Rechteck (Seiten a, b)", "Dreieck (Grundseite b, Höhe h)"},
     {"Area Formula", "Square (side a)", "Rectangle (sides a, b)", "Triangle (base b, height h)"}},
    {"volume formulas", [](GermanTextsAppTest& t) { t.walk(kModuleScientific, {"const", "Volumenformeln"}); },
     {"Volumenformeln", "Würfel (Kante a)", "Quader (Kanten a, b, c)", "Kugel (Radius r)"},
     {"Volume Formula", "Cube (edge a)", "Cuboid (edges a, b, c)", "Sphere (radius r)"}},
    {"basic's input modes", [](GermanTextsAppTest& t) { t.walk(kModuleBasic, {"STD"}); },
     {"STR - Ausdruck", "STD - Standard", "RPN"},
     {"STR - String"}},
    {"base conversion's toolbar", [](GermanTextsAppTest& t) { t.walk(kModuleBaseConversion, {}); },
     {"DEC", "DWORD", "xMEM", "VERL"},
     {"HIS"}},
    {"statistics' distribution list", [](GermanTextsAppTest& t) { t.walk(kModuleStatistics, {"dist"}); },
     {"Binomial-Dichte", "Gamma-Dichte", "Gauß-Dichte", "Geometrische Dichte", "Poisson-Dichte", "Rayleigh-Dichte"},
     {"Binomial PDF", "Gamma PDF", "Gaussian PDF", "Geometric PDF", "Poisson PDF", "Rayleigh PDF", "HIS"}},
    // Key faces that are words show the German word, as NEXT shows WEITER:
    // DATA is DATEN, DRAW ZEIGE (the imperative, short enough to keep the
    // large size its orange cap needs to be read), the space key LEER and EQN
    // (the equation's kind) GL., the usual short form of Gleichung.
    {"statistics' data key", [](GermanTextsAppTest& t) { t.walk(kModuleStatistics, {}); }, {"DATEN"}, {"DATA"}},
    {"graph's draw key", [](GermanTextsAppTest& t) { t.walk(kModuleGraph, {}); }, {"ZEIGE"}, {"DRAW"}},
    {"equation solver's keys", [](GermanTextsAppTest& t) { t.walk(kModuleEquationSolver, {}); }, {"GL.", "LEER"},
     {"EQN", "SPC"}},
    {"statistics' data editor", [](GermanTextsAppTest& t) { t.walk(kModuleStatistics, {"DATEN"}); },
     {"Datensatz", "Neue Zeile", "WEITER"},
     {"Data Set", "Enter", "NEXT"}},
    {"statistics' separator chooser",
     [](GermanTextsAppTest& t) { t.walk(kModuleStatistics, {"DATEN", "Neue Zeile"}); },
     {"Neue Zeile", "Tabulator", ";", "Leerzeichen"},
     {"Enter", "Tab", "Space"}},
    // The separator chosen names itself on its key.
    {"statistics' separator key",
     [](GermanTextsAppTest& t) { t.walk(kModuleStatistics, {"DATEN", "Neue Zeile", "Leerzeichen"}); },
     {"Leerzeichen", "WEITER"},
     {"Space", "NEXT"}},
    // A system's second row left empty, as the add button leaves it.
    {"equation solver's empty row",
     [](GermanTextsAppTest& t) {
         t.walk(kModuleEquationSolver, {"GL.", "type 1", "Zeile hinzufügen", "Zeile hinzufügen"});
     },
     {"\\text{Leer}", "2:"},
     {"Empty"}},
    // A function that cannot be read: the plot's banner names the engine's
    // error in German too.
    {"graph's error banner",
     [](GermanTextsAppTest& t) {
         t.pager().displayModule(kModuleGraph);
         t.settle();
         t.host->tap(t.pager().graphController()->input(0));
         t.typeEachKey("x)");  // a bracket that closes nothing
         t.host->pressKey(ui::Key::Return);  // the graph key
         t.host->advance(0.5);
     },
     {"Funktion 1 ist nicht lesbar: Syntaxfehler"},
     {"Funktion 1 ist nicht lesbar: Syntax error", "Function 1 cannot be read: Syntax error"}},
    // Ohm's law solved for R with no current: V/I with I = 0 divides by
    // zero, and the alert names the divisor and says so in German.
    {"formula's failed calculation",
     [](GermanTextsAppTest& t) {
         ZRFormulaController& formula = t.openFormulaFoundBy("Ohm");
         t.host->tap(formula.rowViews(2).m_pCheckboxView.get());  // R is calculated
         t.host->advance(0.2);
         t.tapTableRow(*formula.tableView(), 0);
         t.typeEachKey("12");
         t.tapTableRow(*formula.tableView(), 1);
         t.typeEachKey("0");
         t.host->pressKey(ui::Key::Return);
         t.host->advance(0.5);
     },
     // The parameters' names are the built-in book's own (data, not words
     // of the interface); the sentence around them is German.
     {"Warnung!", "Resistance lässt sich aus diesen Werten nicht berechnen: Es wird durch Current geteilt, und das "
                  "ist null."},
     {"Warning!", "Invalid parameters", "Invalid parameter(s)", "Ungültige Parameter", "Division error",
      "Resistance cannot be calculated from these values: it divides by Current, which is zero."}},
    // Adding a clock is no sum: its button says "Hinzufügen", not "Addieren".
    {"date's world clock", [](GermanTextsAppTest& t) { t.dateTab(Date::kTabWorldClock); },
     {"Bearbeiten", "Hinzufügen"},
     {"Addieren", "Edit", "Add"}},
};

using GermanScreensTest = GermanTextsAppTest;

// On both phone heights; the picture of each screen is kept for a look.
TEST_P(GermanScreensTest, ShowsItsWordsInGerman) {
    const ShownWords& screen = kScreens[std::get<0>(GetParam())];
    screen.open(*this);
    const std::set<std::string> texts = shownTexts();
    for (const std::string& word : screen.german) EXPECT_TRUE(Shows(texts, word)) << screen.screen << ": " << word;
    for (const std::string& word : screen.english) EXPECT_FALSE(Shows(texts, word)) << screen.screen << ": " << word;
    const bool tall = std::get<1>(GetParam()) == ui::ScreenHeight::Phone568;
    writeSnapshotFile("german-" + std::to_string(std::get<0>(GetParam())) + (tall ? "-568" : "-480") + ".png");
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanScreensTest,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(kScreens)),
                                            ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568)));

}  // namespace

namespace {

// The comment page under the biorhythm's chart is typeset HTML: its cycle
// names, row titles and trend words are read from the page's source.
using GermanBiorhythmCommentTest = GermanTextsAppTest;

TEST_P(GermanBiorhythmCommentTest, NamesItsCyclesAndRowsInGerman) {
    ZRBiorhythmController& bio = biorhythm();
    host->snapshot();  // the chart, once drawn, asks for the comments
    host->advance(0.6);
    const std::string& html = bio.detailsController()->commentHtml();
    for (const char* word : {"<b>Körperlich</b>", "<b>Emotional</b>", "<b>Intellektuell</b>", "<b>Intuitiv</b>",
                             "<b>Trend</b>", "<b>Tipp</b>"})
        EXPECT_NE(html.find(word), std::string::npos) << word;
    for (const char* word : {"<b>Physical</b>", "<b>Intellectual</b>", "<b>Intuitional</b>", "<b>Advice</b>",
                             ", Increase.", ", Decrease.", ">Critical", ">Medium", ">High", ">Low"})
        EXPECT_EQ(html.find(word), std::string::npos) << word;
}

// The advice under each cycle comes from the language's own comment file:
// on several viewed days each advice row reads as German and holds none of
// the English advice's everyday words.
TEST_P(GermanBiorhythmCommentTest, GivesItsAdviceInGerman) {
    ZRBiorhythmController& bio = biorhythm();
    host->snapshot();
    host->advance(0.6);
    const std::set<std::string> german = {"Sie", "Ihr",  "Ihre", "Ihren", "der", "die", "das", "den",
                                          "ein", "eine", "für",  "und",   "zu",  "heute", "Tag"};
    const std::set<std::string> english = {"the", "The", "your", "Your", "you", "and", "to",
                                           "for", "day", "today", "with", "of"};
    const std::string adviceCell = "<b>Tipp</b></font></td><td><font color=\"#bababa\" size = 3>";
    int advices = 0;
    for (int day : {2, 5, 9, 14, 20, 27}) {
        host->tap(bio.detailsController()->gotoDateButton());
        host->finishAnimations();
        foundation::DateComponents c;
        c.year = 2030;
        c.month = 1;
        c.day = day;
        c.hour = 12;
        bio.gotoDateController()->datePicker()->setDate(
            *foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(c));
        bio.gotoDateController()->onClickDone();
        host->finishAnimations();
        host->snapshot();
        host->advance(0.6);
        const std::string& html = bio.detailsController()->commentHtml();
        for (std::size_t at = html.find(adviceCell); at != std::string::npos; at = html.find(adviceCell, at + 1)) {
            const std::size_t from = at + adviceCell.size();
            const std::string advice = html.substr(from, html.find("</font>", from) - from);
            ++advices;
            std::set<std::string> words;
            std::string word;
            for (char ch : advice + " ") {
                if (std::isalpha(static_cast<unsigned char>(ch)) || (static_cast<unsigned char>(ch) & 0x80)) {
                    word += ch;
                } else if (!word.empty()) {
                    words.insert(word);
                    word.clear();
                }
            }
            bool readsGerman = false;
            for (const std::string& w : words) {
                readsGerman = readsGerman || german.contains(w);
                EXPECT_FALSE(english.contains(w)) << "2030-01-" << day << ": " << advice;
            }
            EXPECT_TRUE(readsGerman) << "2030-01-" << day << ": " << advice;
        }
    }
    EXPECT_EQ(advices, 6 * 4);
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanBiorhythmCommentTest,
                         ::testing::Combine(::testing::Values<std::size_t>(0),
                                            ::testing::Values(ui::ScreenHeight::Phone480)));

}  // namespace

namespace {

// The start-up reminder of the modules turned on, with German chosen: its
// title, buttons and message (thirteen modules on, the count as a word).
using GermanReminderTest = GermanTextsAppTest;

TEST_P(GermanReminderTest, AsksInGerman) {
    delegate->remindTurnOnOffModules();
    ASSERT_FALSE(alerts->visible().empty());
    const AlertRequest& reminder = alerts->visible().back();
    EXPECT_EQ(reminder.title, "Module");
    // Every module is on here: none is left to turn on.
    EXPECT_EQ(reminder.message, "Alle 13 Module sind eingeschaltet. In den [Einstellungen] lassen sich Module ausschalten.");
    EXPECT_EQ(reminder.buttons(),
              (std::vector<std::string>{"Später erinnern", "Zu den [Einstellungen]", "Nicht mehr anzeigen"}));
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanReminderTest,
                         ::testing::Combine(::testing::Values<std::size_t>(0),
                                            ::testing::Values(ui::ScreenHeight::Phone480)));

}  // namespace

namespace {

// The settings page's on/off switches, with German chosen: their tracks say
// EIN and AUS, read from what each switch drew.
using GermanSwitchesTest = GermanTextsAppTest;

TEST_P(GermanSwitchesTest, SayEinAndAus) {
    ui::DrawnTextLog drawn;
    pager().pressMenu();
    settle();
    pager().menuViewController()->didSelItemMenuAtIndex(kMenuSettings);
    host->finishAnimations();
    settle();
    host->snapshot();
    std::vector<const ui::Switch*> switches;
    collectSwitchesOf(host->window(), switches);
    ASSERT_FALSE(switches.empty());
    for (const ui::Switch* s : switches) {
        ASSERT_EQ(drawn.textsOf(*s).size(), 1u);
        EXPECT_EQ(drawn.textsOf(*s).front().asked, s->isOn() ? "EIN" : "AUS");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanSwitchesTest,
                         ::testing::Combine(::testing::Values<std::size_t>(0),
                                            ::testing::Values(ui::ScreenHeight::Phone480)));

}  // namespace

namespace {

// The menu's share sheet, with German chosen.
using GermanShareSheetTest = GermanTextsAppTest;

TEST_P(GermanShareSheetTest, OffersItsButtonsInGerman) {
    pager().pressMenu();
    host->finishAnimations();
    pager().menuViewController()->didSelItemMenuAtIndex(kMenuShare);
    ASSERT_EQ(sheets->visible().size(), 1u);
    EXPECT_EQ(sheets->visible()[0].otherButtons, std::vector<std::string>{"Freunden empfehlen"});
    EXPECT_EQ(sheets->visible()[0].cancelButton, "Abbrechen");
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanShareSheetTest,
                         ::testing::Combine(::testing::Values<std::size_t>(0),
                                            ::testing::Values(ui::ScreenHeight::Phone480)));

}  // namespace

namespace {

// Picture buttons whose picture holds a word: with German chosen each shows
// the German picture (its pixels those of the German file, not the English
// one's), and the search box ends short of the wider cancel button.
bool SamePixels(const ui::Image& a, const ui::Image& b) {
    if (a.isNull() || b.isNull() || a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    for (int y = 0; y < a.pixelHeight(); ++y)
        for (int x = 0; x < a.pixelWidth(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

ui::Image ResourcePicture(const std::string& relative) {
    return ui::imageFrom(foundation::Image::resourceImageNamed(relative));
}

using GermanPicturesTest = GermanTextsAppTest;

TEST_P(GermanPicturesTest, ShowTheirWordsInGerman) {
    showModule(kModuleTip);
    const ui::Image tax = pager().tipCalcController()->tipView()->taxButton()->imageForState(ui::kControlStateNormal);
    EXPECT_TRUE(SamePixels(tax, ResourcePicture("images/TipCalc/de/Tax_btn.png")));
    EXPECT_FALSE(SamePixels(tax, ResourcePicture("images/TipCalc/Tax_btn.png")));

    showModule(kModuleUnitConverter);
    ASSERT_TRUE(tapLabelled("Kat."));
    ui::View* cancel = viewLabelled("Abbrechen");
    ASSERT_NE(cancel, nullptr);
    auto* button = dynamic_cast<ui::Button*>(cancel);
    ASSERT_NE(button, nullptr);
    const std::string skin = "skins/Default/images/unitConverter/";
    EXPECT_TRUE(SamePixels(button->imageForState(ui::kControlStateNormal), ResourcePicture(skin + "de/cancel_btn.png")));
    EXPECT_FALSE(SamePixels(button->imageForState(ui::kControlStateNormal), ResourcePicture(skin + "cancel_btn.png")));
    EXPECT_EQ(button->bounds().width(), button->imageForState(ui::kControlStateNormal).size().width);
    // The search box ends short of the button.
    ui::View* search = viewLabelled("Suchen");
    ASSERT_NE(search, nullptr);
    ui::View* box = search->superview();
    EXPECT_LE(box->convertRect(box->bounds(), nullptr).maxX(), cancel->convertRect(cancel->bounds(), nullptr).minX());
    writeSnapshotFile("german-converter-search.png");
}

INSTANTIATE_TEST_SUITE_P(Screens, GermanPicturesTest,
                         ::testing::Combine(::testing::Values<std::size_t>(0),
                                            ::testing::Values(ui::ScreenHeight::Phone480)));

}  // namespace
