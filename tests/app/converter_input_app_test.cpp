// The unit converter's input row as the user meets it: what a start shows
// after a quit or a kill, Escape after an error, Backspace and the pad's DEL,
// a conversion past a double's range, and a converter with no unit picked.
// Values are read from the dump (each row's value as the screen shows it);
// expectations are by hand (1 km = 1000 m).
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "foundation/background_saves.h"
#include "home_files.h"
#include "key_lines.h"
#include "note_checks.h"
#include "keyboard/key_codes.h"
#include "shell/module_catalogue.h"
#include "ui/keyboard.h"
#include "ui/typing_note.h"
#include "ui/table_view.h"
#include "unitconverter/add_favorites_view.h"
#include "unitconverter/clothing_view.h"
#include "unitconverter/unit_converter_controller.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_converter_view.h"

namespace {

// The lines of a dump that show: a hidden view and all it holds left out.
std::vector<std::string> ShownDumpLines(const std::string& dump) {
    std::vector<std::string> out;
    std::istringstream lines(dump);
    std::string line;
    size_t hiddenDepth = std::string::npos;
    while (std::getline(lines, line)) {
        const size_t depth = line.find_first_not_of(' ');
        if (hiddenDepth != std::string::npos && depth > hiddenDepth) continue;
        hiddenDepth = std::string::npos;
        const size_t close = line.find(')');
        if (close != std::string::npos && line.compare(close, 8, ") hidden") == 0) {
            hiddenDepth = depth;
            continue;
        }
        out.push_back(line);
    }
    return out;
}

class ConverterInputAppTest : public RealPagesAppTest {
protected:
    // A user of Length with the kilometre and the metre starred, only the
    // converter on.
    void lengthUser() { starredUser("Length", "'km', 'm'", 2); }
    // A user with these units of a category starred (`symbols` as an SQL
    // list), before the first start.
    void starredUser(const std::string& category, const std::string& symbols, int count) {
        foundation::createDirectories(foundation::appDataPath());
        UnitConverterDB db(UnitConverterDB::workingPath(), UnitConverterDB::bundlePath());
        ASSERT_TRUE(db.isOpen());
        // The rate file's currencies stand in a table of their own.
        const std::string table = category == kDefaultCurrencyCategoryName ? "currency" : "units";
        auto rows = db.db().prepare(
            "SELECT u.id AS id, u.cateid AS cateid FROM " + table + " u JOIN categories c ON c.id = u.cateid "
            "WHERE c.name = '" + category + "' AND u.symbol IN (" + symbols + ") ORDER BY u.symbol;");
        int added = 0;
        while (rows.step()) added += db.addFavoriteUnit(rows.integer("id"), rows.integer("cateid")) ? 1 : 0;
        ASSERT_EQ(added, count);
        db.commitTransaction();
    }
    // The converter's pad key with this face, tapped where it shows.
    void tapFace(const std::string& face) {
        host->window().renderFrame();
        ui::View* key = ShownLabelled(*page().converterView()->keyboard(), face);
        ASSERT_NE(key, nullptr) << face;
        host->tap(key);
        host->advance(0.1);
    }
    void start() {
        launchOnlyOn(kModuleUnitConverter);
        settle();
    }
    ZRUnitConverterController& page() { return *pager().unitConverterController(); }
    // A category of the list of all opened by a tap on its row.
    void openCategory(const std::string& name) {
        ZRUnitConverterController& p = page();
        if (p.mode() != ZRUnitConverterController::kModeAll) {
            ASSERT_TRUE(tapLabelled("Cate") || tapLabelled("Kat."));
            host->finishAnimations();
        }
        int row = -1;
        for (std::size_t r = 0; r < p.tableDataArray().size(); ++r)
            if (p.tableDataArray().at(r).asDictionary()->getString("name") == name) row = static_cast<int>(r);
        ASSERT_GE(row, 0) << name;
        p.tableView()->scrollToRowAtIndexPath(ui::IndexPath::forRow(row, 0), ui::TableViewScrollPosition::Middle, false);
        host->advance(0.1);
        tapTableRow(*p.tableView(), row);
        host->finishAnimations();
        host->advance(0.2);
    }
    // The row of the unit with this symbol made the input, as a finger picks it.
    void pickInputRow(const std::string& symbol) {
        UnitConverterView* view = page().converterView();
        ASSERT_NE(view, nullptr);
        for (std::size_t r = 0; r < view->tableDataArray().size(); ++r)
            if (view->tableDataArray()[r]->symbol == symbol) {
                tapTableRow(*view->tableView(), static_cast<int>(r));
                return;
            }
        FAIL() << symbol << " is not listed";
    }
    void typeKeys(const std::string& text) {
        for (char c : text) {
            if (c == '\n') host->pressKey(ui::Key::Return);
            else host->typeText(std::string(1, c));
            host->advance(0.05);
        }
        host->advance(0.1);
    }
    void press(ui::Key key) {
        host->pressKey(key);
        host->advance(0.1);
    }
    // What the row of the unit with this symbol shows, as the dump gives it
    // ("(none)" when no such row shows).
    std::string rowValue(const std::string& symbol) {
        for (const std::string& line : ShownDumpLines(dumpText())) {
            if (line.find("UCTableViewCell") == std::string::npos) continue;
            const size_t label = line.find(" \"" + symbol + " ");
            const size_t value = line.find(" = \"");
            if (label == std::string::npos || value == std::string::npos) continue;
            return UnquotedDumpText(line.substr(value + 3));
        }
        return "(none)";
    }
    // A row's value as a number, group marks out.
    double rowNumber(const std::string& symbol) {
        std::string plain;
        for (char c : rowValue(symbol))
            if (c != ',') plain += c;
        return std::strtod(plain.c_str(), nullptr);
    }
    // A row's value as a number: group marks out, the minus sign a "-".
    double signedRowNumber(const std::string& symbol) {
        std::string plain, value = rowValue(symbol);
        for (size_t i = 0; i < value.size(); ++i) {
            if (value.compare(i, 3, "\u2212") == 0) {
                plain += '-';
                i += 2;
            } else if (value[i] != ',') {
                plain += value[i];
            }
        }
        return std::strtod(plain.c_str(), nullptr);
    }
    std::string shownText() {
        std::string all;
        for (const std::string& line : ShownDumpLines(dumpText())) all += line + "\n";
        return all;
    }
    bool converterInFront() { return page().showsConverterView(); }
    // The words of the line that says why a typed key was not taken; "" when none shows.
    std::string typingLine() {
        ui::View* note = findShownView(host->window(), [](ui::View& v) { return dynamic_cast<ui::TypingNote*>(&v); });
        return note ? static_cast<ui::TypingNote*>(note)->text() : std::string();
    }
};

// Mended: a start showed the list of categories and the value 0, whatever
// the user left. After a quit and after a kill -9 alike, the Length converter
// is in front again, the kilometre still the input row with 12.5 in it (and
// 12,500 m under it); the digits typed next go on with that number, and
// Backspace takes its last ones back: 12.53 km = 12,530 m, then 12. and 7:
// 12.7 km = 12,700 m.
TEST_F(ConverterInputAppTest, AStartShowsTheConverterAndTheValueLeft) {
    for (const bool byKill : {false, true}) {
        SCOPED_TRACE(byKill ? "kill" : "quit");
        startOverInAnEmptyHome();
        lengthUser();
        start();
        openCategory("Length");
        ASSERT_TRUE(converterInFront());
        pickInputRow("km");
        typeKeys("12.5");
        ASSERT_EQ(rowValue("km"), "12.5");
        ASSERT_EQ(rowNumber("m"), 12500);
        if (byKill) killApp();
        else quitApp();

        launch();
        settle();
        ASSERT_TRUE(converterInFront()) << "the list of categories is in front";
        EXPECT_NE(shownText().find("\"Length\""), std::string::npos);
        EXPECT_EQ(rowValue("km"), "12.5");
        EXPECT_EQ(rowNumber("m"), 12500);
        typeKeys("3");
        EXPECT_EQ(rowValue("km"), "12.53");
        EXPECT_EQ(rowNumber("m"), 12530);
        press(ui::Key::Backspace);
        press(ui::Key::Backspace);
        typeKeys("7");
        EXPECT_EQ(rowValue("km"), "12.7");
        EXPECT_EQ(rowNumber("m"), 12700);
    }
}

// A start after the user went back to the list shows the list: what is kept
// is the page the user left.
TEST_F(ConverterInputAppTest, AStartAfterTheListShowsTheList) {
    lengthUser();
    start();
    openCategory("Length");
    typeKeys("4");
    press(ui::Key::Escape);  // the pad's clear
    press(ui::Key::Escape);  // back to the categories
    ASSERT_FALSE(converterInFront());
    relaunch();
    settle();
    EXPECT_FALSE(converterInFront());
}

// Mended: Escape after an error left the converter for the list of
// categories, and the digits typed next went nowhere. Escape is the pad's
// AC while the input row shows an error's words: the row shows 0, the
// converter stays, and 7 typed next is 7 km = 7,000 m. A second Escape on
// the cleared converter goes back to the categories.
TEST_F(ConverterInputAppTest, EscapeAfterAnErrorClearsItAndTheConverterStays) {
    lengthUser();
    start();
    openCategory("Length");
    pickInputRow("km");
    typeKeys("5/0\n");
    const std::string error = rowValue("km");
    ASSERT_EQ(std::strtod(error.c_str(), nullptr), 0) << error;
    ASSERT_NE(error, "0");
    press(ui::Key::Escape);
    ASSERT_TRUE(converterInFront()) << "Escape left the converter";
    EXPECT_EQ(rowValue("km"), "0");
    typeKeys("7");
    EXPECT_EQ(rowValue("km"), "7");
    EXPECT_EQ(rowNumber("m"), 7000);
    // A pending operation is cleared too before Escape leaves: 7 + then Escape.
    typeKeys("+");
    press(ui::Key::Escape);
    EXPECT_TRUE(converterInFront());
    EXPECT_EQ(rowValue("km"), "0");
    press(ui::Key::Escape);
    EXPECT_FALSE(converterInFront());
}

// Mended: Escape while the converter's units were being edited (its Edit
// pressed) left the converter for the list of categories, two steps at
// once, and the preferences were written with the list in front. Escape
// ends the editing as its Done does: the converter stays in front, its
// units no longer editable, and nothing is written; the next Escape goes
// back to the categories.
TEST_F(ConverterInputAppTest, EscapeWhileTheUnitsAreEditedEndsTheEditingAndWritesNothing) {
    lengthUser();
    start();
    openCategory("Length");
    quitApp();
    launch();
    settle();
    ASSERT_TRUE(converterInFront());
    foundation::finishBackgroundSaves();
    const home_files::HomeFiles before = home_files::of(home.path());
    ASSERT_TRUE(tapLabelled("Edit")) << dumpText();
    host->finishAnimations();
    ASSERT_TRUE(page().converterView()->tableView()->isEditing());
    press(ui::Key::Escape);
    host->finishAnimations();
    EXPECT_TRUE(converterInFront()) << "Escape left the converter";
    EXPECT_FALSE(page().converterView()->tableView()->isEditing()) << "Escape left the units editable";
    EXPECT_NE(viewLabelled("Edit"), nullptr) << "the Edit button does not show again";
    quitApp();
    foundation::finishBackgroundSaves();
    EXPECT_EQ(home_files::changed(before, home_files::of(home.path())), "");
    launch();
    settle();
    EXPECT_TRUE(converterInFront());
    press(ui::Key::Escape);
    EXPECT_FALSE(converterInFront());
}

// Mended: Backspace (and the pad's DEL) cleared the whole entry. Each takes
// the last character typed: 123 then Backspace is 12 (12 km = 12,000 m), the
// DEL key after it 1; after a result there is nothing typed to take back,
// and Backspace says so. A second point in a number adds nothing (and says
// so): 45.6, ., 7 is 45.67, and Backspace then takes the 7.
TEST_F(ConverterInputAppTest, BackspaceAndDelTakeTheLastTypedCharacter) {
    lengthUser();
    start();
    openCategory("Length");
    pickInputRow("km");
    typeKeys("123");
    press(ui::Key::Backspace);
    EXPECT_EQ(rowValue("km"), "12");
    EXPECT_EQ(rowNumber("m"), 12000);
    tapKeyCode(page().converterView()->keyboard(), KeyCode::KeyDelete);
    host->advance(0.1);
    EXPECT_EQ(rowValue("km"), "1");
    EXPECT_EQ(rowNumber("m"), 1000);
    press(ui::Key::Escape);
    typeKeys("2*3\n");
    EXPECT_EQ(rowValue("km"), "6");
    press(ui::Key::Backspace);
    EXPECT_EQ(rowValue("km"), "6");
    EXPECT_NE(shownText().find("changes nothing here"), std::string::npos);
    press(ui::Key::Escape);
    typeKeys("45.6.");
    EXPECT_NE(shownText().find("changes nothing here"), std::string::npos) << "the second point";
    typeKeys("7");
    EXPECT_EQ(rowValue("km"), "45.67");
    press(ui::Key::Backspace);
    EXPECT_EQ(rowValue("km"), "45.6");
    EXPECT_EQ(rowNumber("m"), 45600);
}

// Mended: a conversion past a double's range showed 0: 1e306 km in metres
// is 1e309, beyond the largest double (about 1.8e308). The metre's row says
// overflow; the other way, 1e306 m is 1e303 km.
TEST_F(ConverterInputAppTest, AnOverflowingConversionSaysSo) {
    lengthUser();
    start();
    openCategory("Length");
    ZRKeyboard* pad = page().converterView()->keyboard();
    pickInputRow("km");
    typeKeys("306");
    tapKeyCode(pad, KeyCode::KeyTenPower);
    host->advance(0.1);
    EXPECT_EQ(rowNumber("km"), 1e306);
    const std::string metres = rowValue("m");
    EXPECT_NE(metres, "0");
    EXPECT_NE(metres.find("Overflow"), std::string::npos) << metres;
    pickInputRow("m");
    press(ui::Key::Escape);
    typeKeys("306");
    tapKeyCode(pad, KeyCode::KeyTenPower);
    host->advance(0.1);
    EXPECT_EQ(rowNumber("km"), 1e303);
}

// Mended: with no unit starred the converter was a bare grey panel, and a
// typed 5 said it "changes nothing here". The panel says how to star units,
// and every key typed is refused with those words, in English and German.
TEST_F(ConverterInputAppTest, NoUnitsSaysHowToPickThem) {
    struct Variant {
        const char* language;
        const char* words;
    } variants[] = {
        {"English", "No units to convert yet: tap + at the top and star the units you want, then Done."},
        {"German", "Noch keine Einheiten zum Umrechnen: Tippen Sie oben auf + und markieren Sie die gewünschten "
                   "Einheiten mit dem Stern, dann auf Fertig."},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(v.language);
        start();
        openCategory("Length");
        UnitConverterView* view = page().converterView();
        ASSERT_TRUE(view && view->addFavoritesView()) << "the first visit opens the picker";
        press(ui::Key::Escape);  // Done, with no unit picked
        host->finishAnimations();
        ASSERT_TRUE(view->tableDataArray().empty());
        std::string shown = shownText();
        EXPECT_NE(shown.find(v.words), std::string::npos) << "the panel says nothing";
        for (const char* key : {"5", "\n"}) {
            typeKeys(key);
            shown = shownText();
            EXPECT_NE(shown.find(v.words), std::string::npos);
            EXPECT_EQ(shown.find("changes nothing"), std::string::npos);
            EXPECT_EQ(shown.find("ndert hier nichts"), std::string::npos);
            press(ui::Key::Backspace);  // the refused key taken back
        }
        writeSnapshotFile(std::string("converter-no-units-") + v.language + ".png");
    }
}

// Mended: the pad's (−) tapped before the digits was dropped: AC, (−), 4, 1
// converted +41 km, and (−) then 40 converted +40 °C, while the Basic page
// on the same keys gives −41. The sign key before a number signs the number
// typed next, as on the calculator pages: −41 km is −41,000 m, and −40 °C is
// −40 °F (the scales meet there: 9/5 × −40 + 32 = −40). By hand.
TEST_F(ConverterInputAppTest, TheSignKeyBeforeTheDigitsSignsTheNumber) {
    struct Case {
        const char* category;
        const char* starred;
        const char* input;
        const char* other;
        std::vector<const char*> faces;
        double typed, converted;
    } cases[] = {
        {"Length", "'km', 'm'", "km", "m", {"AC", "(\u2212)", "4", "1"}, -41, -41000},
        {"Temperature", "'\u00B0C', '\u00B0F'", "\u00B0C", "\u00B0F", {"AC", "(\u2212)", "4", "0"}, -40, -40},
        // The sign key after the digits, as before: the number turns.
        {"Length", "'km', 'm'", "km", "m", {"AC", "4", "1", "(\u2212)"}, -41, -41000},
        // Twice before the digits: the sign is taken back.
        {"Length", "'km', 'm'", "km", "m", {"AC", "(\u2212)", "(\u2212)", "4", "1"}, 41, 41000},
        // Where a number is awaited it signs that number: 5 + (−3) = 2.
        {"Length", "'km', 'm'", "km", "m", {"AC", "5", "+", "(\u2212)", "3", "="}, 2, 2000},
        // A point first: −0.5 km is −500 m.
        {"Length", "'km', 'm'", "km", "m", {"AC", "(\u2212)", ".", "5"}, -0.5, -500},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (const char* f : c.faces) keys += std::string(" [") + f + "]";
        SCOPED_TRACE(std::string(c.category) + keys);
        startOverInAnEmptyHome();
        starredUser(c.category, c.starred, 2);
        start();
        openCategory(c.category);
        ASSERT_TRUE(converterInFront());
        pickInputRow(c.input);
        for (const char* face : c.faces) tapFace(face);
        EXPECT_EQ(signedRowNumber(c.input), c.typed) << rowValue(c.input);
        EXPECT_EQ(signedRowNumber(c.other), c.converted) << rowValue(c.other);
    }
    // The sign waiting for its digits shows, and DEL takes it back.
    tapFace("AC");
    tapFace("(\u2212)");
    EXPECT_EQ(rowValue("km"), "-0");
    tapFace("DEL");
    EXPECT_EQ(rowValue("km"), "0");
    tapFace("7");
    EXPECT_EQ(signedRowNumber("m"), 7000);
}

// Mended: on the converter's list of categories a typed digit vanished
// without a word (Escape from the converter, then 5: nothing, and Convert
// showed 0). Every key typed on the list is refused with the words that say
// where typing goes, in English and German; the list stays as it was,
// Backspace takes the refused key back, and the converter opened next shows
// the 0 it was left with.
TEST_F(ConverterInputAppTest, TheCategoryListSaysWhyItTakesNoTypedKey) {
    struct Variant {
        const char* language;
        const char* words;
    } variants[] = {
        {"English", "open a category"},
        {"German", "Kategorie"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(v.language);
        lengthUser();
        start();
        openCategory("Length");
        pickInputRow("km");
        press(ui::Key::Escape);  // a cleared converter goes back to the categories
        ASSERT_FALSE(converterInFront());
        const std::string list = shownText();
        ASSERT_EQ(typingLine(), "");
        for (const char* key : {"5", "x", "+", "\n"}) {
            SCOPED_TRACE(key);
            typeKeys(key);
            const std::string said = typingLine();
            EXPECT_NE(said.find(v.words), std::string::npos) << said;
            EXPECT_TRUE(tour::NotesOverControls(host->window()).empty()) << "the words lie over a row's controls";
            EXPECT_FALSE(converterInFront());
            press(ui::Key::Backspace);  // the refused key taken back
            EXPECT_EQ(typingLine(), "");
            EXPECT_EQ(shownText(), list);
        }
        typeKeys("5");
        writeSnapshotFile(std::string("converter-list-refuses-") + v.language + ".png");
        host->tap(page().tabButton(ZRUnitConverterController::kModeConvert));
        host->finishAnimations();
        host->advance(0.2);
        ASSERT_TRUE(converterInFront());
        EXPECT_EQ(typingLine(), "");
        EXPECT_EQ(rowValue("km"), "0");
    }
}

// Mended: picking another row as the input read back that row's rounded
// text as the new quantity: 1 km showed 3,280.8399 ft, and the mile's row
// picked (0.6214) moved it to 3,280.9920; 1 JPY, then USD picked, made the
// yen 0.9950. A pick only says where the next number goes: every row stays
// as it was, after a kill and a start too, and the next number typed is
// given in the picked unit. By hand: 1 km = 1000 / 0.3048 ft =
// 3,280.83989... ft; 100 °C = 373.15 K; 1 mi = 5,280 ft; 2 °F = 256.48333 K.
TEST_F(ConverterInputAppTest, PickingAnotherRowKeepsTheQuantity) {
    struct Case {
        const char* category;
        const char* starred;
        int count;
        const char* input;
        const char* typed;
        const char* picked;
        const char* watched;
        const char* watchedShows;
        const char* typedNext;
        double watchedAfter;
    } cases[] = {
        {"Length", "'km', 'mi', 'ft'", 3, "km", "1", "mi", "ft", "3,280.8399", "1", 5280},
        {"Temperature", "'\u00B0C', '\u00B0F', 'K'", 3, "\u00B0C", "100", "\u00B0F", "K", "373.150", "2",
         (2 - 32) / 1.8 + 273.15},
        {kDefaultCurrencyCategoryName, "'JPY', 'USD'", 2, "JPY", "1", "USD", "JPY", "1", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        startOverInAnEmptyHome();
        starredUser(c.category, c.starred, c.count);
        start();
        openCategory(c.category);
        ASSERT_TRUE(converterInFront());
        pickInputRow(c.input);
        tapFace("AC");
        typeKeys(c.typed);
        ASSERT_EQ(rowValue(c.watched), c.watchedShows);
        std::vector<std::pair<std::string, std::string>> before;
        for (const auto& unit : page().converterView()->tableDataArray())
            before.emplace_back(unit->symbol, rowValue(unit->symbol));
        pickInputRow(c.picked);
        EXPECT_EQ(rowValue(c.watched), c.watchedShows) << "the pick moved the quantity";
        for (const auto& [symbol, shown] : before) EXPECT_EQ(rowValue(symbol), shown) << symbol;
        killApp();
        launch();
        settle();
        ASSERT_TRUE(converterInFront());
        EXPECT_EQ(rowValue(c.watched), c.watchedShows) << "a start moved the quantity";
        for (const auto& [symbol, shown] : before) EXPECT_EQ(rowValue(symbol), shown) << symbol << " after a start";
        if (*c.typedNext == 0) continue;
        // The picked row takes the next number.
        typeKeys(c.typedNext);
        EXPECT_EQ(rowValue(c.picked), c.typedNext);
        EXPECT_NEAR(rowNumber(c.watched), c.watchedAfter, 1e-4) << rowValue(c.watched);
    }
}

// Mended: a typed "+" after 5 was said to change nothing ("“+” changes
// nothing here"), yet 3 = then gave 8: the rows show one number, and the
// "+" waiting for its operand showed nowhere. A key the converter takes is
// never said to change nothing: the "+" is said to wait for the number
// typed next, in English and German; a key that changes nothing still is
// said to (a second point in a number). By hand: 5 + 3 = 8 km = 8,000 m.
TEST_F(ConverterInputAppTest, AKeyTheConverterTakesIsNeverSaidToChangeNothing) {
    struct Variant {
        const char* language;
        const char* waits;
        const char* nothing;
    } variants[] = {
        {"English", "\u201C+\u201D waits for the number typed next", "changes nothing here"},
        {"German", "\u201E+\u201C wartet auf die n\u00E4chste Zahl", "\u00E4ndert hier nichts"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.language);
        startOverInAnEmptyHome();
        chooseLanguageBeforeLaunch(v.language);
        lengthUser();
        start();
        openCategory("Length");
        pickInputRow("km");
        tapFace("AC");
        typeKeys("5");
        EXPECT_EQ(typingLine(), "");
        typeKeys("+");
        EXPECT_EQ(typingLine(), v.waits);
        typeKeys("3=");
        EXPECT_EQ(typingLine(), "");
        EXPECT_EQ(rowValue("km"), "8");
        EXPECT_EQ(rowNumber("m"), 8000);
        typeKeys(".5.");
        EXPECT_NE(typingLine().find(v.nothing), std::string::npos) << "the second point";
        typeKeys("+");
        writeSnapshotFile(std::string("converter-waits-") + v.language + ".png");
    }
}

// The class of the fault above, from the user's side: a key said to change
// nothing may be left out. Random runs of the keys the converter's pad has
// (its faces' typed keys: digits, the decimal mark, + - * /, Return and
// Backspace); after every run each key that was said to change nothing is
// left out of the run, typed again from AC: the rows must show the same,
// after the run and after a Return that works out what waits. A fixed
// sample here; ZORVEX_CONVERTER_NOTHING_RUNS=N (and _SEED=S) types more.
TEST_F(ConverterInputAppTest, AKeySaidToChangeNothingCanBeLeftOut) {
    int runs = 24;
    unsigned seed = 20260127;
    if (const char* n = std::getenv("ZORVEX_CONVERTER_NOTHING_RUNS")) runs = std::atoi(n);
    if (const char* n = std::getenv("ZORVEX_CONVERTER_NOTHING_SEED")) seed = static_cast<unsigned>(std::atoi(n));
    lengthUser();
    start();
    openCategory("Length");
    pickInputRow("km");
    // '\b' stands for Backspace.
    const std::string keys = "0123456789.+-*/\n\b";
    const std::string digits = "123456789";
    std::mt19937 random(seed);
    auto rows = [&] {
        std::string all;
        for (const auto& unit : page().converterView()->tableDataArray()) all += unit->symbol + "=" + rowValue(unit->symbol) + ";";
        return all;
    };
    // Types `run` from AC, one key event a key; the positions of the keys
    // said to change nothing, and the rows after the run and after Return.
    auto typeRun = [&](const std::string& run, std::vector<std::size_t>* saidNothing) {
        tapFace("AC");
        for (std::size_t k = 0; k < run.size(); ++k) {
            if (run[k] == '\b') press(ui::Key::Backspace);
            else typeKeys(std::string(1, run[k]));
            const std::string said = typingLine();
            const bool nothing = said.find("changes nothing") != std::string::npos;
            const bool waits = said.find("waits for the number") != std::string::npos;
            if (nothing && saidNothing) saidNothing->push_back(k);
            if (!nothing && !waits && !said.empty()) ADD_FAILURE() << "refused: " << said;
        }
        std::string after = rows();
        typeKeys("\n");
        return after + " | " + rows();
    };
    auto shown = [](const std::string& run) {
        std::string out;
        for (char c : run) out += c == '\n' ? std::string("⏎") : c == '\b' ? std::string("⌫") : std::string(1, c);
        return out;
    };
    int leftOut = 0;
    for (int r = 0; r < runs; ++r) {
        std::string run;
        const int length = 4 + static_cast<int>(random() % 7);
        for (int k = 0; k < length; ++k)
            run += random() % 2 ? digits[random() % digits.size()] : keys[random() % keys.size()];
        std::vector<std::size_t> nothing;
        const std::string whole = typeRun(run, &nothing);
        for (std::size_t at : nothing) {
            std::string without = run;
            without.erase(at, 1);
            ++leftOut;
            EXPECT_EQ(typeRun(without, nullptr), whole)
                << "typed " << shown(run) << ": key " << at + 1 << " was said to change nothing";
        }
    }
    std::cout << runs << " runs, " << leftOut << " keys said to change nothing left out\n";
}

// Mended: a typed minus before the digits was not shown until Return:
// Temperature, AC, -40 showed 40 °C and 104.0 °F until Return made it −40.
// The rows show what is typed as it is typed, typed or tapped alike; after
// a number the minus subtracts. By hand: t/°F = 1.8 t/°C + 32: −4 °C is
// 24.8 °F, −40 °C is −40 °F; 5 − 3 = 2; 2 × 3 = 6, − 4 = 2.
TEST_F(ConverterInputAppTest, ATypedMinusShowsAsItIsTyped) {
    struct Step {
        const char* key;
        double celsius, fahrenheit;
    };
    struct Case {
        const char* how;
        std::vector<Step> steps;
    } cases[] = {
        {"typed", {{"-", 0, 32}, {"4", -4, 24.8}, {"0", -40, -40}, {"\n", -40, -40}}},
        {"tapped", {{"\u2212", 0, 32}, {"4", -4, 24.8}, {"0", -40, -40}, {"=", -40, -40}}},
        // Twice: the sign is taken back.
        {"typed", {{"-", 0, 32}, {"-", 0, 32}, {"5", 5, 41}}},
        {"typed", {{"5", 5, 41}, {"-", 5, 41}, {"3", 3, 37.4}, {"\n", 2, 35.6}}},
        {"typed", {{"2", 2, 35.6}, {"*", 2, 35.6}, {"3", 3, 37.4}, {"\n", 6, 42.8}, {"-", 6, 42.8}, {"4", 4, 39.2},
                   {"\n", 2, 35.6}}},
    };
    starredUser("Temperature", "'\u00B0C', '\u00B0F'", 2);
    start();
    openCategory("Temperature");
    pickInputRow("\u00B0C");
    for (const Case& c : cases) {
        tapFace("AC");
        std::string keys;
        for (const Step& step : c.steps) {
            keys += step.key;
            SCOPED_TRACE(std::string(c.how) + " " + keys);
            if (std::string(c.how) == "tapped") tapFace(step.key);
            else typeKeys(step.key);
            EXPECT_NEAR(signedRowNumber("\u00B0C"), step.celsius, 1e-9) << rowValue("\u00B0C");
            EXPECT_NEAR(signedRowNumber("\u00B0F"), step.fahrenheit, 1e-9) << rowValue("\u00B0F");
        }
    }
}

// Mended: the reciprocal categories converted 0 to 0: 0 L/100 km showed 0
// mpg (US) and 0 km/L, and 0 min/km 0 km/h, where no value exists (a car
// that burns nothing goes infinitely far; k / 0 is no number). Those rows
// say so in the engine's words, in English and German; a unit of the same
// group still shows 0 (0 min/km is 0 s/km), and 8 L/100 km is 12.5 km/L
// (100 / 8, by hand). The class test (UnitValuesAppTest) types 0 into
// every reciprocal category the unit data has.
TEST_F(ConverterInputAppTest, TheReciprocalOfZeroIsNoNumber) {
    struct Variant {
        const char* language;
        const char* noValue;
    } variants[] = {{"English", "Infinite result"}, {"German", "Unendliches Ergebnis"}};
    struct Case {
        const char* category;
        const char* starred;
        int count;
        const char* input;
        std::vector<const char*> noValueRows;
        const char* zeroRow;
    } cases[] = {
        {"Fuel Consumption", "'L/100 km', 'mpg (US)', 'km/L'", 3, "L/100 km", {"mpg (US)", "km/L"}, nullptr},
        {"Pace", "'min/km', 's/km', 'km/h'", 3, "min/km", {"km/h"}, "s/km"},
    };
    for (const Variant& v : variants)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(v.language) + " " + c.category);
            startOverInAnEmptyHome();
            chooseLanguageBeforeLaunch(v.language);
            starredUser(c.category, c.starred, c.count);
            start();
            openCategory(c.category);
            pickInputRow(c.input);
            typeKeys("8");
            if (std::string(c.category) == "Fuel Consumption") EXPECT_EQ(rowNumber("km/L"), 12.5);
            tapFace("AC");
            EXPECT_EQ(rowValue(c.input), "0");
            for (const char* row : c.noValueRows) EXPECT_EQ(rowValue(row), v.noValue) << row;
            if (c.zeroRow) EXPECT_EQ(rowValue(c.zeroRow), "0") << c.zeroRow;
            writeSnapshotFile(std::string("converter-no-value-") + v.language + "-" + c.category + ".png");
        }
}

// Mended: the phone's on-screen keyboard covered half the window while the
// desktop's keyboard typed into the converter's category search. A tap on
// Search before any key was typed brings it; the first key typed sends it
// away while the field takes the keys, and a later search, after keys were
// typed, opens without it.
TEST_F(ConverterInputAppTest, TheSearchKeyboardStaysAwayOnceADesktopKeyIsTyped) {
    start();
    ASSERT_FALSE(converterInFront());
    ASSERT_TRUE(tapLabelled("Search"));
    host->finishAnimations();
    EXPECT_TRUE(ui::Keyboard::isVisible(host->window())) << "a tap with no key typed asks for the keyboard";
    typeKeys("len");
    host->finishAnimations();
    EXPECT_FALSE(ui::Keyboard::isVisible(host->window())) << "the keyboard stays over the page typed from the desk";
    EXPECT_NE(shownText().find("\"Length\""), std::string::npos) << "the search did not take the keys";
    press(ui::Key::Escape);
    host->finishAnimations();
    ASSERT_TRUE(tapLabelled("Search"));
    host->finishAnimations();
    EXPECT_FALSE(ui::Keyboard::isVisible(host->window())) << "a search after typed keys brought it back";
}

// Fault: the clothing sizes took no typed key and said nothing: their wheels
// fill the page to the tab row, so no line over the tabs had room. A key
// typed there is refused with words that say the size wheels take no key,
// in English and German on both screen heights, where they cover no wheel,
// caption or button (in the place of the screen's title beside its button,
// where the wheels leave no band); a tap on them reaches nothing under them.
// The wheels stay as they were; Backspace takes the key back and the title
// shows again, and Escape takes it back before it goes to the categories.
TEST_F(ConverterInputAppTest, TheClothingSizesSayWhyTheyTakeNoTypedKey) {
    struct Variant {
        const char* language;
        ui::ScreenHeight height;
        const char* words;
    } variants[] = {
        {"English", ui::ScreenHeight::Phone480, "size wheels"},
        {"German", ui::ScreenHeight::Phone480, "Gr\u00F6\u00DFenr\u00E4der"},
        {"English", ui::ScreenHeight::Phone568, "size wheels"},
        {"German", ui::ScreenHeight::Phone568, "Gr\u00F6\u00DFenr\u00E4der"},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(std::string(v.language) + (v.height == ui::ScreenHeight::Phone480 ? " 480" : " 568"));
        startOverInAnEmptyHome();
        screen = v.height;
        chooseLanguageBeforeLaunch(v.language);
        start();
        std::string clothing;
        for (const foundation::Value& category : page().allArray())
            if (category.asDictionary()->getInt("type") == 2) {
                clothing = category.asDictionary()->getString("name");
                break;
            }
        ASSERT_FALSE(clothing.empty());
        openCategory(clothing);
        ASSERT_TRUE(page().clothingView() && !page().clothingView()->isHidden());
        settle();
        host->window().renderFrame();
        const std::string sizes = shownText();
        ASSERT_EQ(typingLine(), "");
        for (const char* key : {"5", "x", "+", "\n"}) {
            SCOPED_TRACE(key);
            typeKeys(key);
            host->window().renderFrame();
            const std::string said = typingLine();
            EXPECT_NE(said.find(v.words), std::string::npos) << said;
            for (const tour::Finding& covered : tour::NotesOverControls(host->window()))
                ADD_FAILURE() << "the words lie over " << covered.view << ": " << covered.detail;
            for (const tour::Finding& through : tour::TapsThroughNotes(host->window()))
                ADD_FAILURE() << through.detail;
            press(ui::Key::Backspace);  // the refused key taken back
            host->window().renderFrame();
            EXPECT_EQ(typingLine(), "");
            EXPECT_EQ(shownText(), sizes);
        }
        typeKeys("5");
        writeSnapshotFile(std::string("clothing-refuses-") + v.language +
                          (v.height == ui::ScreenHeight::Phone480 ? "-480" : "-568") + ".png");
        press(ui::Key::Escape);
        host->window().renderFrame();
        EXPECT_EQ(typingLine(), "");
        EXPECT_EQ(shownText(), sizes);
        press(ui::Key::Escape);
        EXPECT_TRUE(page().clothingView()->isHidden()) << "a second Escape goes back to the categories";
    }
}

}  // namespace
