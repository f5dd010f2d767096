// The unit converter in German: its units and currencies read in German (the
// unit database keeps their English names), are listed in the order of the
// German names and are found by them; and a change of language reorders the
// categories at once. The German names expected here are typed by hand: the
// units as the PTB's "Die gesetzlichen Einheiten in Deutschland" and the
// Duden spell them, the currencies as CLDR's German locale data publishes
// them (de.xml: "US-Dollar", "Schweizer Franken", "Japanischer Yen").
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "graphics/drawn_text.h"
#include "ui/drawn_text_log.h"
#include "ui/keyboard.h"
#include "shell/module_catalogue.h"
#include "ui/label.h"
#include "ui/table_view.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/clothing_view.h"
#include "unitconverter/uc_table_view_cell.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_view.h"

namespace {

// The labels the dump gives, in its order: the quoted text of each line.
std::vector<std::string> DumpedUnitNamesLabels(const std::string& dump) {
    std::vector<std::string> labels;
    std::istringstream lines(dump);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t open = line.find('"');
        if (open == std::string::npos) continue;
        const std::size_t close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        labels.push_back(line.substr(open + 1, close - open - 1));
    }
    return labels;
}

bool DumpedUnitNamesHas(const std::vector<std::string>& labels, const std::string& wanted) {
    return std::find(labels.begin(), labels.end(), wanted) != labels.end();
}

// The category rows of the converter's list as they read on screen, top to
// bottom, each with the stored (English) name of its category.
struct ShownUnitRow {
    std::string shown, stored;
};

class UnitNamesAppTest : public RealPagesAppTest {
protected:
    void start(const std::string& language) {
        writeAllModulesOn();
        chooseLanguageBeforeLaunch(language);
        launch();
    }
    ZRUnitConverterController& converterPage() {
        pager().displayModule(kModuleUnitConverter);
        settle();
        return *pager().unitConverterController();
    }
    // Opens a category of the list of all with a tap on its row, found by
    // its stored name; the first visit opens the unit picker.
    UnitConverterView* openCategory(const std::string& stored) {
        ZRUnitConverterController& page = *pager().unitConverterController();
        if (page.mode() != ZRUnitConverterController::kModeAll) {
            EXPECT_TRUE(tapLabelled("Kat.") || tapLabelled("Cate"));
            host->finishAnimations();
        }
        int row = -1;
        for (std::size_t r = 0; r < page.tableDataArray().size(); ++r)
            if (page.tableDataArray().at(r).asDictionary()->getString("name") == stored) row = static_cast<int>(r);
        if (row < 0) {
            ADD_FAILURE() << stored << " is not listed";
            return nullptr;
        }
        page.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, false);
        host->advance(0.1);
        tapTableRow(*page.tableView(), row);
        host->finishAnimations();
        host->advance(0.2);
        return page.converterView();
    }
    void typeKeys(const std::string& text) {
        for (char c : text) {
            host->typeText(std::string(1, c));
            host->advance(0.05);
        }
    }
    // In the open picker: `text` typed into its search field (emptied first).
    void searchPicker(UnitConverterAddFavoritesView& picker, const std::string& text) {
        ASSERT_TRUE(host->tap(picker.searchBar()));
        host->advance(0.1);
        for (std::size_t i = 0; i < 40 && !picker.searchBar()->text().empty(); ++i) {
            host->pressKey(ui::Key::Backspace);
            host->advance(0.02);
        }
        typeKeys(text);
        settle();
    }
    // Every row of a table as it shows on screen, scrolled through a
    // screenful at a time: the name label of a unit row (`unitRows`) or the
    // title of a category row.
    std::map<int, std::string> shownRows(ui::TableView& table, bool unitRows) {
        std::map<int, std::string> shown;
        const int count = table.numberOfRowsInSection(0);
        for (int top = 0; top < count;) {
            table.scrollToRowAtIndexPath(ui::IndexPath::forRow(top, 0), ui::TableViewScrollPosition::Top, false);
            table.layoutIfNeeded();  // the rows now in view are made, as a frame makes them
            int last = top;
            for (ui::TableViewCell* cell : table.visibleCells()) {
                const auto path = table.indexPathForCell(cell);
                if (!path) continue;
                const auto* unitCell = dynamic_cast<UCTableViewCell*>(cell);
                const std::string text = unitRows && unitCell ? unitCell->nameTextLabel()->text() : cell->textLabel()->text();
                shown[path->row] = text;
                last = std::max(last, path->row);
            }
            top = last + 1;
        }
        return shown;
    }
};

// Mended: the unit rows showed the database's English names ("Kilometre",
// "Mile", "Nautical mile") in the German interface. Length's picker lists
// the German names, ordered as German reads them, and its search finds the
// German names and, still, the English ones.
TEST_F(UnitNamesAppTest, LengthReadsAndIsFoundInGerman) {
    start("German");
    converterPage();
    UnitConverterView* length = openCategory("Length");
    ASSERT_NE(length, nullptr);
    UnitConverterAddFavoritesView* picker = length->addFavoritesView();
    ASSERT_TRUE(picker && picker->window()) << "the first visit opens the picker";

    searchPicker(*picker, "meile");
    std::vector<std::string> labels = DumpedUnitNamesLabels(dumpText());
    for (const char* german : {"Meile", "Seemeile", "Meile (US-Vermessung)"})
        EXPECT_TRUE(DumpedUnitNamesHas(labels, german)) << german;
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Mile"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Nautical mile"));

    searchPicker(*picker, "kilometer");
    labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Kilometer"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Kilometre"));

    // The English name still finds the unit, shown in German.
    searchPicker(*picker, "inch");
    labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Zoll"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Inch"));

    // Unfiltered, the list is in German alphabetical order: "Fuß" before
    // "Kilometer" before "Meile" before "Zoll" ("Ångström" among the A's).
    searchPicker(*picker, "");
    const std::map<int, std::string> rows = shownRows(*picker->tableView(), true);
    std::map<std::string, int> at;
    for (const auto& [row, text] : rows) at[text] = row;
    for (const char* name : {"Ångström", "Astronomische Einheit", "Fuß", "Kilometer", "Meile", "Zoll"})
        ASSERT_TRUE(at.contains(name)) << name;
    EXPECT_LT(at["Ångström"], at["Astronomische Einheit"]);
    EXPECT_LT(at["Astronomische Einheit"], at["Fuß"]);
    EXPECT_LT(at["Fuß"], at["Kilometer"]);
    EXPECT_LT(at["Kilometer"], at["Meile"]);
    EXPECT_LT(at["Meile"], at["Zoll"]);
}

// A database update names its units in English: a unit the German table
// does not know shows its English name (and is found by it), its
// neighbours still read in German, and a starred unit stays starred.
TEST_F(UnitNamesAppTest, AnUpdatedDatabasesNewUnitShowsItsEnglishName) {
    start("German");
    converterPage();
    UnitConverterDB& database = *sharedUnitDatabase();
    std::optional<UnitDatabaseContent> content = ReadUnitDatabaseContent(UnitConverterDB::bundlePath());
    ASSERT_TRUE(content);
    std::int64_t length = -1, mile = -1;
    for (const auto& c : content->categories)
        if (c.name == "Length") length = c.id;
    for (const auto& u : content->units)
        if (u.cateid == length && u.symbol == "mi") mile = u.id;
    ASSERT_GE(mile, 0);
    ASSERT_TRUE(database.addFavoriteUnit(mile, length));
    content->units.push_back({99999, "Parsnip length", "pnl", "0.3", "0", "", length});
    ASSERT_TRUE(database.replaceCategoriesAndUnits(*content));

    UnitConverterView* view = openCategory("Length");
    ASSERT_NE(view, nullptr);
    const std::vector<std::string> favourites = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(favourites, "Meile")) << "the starred mile";
    ASSERT_TRUE(host->tap(pager().unitConverterController()->addUnitsButton()));
    settle();
    UnitConverterAddFavoritesView* picker = view->addFavoritesView();
    ASSERT_TRUE(picker && picker->window());
    searchPicker(*picker, "parsnip");
    EXPECT_TRUE(DumpedUnitNamesHas(DumpedUnitNamesLabels(dumpText()), "Parsnip length"));
    searchPicker(*picker, "meile");
    EXPECT_TRUE(DumpedUnitNamesHas(DumpedUnitNamesLabels(dumpText()), "Seemeile"));
}

// Mended: currencies read "US dollar", "Swiss franc" in German. They read
// as CLDR names them in German, and are found by those names.
TEST_F(UnitNamesAppTest, CurrenciesReadInGerman) {
    start("German");
    converterPage();
    UnitConverterView* currency = openCategory("Currency Converter - Default");
    ASSERT_NE(currency, nullptr);
    UnitConverterAddFavoritesView* picker = currency->addFavoritesView();
    ASSERT_TRUE(picker && picker->window());

    searchPicker(*picker, "dollar");
    std::vector<std::string> labels = DumpedUnitNamesLabels(dumpText());
    for (const char* german : {"Kanadischer Dollar", "Australischer Dollar"})
        EXPECT_TRUE(DumpedUnitNamesHas(labels, german)) << german;
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Canadian dollar"));

    searchPicker(*picker, "us-d");
    labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "US-Dollar"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "US dollar"));

    searchPicker(*picker, "franken");
    labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Schweizer Franken"));

    searchPicker(*picker, "yen");
    labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Japanischer Yen"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Japanese yen"));
}

// Mended: the categories' search matched only the units' English names:
// "seemeile" found nothing. It finds Length, and only it.
TEST_F(UnitNamesAppTest, TheCategorySearchFindsGermanUnitNames) {
    start("German");
    converterPage();
    ASSERT_TRUE(tapLabelled("Kat."));
    ASSERT_TRUE(tapLabelled("Suchen"));
    typeKeys("seemeile");
    settle();
    const std::vector<std::string> labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Länge"));
    EXPECT_FALSE(DumpedUnitNamesHas(labels, "Äquivalentdosis"));
}

// After German is chosen while the application runs, the list of all
// categories is at once in the German order, not the English one
// ("Absorbed Dose", read as "Energiedosis", first): the first rows read as
// a German start lists them.
TEST_F(UnitNamesAppTest, TheCategoryOrderFollowsALanguageChangeAtOnce) {
    start("English");
    converterPage();
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    ZRUnitConverterController& page = converterPage();
    ASSERT_EQ(page.mode(), ZRUnitConverterController::kModeAll);
    const std::map<int, std::string> rows = shownRows(*page.tableView(), false);
    ASSERT_GE(rows.size(), 4u);
    const std::vector<std::string> first = {rows.at(0), rows.at(1), rows.at(2), rows.at(3)};
    EXPECT_EQ(first, (std::vector<std::string>{"Währungsrechner – Standard", "Äquivalentdosis", "Beleuchtungsstärke",
                                               "Beschleunigung"}));
}

// Mended: after English -> German by taps the currencies kept their English
// names, in the English order. The converter's rows and its unit picker
// read as a fresh German start shows them (same names, same order), and the
// input row keeps its value.
TEST_F(UnitNamesAppTest, TheCurrenciesFollowALanguageChangeAsAFreshStartShowsThem) {
    start("English");
    converterPage();
    UnitConverterView* view = openCategory("Currency Converter - Default");
    ASSERT_TRUE(view && view->addFavoritesView());
    for (int row : {0, 1, 2, 3}) view->addFavoritesView()->touchRow(row);
    host->pressKey(ui::Key::Escape);  // Done
    settle();
    typeKeys("12");
    const auto rowsShown = [&] {
        std::vector<std::string> names;
        for (const auto& [row, name] : shownRows(*pager().unitConverterController()->converterView()->tableView(), true))
            names.push_back(name);
        return names;
    };
    const auto pickerShown = [&] {
        UnitConverterView* v = pager().unitConverterController()->converterView();
        EXPECT_TRUE(host->tap(pager().unitConverterController()->addUnitsButton()));
        settle();
        std::vector<std::string> names;
        if (v->addFavoritesView())
            for (const auto& [row, name] : shownRows(*v->addFavoritesView()->tableView(), true)) {
                names.push_back(name);
                if (names.size() == 20) break;
            }
        host->pressKey(ui::Key::Escape);
        settle();
        return names;
    };
    const std::vector<std::string> english = rowsShown();
    openMenu();
    ASSERT_TRUE(tapLabelled("Settings"));
    host->advance(0.5);
    switchLanguageOnSettingsPage("English", "Deutsch");
    if (HasFatalFailure()) return;
    converterPage();
    const std::vector<std::string> switched = rowsShown();
    const std::string inputValue = pager().unitConverterController()->converterView()->selectedUnit()->resultvalue;
    const std::vector<std::string> switchedPicker = pickerShown();
    EXPECT_NE(switched, english);
    EXPECT_EQ(inputValue, "12");

    relaunch();  // a fresh start, German chosen
    converterPage();
    EXPECT_EQ(rowsShown(), switched);
    EXPECT_EQ(pickerShown(), switchedPicker);
    for (const std::string& name : switched) EXPECT_EQ(std::find(english.begin(), english.end(), name), english.end()) << name;
}

// Mended: an English screen found units and categories only by their English
// names, where a German one finds both (as the world clock's cities are
// found by either language's name). "Länge" and "seemeile" find Length in
// the categories' search; "Meile" finds the miles in Length's picker.
TEST_F(UnitNamesAppTest, AnEnglishScreenFindsGermanNamesToo) {
    start("English");
    converterPage();
    ASSERT_TRUE(tapLabelled("Cate"));
    for (const char* typed : {"Länge", "seemeile"}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(tapLabelled("Search"));
        for (int i = 0; i < 12; ++i) host->pressKey(ui::Key::Backspace);
        typeKeys(typed);
        settle();
        const std::vector<std::string> labels = DumpedUnitNamesLabels(dumpText());
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const std::string& l) { return l.rfind("Length", 0) == 0; }))
            << typed << " finds no Length";
        host->pressKey(ui::Key::Escape);
        settle();
    }
    UnitConverterView* length = openCategory("Length");
    ASSERT_NE(length, nullptr);
    UnitConverterAddFavoritesView* picker = length->addFavoritesView();
    ASSERT_TRUE(picker && picker->window());
    searchPicker(*picker, "Meile");
    const std::vector<std::string> labels = DumpedUnitNamesLabels(dumpText());
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Mile"));
    EXPECT_TRUE(DumpedUnitNamesHas(labels, "Nautical mile"));
}

// Mended: the on-screen keyboard of the converter's search said "space" and
// "Done" on German screens, at a fresh German start and after a switch to
// German by taps alike. Its space bar and return key read "Leerzeichen" and
// "Fertig".
TEST_F(UnitNamesAppTest, TheSearchKeyboardSpeaksGerman) {
    const auto keyboardWords = [&] {
        ui::DrawnTextLog log;
        host->window().renderFrame();
        std::set<std::string> words;
        if (ui::View* keyboard = ui::Keyboard::visibleView(host->window()))
            for (const gfx::DrawnText& t : log.textsOf(*keyboard)) words.insert(t.asked);
        return words;
    };
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched ? "switched to German" : "a German start");
        startOverInAnEmptyHome();
        start(switched ? "English" : "German");
        if (switched) {
            converterPage();
            openMenu();
            ASSERT_TRUE(tapLabelled("Settings"));
            host->advance(0.5);
            // By taps alone: the on-screen keyboard shows only where no key
            // of the desktop's keyboard was typed.
            for (int turn = 0; turn < 12 && !viewLabelled("English"); ++turn) {
                host->wheel({160, 300}, 2);  // down to the language row
                host->advance(0.3);
            }
            ASSERT_TRUE(tapLabelled("English")) << "the language row";
            ASSERT_TRUE(tapLabelled("Deutsch"));
            host->advance(0.5);
            for (int page = 0; page < 2; ++page) {
                ASSERT_TRUE(host->tap(barBackControl()));
                host->finishAnimations();
                host->advance(0.5);
            }
            settle();
        }
        converterPage();
        ASSERT_TRUE(tapLabelled("Kat."));
        ASSERT_TRUE(tapLabelled("Suchen"));
        host->finishAnimations();
        const std::set<std::string> words = keyboardWords();
        ASSERT_FALSE(words.empty()) << "no keyboard shows";
        EXPECT_TRUE(words.count("Leerzeichen")) << ::testing::PrintToString(words);
        EXPECT_TRUE(words.count("Fertig")) << ::testing::PrintToString(words);
        EXPECT_FALSE(words.count("space"));
        EXPECT_FALSE(words.count("Done"));
        host->pressKey(ui::Key::Escape);
        settle();
    }
}

// In German, every category and every unit of every category shows a name
// other than its English one, unless German spells it the same: the names
// below (after a prefix both languages spell alike) are German too.
TEST_F(UnitNamesAppTest, EveryUnitAndCategoryReadsInGerman) {
    static const std::set<std::string> kSpelledAlike = {
        // Named after people, and spelled so in German (PTB; DIN 1301-1).
        "Ampere", "Becquerel", "Coulomb", "Farad", "Gray", "Henry", "Hertz", "Joule", "Kelvin", "Newton", "Ohm",
        "Pascal", "Siemens", "Sievert", "Tesla", "Volt", "Watt", "Weber", "Celsius", "Fahrenheit", "Rankine",
        "Réaumur", "Rømer", "Delisle", "Debye", "Faraday", "Gilbert", "Maxwell", "Oersted", "Curie", "Rutherford",
        "Rydberg", "Hartree", "Dalton", "Kayser", "Lambert", "Biot", "Ångström", "Stokes", "Poise", "Torr",
        // Latin and Greek names German shares (PTB; DIN 1301-1), and other shared words.
        "Candela", "Lumen", "Lux", "Katal", "Bar", "Barn", "Erg", "Phot", "Stilb", "Apostilb", "Spat", "Tex",
        "Denier", "Var", "Mho", "Gon", "Gamma", "Shake", "Sextant", "Tonne", "Minute", "Parsec", "Rem",
        "Abampere", "Abcoulomb", "Abfarad", "Abhenry", "Abmho", "Abohm", "Abvolt", "Statampere", "Statcoulomb",
        "Statfarad", "Stathenry", "Statmho", "Statohm", "Statvolt",
        // Anglo-American units German writes in English (Duden).
        "Yard", "Acre", "Chain", "Link", "Furlong", "Thou", "Grain", "Dram", "Stone", "Slug", "Pound-force",
        "Ounce-force", "Poundal", "Foot-pound-force", "Inch-pound-force", "Foot-poundal", "Kip", "Pennyweight",
        "Quad", "Therm (US)", "Cord", "Section", "Township", "Pica", "Twip", "Clo", "Tog",
        // Data (DIN EN 80000-13).
        "Bit", "Byte", "Nibble",
        // Size systems named by a country's code or a standard's number.
        "EU", "UK", "US", "IT", "EU (DE, FR)", "UK / US (in)", "ISO 8653 (mm)", "Mondopoint (mm)",
        // The prefixes themselves (the prefix category).
        "Yotta", "Zetta", "Exa", "Peta", "Tera", "Giga", "Mega", "Kilo", "Milli", "Nano", "Femto", "Atto", "Zepto",
        "Kibi", "Mebi", "Gibi", "Tebi", "Pebi", "Exbi", "Zebi", "Yobi",
        // The currency of both.
        "Euro"};
    static const char* const kSharedPrefixes[] = {"Yotta", "Zetta", "Exa", "Peta", "Tera", "Giga", "Mega", "Kilo",
                                                  "Milli", "Nano", "Femto", "Atto", "Zepto", "Kibi", "Mebi", "Gibi",
                                                  "Tebi", "Pebi", "Exbi", "Zebi", "Yobi"};
    const auto spelledAlike = [](const std::string& name) {
        if (kSpelledAlike.contains(name)) return true;
        for (const char* prefix : kSharedPrefixes) {
            const std::string p = prefix;
            if (name.size() > p.size() && name.starts_with(p)) {
                std::string rest = name.substr(p.size());
                rest[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
                if (kSpelledAlike.contains(rest)) return true;
            }
        }
        return false;
    };

    start("German");
    ZRUnitConverterController& page = converterPage();
    const foundation::Array categories = page.allArray();
    std::vector<std::string> english;
    const std::map<int, std::string> categoryRows = shownRows(*page.tableView(), false);
    ASSERT_EQ(categoryRows.size(), categories.size());
    for (const auto& [row, shown] : categoryRows) {
        const std::string stored = categories.at(static_cast<std::size_t>(row)).asDictionary()->getString("name");
        if (shown == stored && !spelledAlike(shown)) english.push_back("category " + shown);
    }

    int units = 0;
    for (const foundation::Value& v : categories) {
        const foundation::Dictionary& category = *v.asDictionary();
        const std::string stored = category.getString("name");
        if (category.getInt("type") == 2) {
            // Clothing sizes: a wheel of sizes under each system's title.
            openCategory(stored);
            ClothingView* clothing = pager().unitConverterController()->clothingView();
            ASSERT_TRUE(clothing && !clothing->isHidden()) << stored;
            // The systems' stored names, in the order of the titles.
            const foundation::Array systems = sharedUnitDatabase()->getUnitsInCategoryHasID(category.getInt("id"));
            ASSERT_EQ(clothing->clothingDataArray().size(), systems.size()) << stored;
            for (std::size_t i = 0; i < systems.size(); ++i) {
                ++units;
                const std::string shown = clothing->titleLabels()[i]->text();
                const std::string name = systems.at(i).asDictionary()->getString("name");
                if (shown == name && !spelledAlike(shown)) english.push_back(stored + ": " + shown);
            }
            continue;
        }
        UnitConverterView* view = openCategory(stored);
        ASSERT_NE(view, nullptr) << stored;
        UnitConverterAddFavoritesView* picker = view->addFavoritesView();
        ASSERT_TRUE(picker && picker->window()) << stored << ": the first visit opens the picker";
        const std::map<int, std::string> rows = shownRows(*picker->tableView(), true);
        ASSERT_EQ(rows.size(), picker->rows().size()) << stored;
        for (const auto& [row, shown] : rows) {
            ++units;
            const std::string& name = picker->rows()[static_cast<std::size_t>(row)]->name;
            if (shown == name && !spelledAlike(shown)) english.push_back(stored + ": " + shown);
        }
        host->pressKey(ui::Key::Escape);  // the picker closes, as Done does
        host->finishAnimations();
        host->advance(0.2);
        ASSERT_FALSE(view->addFavoritesView() && view->addFavoritesView()->window()) << stored;
    }
    EXPECT_GT(units, 1000);
    std::string listed;
    for (const std::string& e : english) listed += "\n  " + e;
    EXPECT_TRUE(english.empty()) << "shown in English:" << listed;
}

}  // namespace
