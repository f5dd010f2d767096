// The converter page and view driven as a user drives them: tabs, lists,
// search and favourites, keys typed on the pad, memory, copy and paste.
#include <gtest/gtest.h>

#include <cairo.h>
#include <cstring>

#include "converter_test_support.h"
#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "keyboard/key_codes.h"
#include "shell/app_notifications.h"
#include "shell/settings_store.h"
#include "ui/pasteboard.h"
#include "unitconverter/uc_images.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"

using namespace KeyCode;

namespace {

class ConverterScreen : public ConverterScreenTest {
protected:
    // Length with metre, kilometre and centimetre listed, metre the input.
    void openLength() {
        // Opens the page afresh, so settings that a test changes must be set before this call. The
        // three rows come in this order, which the expected values of the tests follow.
        showModule();
        open("Length");
        favourites({"m", "km", "cm"});
    }
    std::string name(std::size_t row) const {
        return module->tableDataArray().at(row).asDictionary()->getString("name");
    }
};

TEST_F(ConverterScreen, AFirstRunShowsEveryCategoryWithTheCurrenciesFirst) {
    auto& m = showModule();
    // Nothing has been stored yet, so the page starts on the full list with a currency category as
    // the current one.
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeAll);
    ASSERT_GT(m.tableDataArray().size(), 50u);
    EXPECT_EQ(name(0).rfind("Currency Converter", 0), 0u);
    EXPECT_EQ(m.currentCategory().getString("name").rfind("Currency Converter", 0), 0u);
    // The online categories have no address: they are listed nowhere.
    for (const foundation::Value& v : m.tableDataArray())
        EXPECT_EQ(v.asDictionary()->getString("name").find("Online"), std::string::npos);
}

namespace {

// Compares the drawn pixels, so two image objects with the same picture count as equal. An image
// without a surface equals nothing, not even another such image.
bool samePixels(const ui::Image& a, const ui::Image& b) {
    cairo_surface_t* x = a.cairoSurface();
    cairo_surface_t* y = b.cairoSurface();
    if (!x || !y) return false;
    // Cairo may still hold drawing back, so both surfaces are flushed before their memory is read
    // directly.
    cairo_surface_flush(x);
    cairo_surface_flush(y);
    const int h = cairo_image_surface_get_height(x), stride = cairo_image_surface_get_stride(x);
    if (h != cairo_image_surface_get_height(y) || stride != cairo_image_surface_get_stride(y)) return false;
    // The row length includes any padding, so height times stride covers the whole buffer.
    return std::memcmp(cairo_image_surface_get_data(x), cairo_image_surface_get_data(y), static_cast<size_t>(h * stride)) == 0;
}

}  // namespace

// On the first display the current category's row is ticked, the others not.
TEST_F(ConverterScreen, TheFirstDisplayTicksTheCurrentCategory) {
    auto& m = showModule();
    ASSERT_NE(m.tableView(), nullptr);
    const ui::Image tick = UCBundleImage("images/unitConverter/tick.png");
    const ui::Image untick = UCBundleImage("images/unitConverter/untick.png");
    // If both pictures were the same, the loop below would pass whatever the rows showed.
    ASSERT_FALSE(samePixels(tick, untick));
    int ticked = 0;
    for (ui::TableViewCell* cell : m.tableView()->visibleCells()) {
        const bool current = cell->textLabel()->text() == m.currentCategory().getString("name");
        EXPECT_TRUE(samePixels(cell->imageView()->image(), current ? tick : untick)) << cell->textLabel()->text();
        ticked += current;
    }
    // The loop alone would also pass if the current category were not among the visible rows;
    // exactly one tick rules that out.
    EXPECT_EQ(ticked, 1);
}

// Values beyond a double (the engine holds 1E400) show the engine's overflow
// error in the other rows, never 0.
TEST_F(ConverterScreen, ValuesBeyondADoubleShowTheOverflowError) {
    SettingsDictionary->set(kSetting_OutputMode, 1);
    openLength();
    // Key 45 raises ten to the number typed, so 400 becomes 1E400, beyond the largest double of
    // about 1.8e308. The input row shows the engine's own text and the others must go through a
    // double.
    pressAll({4, 0, 0, 45});
    const auto shown = values();
    EXPECT_NE(shown[0], "0");
    EXPECT_EQ(shown[0], "1E400");
    EXPECT_EQ(shown[1], "Overflow error");
    EXPECT_EQ(shown[2], "Overflow error");
    press(KeyClear);
    // 1E300 still fits a double, but 1E300 times 1E300 is 1E600: here it is the result of a
    // calculation that is too large and not the typed number.
    pressAll({3, 0, 0, 45, KeyMultiply, 3, 0, 0, 45, KeyEquals});
    EXPECT_EQ(values()[1], "Overflow error");
    writeSnapshot("converter_overflow");
}

// 1 mm in km and in miles with four decimals: never "0.0" (1e-6 km exactly,
// 1e-3 / 1609.344 mi).
TEST_F(ConverterScreen, SmallResultsShowInExponentFormNeverAsZero) {
    // With four decimals a fixed form would round both results to zero, which is what calls for
    // the exponent form.
    SettingsDictionary->set(kSetting_DecimalDigitsInFix, 4);
    SettingsDictionary->set(kSetting_OutputMode, 1);
    showModule();
    open("Length");
    favourites({"mm", "km", "mi"});
    press(1);
    EXPECT_EQ(values(), (std::vector<std::string>{"1", "1.000000000000e-06", "6.213711922373e-07"}));
    writeSnapshot("converter_small_results");
}

TEST_F(ConverterScreen, TheTabAndTheCategoryComeBackAfterARestart) {
    showModule();
    open("Temperature");
    module->onFavorites();
    settle();
    // Closing the page and showing it again builds its state from what was stored, so the tab and
    // the category below cannot come from the old page.
    closeModule();
    auto& m = showModule();
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeFavorites);
    EXPECT_EQ(m.currentCategory().getString("name"), "Temperature");
    // The tab is stored as a word, so a change of the mode numbers would not disturb it.
    EXPECT_EQ(foundation::UserDefaults::standard().string(kLastCategoryTabKey), "favorites");
}

TEST_F(ConverterScreen, SearchFiltersTheAllListInPlaceAndFavouritesEnterSearchMode) {
    auto& m = showModule();
    ASSERT_TRUE(host->tap(m.searchField()));
    // Part of the word is enough, and the All list is filtered without leaving its mode. From the
    // favourites, further down, the same field switches to the search mode instead.
    host->typeText("Tempera");
    settle();
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeAll);
    ASSERT_FALSE(m.tableDataArray().empty());
    for (const foundation::Value& v : m.tableDataArray())
        EXPECT_NE(v.asDictionary()->getString("name").find("Temperature"), std::string::npos);
    // Choosing a found row ends the search, which replaces the list.
    m.chooseRow(0);
    settle();
    EXPECT_NE(m.currentCategory().getString("name").find("Temperature"), std::string::npos);
    // Choosing a row opens its category in the converter, so the mode changes as well.
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeConvert);

    m.onFavorites();
    settle();
    ASSERT_TRUE(host->tap(m.searchField()->superview()));
    m.searchField()->becomeFirstResponder();
    settle();
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeSearch);
    // Leaving the empty field goes back to the tab the search was started from.
    m.searchField()->resignFirstResponder();
    settle();
    EXPECT_EQ(m.mode(), ZRUnitConverterController::kModeFavorites);
}

TEST_F(ConverterScreen, FavouriteCategoriesToggleReorderAndDelete) {
    auto& m = showModule();
    // The page's own database, so the checks below read what was stored and not what the table
    // shows.
    UnitConverterDB& db = *m.database();
    for (int row : {3, 4, 5}) {
        auto* cell = m.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(row, 0));
        ASSERT_NE(cell, nullptr);
        // The star's view is passed as the sender, and the page works out the row from it.
        m.addRemoveFavorite(cell->accessoryView());
    }
    EXPECT_EQ(db.getFavoriteCategories().size(), 3u);
    // A second touch on row 4 takes it out again, which leaves two of the three.
    m.addRemoveFavorite(m.tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(4, 0))->accessoryView());
    EXPECT_EQ(db.getFavoriteCategories().size(), 2u);

    m.onFavorites();
    settle();
    ASSERT_EQ(m.tableDataArray().size(), 2u);
    // Read before the move, because the move changes which row has which name.
    const std::string second = name(1);
    m.moveRowAtIndexPath(*m.tableView(), ui::IndexPath::forRow(1, 0), ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(db.getFavoriteCategories().at(0).asDictionary()->getString("name"), second);
    EXPECT_TRUE(m.canEditRowAtIndexPath(*m.tableView(), ui::IndexPath::forRow(0, 0)));
    m.commitEditingStyle(*m.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(0, 0));
    EXPECT_EQ(db.getFavoriteCategories().size(), 1u);

    m.onAll();
    settle();
    // Rows can be moved and deleted in the favourites, but the full list is fixed.
    EXPECT_FALSE(m.canEditRowAtIndexPath(*m.tableView(), ui::IndexPath::forRow(0, 0)));
}

TEST_F(ConverterScreen, TheDefaultCurrencyShowsItsTitleAndTheBundledDate) {
    showModule();
    open("Currency Converter - Default");
    EXPECT_EQ(module->titleLabel()->text(), "Currency");
    // With no downloaded rate file the date is the one of the bundled rates; the network tests see
    // it replaced by the date of a downloaded file.
    EXPECT_EQ(module->subtitleLabel()->text(), "(28 February 2025)");
    // No rate server is configured: no update button.
    EXPECT_TRUE(module->currencyUpdateButton()->isHidden());
}

TEST_F(ConverterScreen, AClothingCategoryShowsTheWheelsAndJoinsTheRecents) {
    showModule();
    open("Men's Shoes");
    ASSERT_NE(module->clothingView(), nullptr);
    EXPECT_FALSE(module->clothingView()->isHidden());
    // The converter view may not have been made at all when a clothing category is opened first;
    // that counts as not shown.
    EXPECT_TRUE(!module->converterView() || module->converterView()->isHidden());
    bool recent = false;
    for (const foundation::Value& v : module->database()->getRecentCategories())
        recent = recent || v.asDictionary()->getString("name") == "Men's Shoes";
    EXPECT_TRUE(recent);
}

TEST_F(ConverterScreen, AddUnitsWorksFromTheCurrentDatabaseWhileACheckRuns) {
    openLength();
    // Set by hand to stand for a running check. The flag is global, so it is put back at the end
    // and later tests do not start with it.
    unitDatabaseCheckRunning = true;
    module->onAddConverter();
    ASSERT_NE(converter().addFavoritesView(), nullptr);
    EXPECT_TRUE(converter().isAdd());
    EXPECT_EQ(converter().addFavoritesView()->rows().size(), converter().units().size());
    unitDatabaseCheckRunning = false;
}

// ---------------------------------------------------------------- keys

struct KeyScenario {
    const char* what;
    std::vector<int> keys;
    std::vector<std::string> shown;  // m, km, cm
};

TEST_F(ConverterScreen, KeysTypeIntoTheInputRowAndEveryRowConverts) {
    // The texts below depend on both settings: four decimals, and a comma between thousands with a
    // point before the decimals.
    SettingsDictionary->set(kSetting_DecimalDigitsInFix, 4);
    SettingsDictionary->set(kSetting_OutputMode, 1);
    // The expected texts follow from the metres. 123,456,789.123 m is 123,456.789123 km and is cut
    // to four decimals, 123,456.7891. A small result keeps four significant digits instead:
    // 0.1234567890123 m is 0.000123456... km and reads 0.0001235. 2e12 m is 2e14 cm, which is long
    // enough for the exponent form.
    const KeyScenario scenarios[] = {
        {"digits", {1, 2, 3}, {"123", "0.1230", "12,300.0"}},
        {"zero", {0}, {"0", "0", "0"}},
        {"1.5 km and 2 km", {1, KeyPoint, 5, KeyDivide, 1, KeyEquals}, {"1.5", "0.0015", "150.0"}},
        // DEL takes the last digit typed, as Backspace does (45 m = 0.045 km = 4,500 cm).
        {"delete takes the last digit", {4, 5, 6, KeyDelete}, {"45", "0.045", "4,500.0"}},
        // A whole number of up to twenty digits stays written out in the
        // input row; the other rows go on as before.
        {"1e12 and more", {2, KeyMultiply, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, KeyEquals},
         {"2,000,000,000,000", "2,000,000,000.0", "2.000000000000e+14"}},
        // Twelve characters and more: the input row keeps what was typed
        // (it was rewritten with four decimals, and 0.1234567890123 showed
        // 0.1235).
        {"twelve characters", {1, 2, 3, 4, 5, 6, 7, 8, 9, KeyPoint, 1, 2, 3},
         {"123,456,789.123", "123,456.7891", "12,345,678,912"}},
        {"thirteen decimals", {0, KeyPoint, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3},
         {"0.1234567890123", "0.0001235", "12.3457"}},
        // 5 mod 0 (a key no pad carries): the error text stays, the others
        // convert 0.
        {"an error text stays", {5, 44, 0, KeyEquals}, {"Division error", "0", "0"}},
        {"a short error text stays", {2, 0, 0, KeyNegative, 39}, {"Invalid parameter(s)", "0", "0"}},
    };
    openLength();
    for (const KeyScenario& s : scenarios) {
        // The view is opened once for all scenarios, so each must clear what the one before it
        // left, an error text included.
        press(KeyClear);
        pressAll(s.keys);
        EXPECT_EQ(values(), s.shown) << s.what;
    }
}

TEST_F(ConverterScreen, AComplexResultShowsInvalidParametersAndZeroesTheLastResult) {
    openLength();
    // The square root of -4.
    pressAll({4, KeyNegative});
    converter().inputCommand(48);
    EXPECT_EQ(value("m"), "Invalid parameter(s)");
    EXPECT_EQ(value("km"), "0");
    const ComplexQ* last = converter().GetLastResult();
    // Starts at 1, so a conversion that wrote nothing would not pass for a zero.
    double re = 1;
    ZorvexCore::QToDouble(&last->r, &re);
    EXPECT_EQ(re, 0);
}

TEST_F(ConverterScreen, MemoryKeysKeepTheirValueInTheDefaults) {
    openLength();
    pressAll({7});
    // The memory adds up across clears of the input: 7, then 7 + 2 = 9. Once the memory is cleared
    // a recall gives 0, and taking away 3 leaves -3.
    converter().inputCommand(KeyMemoryPlus);
    EXPECT_EQ(converter().memory().getString("DictM_Numbers"), "7");
    // The defaults must hold the same value as the view right after the key, not just when the
    // page closes.
    EXPECT_EQ(foundation::UserDefaults::standard().object(kUnitConverterMemoryKey).asDictionary()->getString("DictM_Numbers"), "7");
    pressAll({KeyClear, 2});
    converter().inputCommand(KeyMemoryPlus);
    EXPECT_EQ(converter().memory().getString("DictM_Numbers"), "9");
    converter().inputCommand(KeyMemoryClear);
    converter().inputCommand(KeyMemoryRecall);
    EXPECT_EQ(value("m"), "0");
    pressAll({KeyClear, 3});
    converter().inputCommand(KeyMemoryMinus);
    EXPECT_EQ(converter().memory().getString("DictM_Numbers"), "-3");
}

TEST_F(ConverterScreen, AChangeOfOutputModeRewritesTheSeparators) {
    SettingsDictionary->set(kSetting_OutputMode, 1);
    // This global names the mode the text is typed in. It outlives the test, so it is set to 1
    // again at the end.
    RecordedOutputMode = 1;
    openLength();
    pressAll({1, 2, 3, 4, KeyPoint, 5});
    EXPECT_EQ(value("m"), "1,234.5");
    SettingsDictionary->set(kSetting_OutputMode, 0);
    // Writing the setting does not change the rows by itself; the view rewrites them when this
    // notification arrives.
    foundation::NotificationCenter::defaultCenter().post(kNotifyUpdateLEDSettingChanged);
    EXPECT_EQ(value("m"), "1.234,5");
    // 1234.5 m is 1.2345 km, so here the comma is the decimal sign and not a thousands separator.
    EXPECT_EQ(value("km"), "1,2345");
    RecordedOutputMode = 1;
}

// ---------------------------------------------------------------- favourites

TEST_F(ConverterScreen, ACategoryWithoutFavouritesOpensThePicker) {
    showModule();
    open("Length");
    // Opening the category brings the picker up by itself, since there is no row to convert yet.
    ASSERT_NE(converter().addFavoritesView(), nullptr);
    converter().inputCommand(KeyUnitSelectAll);
    // Both keys act on the whole category, so the favourites go from all its units to none.
    EXPECT_EQ(converter().favoriteUnits().size(), converter().units().size());
    converter().inputCommand(KeyUnitUnselectAll);
    EXPECT_TRUE(converter().favoriteUnits().empty());
}

TEST_F(ConverterScreen, EditingTheListKeepsAnInputRowAndItsOrder) {
    openLength();
    UnitConverterView& v = converter();
    v.inputCommand(KeyUnitEdit);
    EXPECT_EQ(v.mode(), UnitConverterView::kModeEdit);
    // Moving the last row to the top turns m, km, cm into cm, m, km. The order is then read from
    // the database, because it has to last beyond this page.
    v.moveRowAtIndexPath(*v.tableView(), ui::IndexPath::forRow(2, 0), ui::IndexPath::forRow(0, 0));
    const foundation::Array stored = module->database()->getFavoritesUnitInCategory(v.categoryInfo().getInt("id"));
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored.at(0).asDictionary()->getString("symbol"), "cm");
    EXPECT_EQ(stored.at(1).asDictionary()->getString("symbol"), "m");
    EXPECT_EQ(stored.at(2).asDictionary()->getString("symbol"), "km");
    // Deleting the input row makes the first row the input.
    ASSERT_EQ(v.selectedUnit()->symbol, "m");
    // Row 1 is the metre since the move above, and it is still the input. Its removal must not
    // leave the list without an input row.
    v.commitEditingStyle(*v.tableView(), ui::TableViewCellEditingStyle::Delete, ui::IndexPath::forRow(1, 0));
    EXPECT_EQ(v.selectedUnit()->symbol, "cm");
}

TEST_F(ConverterScreen, CopyAndPasteGoThroughThePasteboard) {
    openLength();
    pressAll({2, 5});
    // Copies the km row, which is not the input, so a converted value can be copied too.
    converter().copyRow(1);
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "0.025");  // 25 m, exact
    ui::Pasteboard::general().setString("3");
    // Pasting into the km row makes it the input, and the other rows follow: 3 km is 3,000 m.
    converter().pasteRow(1);
    EXPECT_EQ(converter().selectedUnit()->symbol, "km");
    EXPECT_EQ(value("m"), "3,000.0");
    // Rows outside the list do nothing.
    converter().pasteRow(7);
    converter().copyRow(-1);
    // The pasteboard still holds the 3 set above, so the copy of row -1 did not overwrite it with
    // anything.
    EXPECT_EQ(ui::Pasteboard::general().string().value_or(""), "3");
}

TEST_F(ConverterScreen, ThePickerSearchesSymbolsWithoutCaseAndTogglesThroughItsDelegate) {
    showModule();
    open("Length");
    UnitConverterAddFavoritesView* picker = converter().addFavoritesView();
    ASSERT_NE(picker, nullptr);
    picker->searchBar()->setText("KM");
    // Called by hand to apply the text that was just set in code.
    picker->textFieldDidChange();
    ASSERT_FALSE(picker->rows().empty());
    bool kilometre = false;
    // Other units may match the letters as well, so the kilometre is looked for anywhere among the
    // rows. The capitals in "KM" must not keep "km" out.
    for (const auto& unit : picker->rows()) kilometre = kilometre || unit->symbol == "km";
    EXPECT_TRUE(kilometre);
    const std::size_t before = converter().favoriteUnits().size();
    // The picker passes the touch on and the converter keeps the list, so the effect is read from
    // the converter: one more after the first touch, the old count after the second.
    picker->touchRow(0);
    EXPECT_EQ(converter().favoriteUnits().size(), before + 1);
    picker->touchRow(0);
    EXPECT_EQ(converter().favoriteUnits().size(), before);
    picker->touchRow(500);  // a row outside the list sends nothing
    EXPECT_EQ(converter().favoriteUnits().size(), before);
    picker->searchBar()->setText("");
    picker->textFieldDidChange();
    // An empty search brings all units of the category back.
    EXPECT_EQ(picker->rows().size(), converter().units().size());
}

}  // namespace
