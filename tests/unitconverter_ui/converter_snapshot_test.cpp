// Pictures of the converter's screens at 2x, 480 and 568 points high, for a
// person to look at ($ZORVEX_SNAPSHOT_DIR, else a temporary folder).
#include <gtest/gtest.h>

#include "converter_test_support.h"
#include "keyboard/key_codes.h"
#include "unitconverter/unit_converter_db.h"
#include "unitconverter/unit_database_update.h"

using namespace KeyCode;

namespace {

class ConverterSnapshots : public ConverterScreenTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    // The suffix keeps the two runs from overwriting each other's pictures: "picker" becomes
    // unitconverter-picker-480.png in one and unitconverter-picker-568.png in the other.
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "-568" : "-480"; }
    void shoot(const std::string& name) { writeSnapshot(name + suffix()); }
};

TEST_P(ConverterSnapshots, EveryScreen) {
    // SetUp has already built a window, so it is replaced by one of the height under test before
    // the module is shown.
    restartHost(GetParam());
    auto& m = showModule();
    shoot("category-list");

    open("Length");
    shoot("picker");
    // The test calls the change handler itself after setting the text, instead of typing through a
    // keyboard.
    converter().addFavoritesView()->searchBar()->setText("me");
    converter().addFavoritesView()->textFieldDidChange();
    shoot("picker-search");
    favourites({"m", "km", "cm", "mi", "ft", "in"});
    pressAll({1, 2, KeyPoint, 5});
    shoot("length-typed");

    open("Temperature");
    favourites({"°C", "K", "°F", "°R"});
    pressAll({3, 7});
    shoot("temperature");

    // Ids are looked up by name, so the test doesn't depend on the numbering in the generated
    // database.
    m.database()->addFavoriteCategory(category("Length").getInt("id"));
    m.database()->addFavoriteCategory(category("Mass").getInt("id"));
    m.database()->addFavoriteCategory(category("Speed").getInt("id"));
    m.onFavorites();
    m.onEdit();
    shoot("favourites-editing");
    // The second call leaves editing again, before open() switches the module back to the full
    // list.
    m.onEdit();

    open("Currency Converter - Default");
    favourites({"EUR", "USD", "GBP", "JPY"});
    pressAll({1, 0, 0});
    shoot("currency-default");

    open("Men's Shoes");
    shoot("shoe-sizes");

    unitDatabaseUpdateAvailable = true;
    m.notifyNeedUpdateChannelListFromServer();
    // The picture has to be taken between the two notices, while the wait is still on screen.
    shoot("update-wait");
    m.notifyFinishUpdateChannelListFromServer();
    unitDatabaseUpdateAvailable = false;
}

INSTANTIATE_TEST_SUITE_P(Heights, ConverterSnapshots, ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                         [](const auto& info) { return info.param == ui::ScreenHeight::Phone568 ? std::string("Tall") : std::string("Regular"); });

}  // namespace
