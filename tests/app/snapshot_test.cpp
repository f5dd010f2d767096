// Pictures of the main screens at both screen heights, written to
// $ZORVEX_SNAPSHOT_DIR (or a folder under the system's temporary folder) for
// a person to look at, with a few checks that they show what they should.
#include <gtest/gtest.h>

#include "app/menu_view_controller.h"
#include "app/about_controller.h"
#include "app/module_order_controller.h"
#include "app/settings_controller.h"
#include "app_test_support.h"
#include "graphics/image.h"
#include "ui/window.h"

namespace {

struct ScreenCase {
    ui::ScreenHeight height;
    const char* suffix;
    double points;
};

class SnapshotTest : public AppTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        screen = GetParam().height;
        scale = 2;
        useRecordingControllers = false;
    }
    std::string name(const std::string& screenName) const {
        return screenName + "-" + GetParam().suffix + ".png";
    }
    // The colour of a point of the window's last frame.
    gfx::Color colorAt(double x, double y) {
        const gfx::Image frame = host->snapshot();
        const uint32_t argb = frame.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2));
        return gfx::Color::rgb255((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    }
    ZRMenuViewController& openMenu() {
        pager().pressMenu();
        host->finishAnimations();
        host->advance(0.1);
        return *pager().menuViewController();
    }
};

bool near(const gfx::Color& a, const gfx::Color& b) {
    return std::abs(a.r - b.r) < 0.04 && std::abs(a.g - b.g) < 0.04 && std::abs(a.b - b.b) < 0.04;
}

TEST_P(SnapshotTest, MainScreen) {
    launch();
    writeSnapshotFile(name("main"));
    EXPECT_EQ(host->window().bounds().height(), GetParam().points);
    EXPECT_TRUE(near(colorAt(160, 2), gfx::Color::black()));  // the status strip
}

TEST_P(SnapshotTest, Menu) {
    launch();
    ZRMenuViewController& menu = openMenu();
    writeSnapshotFile(name("menu"));
    EXPECT_TRUE(menu.isViewLoaded());
    EXPECT_EQ(menu.view()->window(), &host->window());
    // The page's ground shows between the tiles of the bottom rows.
    EXPECT_FALSE(near(colorAt(10, GetParam().points - 40), gfx::Color::black()));
}

TEST_P(SnapshotTest, SettingsPage) {
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(kMenuSettings);
    host->finishAnimations();
    host->advance(0.5);
    writeSnapshotFile(name("settings"));
    ASSERT_NE(menu.settingsController(), nullptr);
    EXPECT_EQ(menu.settingsController()->view()->window(), &host->window());
}

TEST_P(SnapshotTest, OrderPage) {
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(kMenuSettings);
    host->finishAnimations();
    ZRSettingsController* settings = menu.settingsController();
    ASSERT_NE(settings, nullptr);
    settings->didSelectRowAtIndexPath(*settings->tableView(), ui::IndexPath::forRow(0, 0));
    host->finishAnimations();
    host->advance(0.5);
    writeSnapshotFile(name("order"));
    ASSERT_NE(settings->moduleOrderPage(), nullptr);
    EXPECT_EQ(settings->moduleOrderPage()->view()->window(), &host->window());
}

TEST_P(SnapshotTest, InformationScreens) {
    launch();
    ZRMenuViewController& menu = openMenu();
    menu.didSelItemMenuAtIndex(kMenuAbout);
    host->advance(0.5);
    writeSnapshotFile(name("about"));
    ASSERT_NE(menu.aboutController(), nullptr);
    menu.aboutController()->close();
    host->advance(0.5);

    openMenu().didSelItemMenuAtIndex(kMenuFunctionReference);
    host->advance(0.5);
    writeSnapshotFile(name("reference"));
    menu.functionReferenceController()->close();
    host->advance(0.5);

    openMenu().didSelItemMenuAtIndex(kMenuQuickHelp);
    host->advance(1.5);
    writeSnapshotFile(name("quickhelp"));
    host->tap(ui::Point(160, 40));  // outside the text: the overlay goes
    host->advance(1.5);

    openMenu().didSelItemMenuAtIndex(kMenuRate);
    host->advance(0.5);
    writeSnapshotFile(name("rate"));
    ASSERT_NE(pager().rateView(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, SnapshotTest,
                         ::testing::Values(ScreenCase{ui::ScreenHeight::Phone480, "480", 480},
                                           ScreenCase{ui::ScreenHeight::Phone568, "568", 568}),
                         [](const auto& info) { return std::string(info.param.suffix); });

}  // namespace
