// Pictures of the module's screens at 2x, 480 and 568 points high, for a
// person to look at ($ZORVEX_SNAPSHOT_DIR, else a temporary folder).
#include <gtest/gtest.h>

#include "foundation/notification_center.h"
#include "periodic/element_detail_page.h"
#include "periodic/element_info_card.h"
#include "periodic/element_list.h"
#include "periodic/element_web_page.h"
#include "periodic/table_grid.h"
#include "periodic/table_options.h"
#include "periodic_test_support.h"
#include "services/url_service.h"
#include "ui/action_sheet.h"
#include "ui/navigation_controller.h"
#include "ui/tab_bar_controller.h"
#include "ui/window.h"

// The height parameter picks both the screen size and the file suffix, so the two runs write
// separate pictures: "card" becomes "card-480" or "card-568".
class PeriodicSnapshots : public PeriodicScreenTest, public ::testing::WithParamInterface<ui::ScreenHeight> {
protected:
    std::string suffix() const { return GetParam() == ui::ScreenHeight::Phone568 ? "-568" : "-480"; }
    void shoot(const std::string& name) {
        settle();
        writeSnapshot(host->window(), name + suffix());
    }
};

// One continuous walk through the module: each step starts from the screen the previous one left,
// so a page has to be closed before the next is opened.
TEST_P(PeriodicSnapshots, EveryScreen) {
    // Height and scale are fixed when a host is built, so the one from SetUp is replaced here,
    // before showModule() attaches anything to the pager.
    RestartHost(host, pager, GetParam(), 2);
    installResources();
    auto opener = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useOpener(opener);
    auto& m = showModule();
    shoot("name-list");

    m.openPeriodicTable();
    shoot("grid-category");
    ZRPTTableView* grid = m.tableScreen()->tableView();
    host->tap(grid->tiles()[5].get());  // carbon
    shoot("card");
    host->tap({200, 140});
    chooseSettings("meltingPointC", kTemperatureKelvin);
    announceColorChange();
    shoot("grid-melting-kelvin");
    m.tableScreen()->onTouchBtnOption();
    shoot("options-modal");
    m.tableScreen()->optionPage()->onDone();
    settle();
    m.tableScreen()->onTouchBtnBack();
    settle();

    // The lookup result is dereferenced unchecked, so element 26 (iron) must exist in the loaded
    // table.
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowElementDetailInfo, m.list(0), *ElementForAtomicNumber(*m.elements(), 26));
    shoot("detail-portrait");
    host->rotate(ui::InterfaceOrientation::Landscape);
    shoot("detail-landscape");
    // Back to portrait first, so that the web page and everything after it are pictured upright.
    host->rotate(ui::InterfaceOrientation::Portrait);
    m.detailPage()->onShowMoreElementInfoOnWeb();
    shoot("web-page");
    m.detailPage()->webPage()->done();
    settle();
    m.detailPage()->onDone();
    settle();

    // Tab indexes count from zero, so 4 is the fifth tab.
    m.tabBarController()->setSelectedIndex(4);
    shoot("options-tab");
    m.tabBarController()->setSelectedIndex(3);
    shoot("category-list");
    foundation::Dictionary info;
    info.set("atomicNumber", 6);
    foundation::NotificationCenter::defaultCenter().post(kNotifyShowCopyableElementProperties, nullptr, info);
    shoot("copy-sheet");
    // visibleSheet() may be null, and the check lets the test finish without a sheet to press.
    if (ui::ActionSheet::visibleSheet()) ui::ActionSheet::visibleSheet()->pressButtonAtIndex(0);
    settle();
}

// The lambda gives readable test names, such as Heights/PeriodicSnapshots.EveryScreen/Tall;
// googletest needs them unique.
INSTANTIATE_TEST_SUITE_P(Heights, PeriodicSnapshots, ::testing::Values(ui::ScreenHeight::Phone480, ui::ScreenHeight::Phone568),
                         [](const auto& info) { return info.param == ui::ScreenHeight::Phone568 ? std::string("Tall") : std::string("Regular"); });
