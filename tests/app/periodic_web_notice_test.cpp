// The periodic table's web page (an element's "More") hands web addresses to
// the desktop's browser and shows a notice in their place. The page behind
// the web view is black, so the notice must bring its own ground: its grey
// text meant for a light page read at about 1.7:1 there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app_test_support.h"
#include "modules/module_controllers.h"
#include "periodic/element_data.h"
#include "periodic/element_detail_page.h"
#include "periodic/element_list.h"
#include "periodic/element_web_page.h"
#include "periodic/periodic_table_controller.h"
#include "screen_checks.h"
#include "services/url_service.h"
#include "services/web_view.h"
#include "shell/server_config.h"
#include "shell/module_catalogue.h"
#include "ui/drawn_text_log.h"
#include "ui/label.h"
#include "ui/segmented_control.h"
#include "ui/table_view.h"

namespace {

ui::Label* findNoticeLabel(ui::View& root, const std::string& text) {
    for (const auto& sub : root.subviews()) {
        if (auto* label = dynamic_cast<ui::Label*>(sub.get()); label && label->text() == text && !label->isHidden())
            return label;
        if (ui::Label* found = findNoticeLabel(*sub, text)) return found;
    }
    return nullptr;
}

class PeriodicWebNoticeTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        writeOrder({{kModulePeriodicTable, true}});
    }
    // The web page of the list's sixth element, opened by its detail page's
    // "More", as a finger opens it.
    ZRPTElementInfoWebViewController* openWebPage() {
        pager().displayModule(kModulePeriodicTable);
        settle();
        ZRPeriodicTableMainViewController& periodic = *pager().periodicTableController();
        EXPECT_TRUE(periodic.list(0) && periodic.list(0)->tableView());
        if (!periodic.list(0) || !periodic.list(0)->tableView()) return nullptr;
        tapTableRow(*periodic.list(0)->tableView(), 5);
        host->finishAnimations();
        ZRPTElementDetailInfoViewController* detail = periodic.detailPage();
        EXPECT_NE(detail, nullptr);
        if (!detail) return nullptr;
        ui::Label* more = findNoticeLabel(*detail->navigationController()->view(), "More");
        EXPECT_NE(more, nullptr);
        if (!more || !host->tap(more->superview())) return nullptr;
        host->finishAnimations();
        settle();
        return detail->webPage();
    }
};

// The lines of text in a stretch of the screen: runs of pixel rows that are
// not one flat colour across it.
std::vector<ui::Rect> textLines(const gfx::Image& frame, const ui::Rect& area) {
    std::vector<ui::Rect> lines;
    int start = -1;
    for (int y = static_cast<int>(area.minY()); y <= static_cast<int>(area.maxY()); ++y) {
        bool flat = true;
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()) && flat; ++x)
            flat = frame.pixel(x, y) == frame.pixel(static_cast<int>(area.minX()), y);
        if (!flat && start < 0) start = y;
        if (flat && start >= 0) {
            lines.push_back(ui::Rect(area.minX(), start, area.width(), y - start));
            start = -1;
        }
    }
    return lines;
}

// Small text needs 4.5:1 (WCAG 2, 1.4.3): the notice's heading and its
// address line, each measured on its own against what is behind it.
TEST_F(PeriodicWebNoticeTest, TheBrowsersNoticeReadsOnTheBlackPage) {
    constexpr double kSmallTextContrast = 4.5;
    auto browser = std::make_shared<services::RecordingUrlOpener>();
    services::ScopedUrlOpener useBrowser(browser);
    launch();
    pager().displayModule(kModulePeriodicTable);
    settle();
    ZRPeriodicTableMainViewController& periodic = *pager().periodicTableController();
    ASSERT_TRUE(periodic.list(0) && periodic.list(0)->tableView());
    tapTableRow(*periodic.list(0)->tableView(), 5);
    host->finishAnimations();
    ZRPTElementDetailInfoViewController* detail = periodic.detailPage();
    ASSERT_NE(detail, nullptr);
    ui::Label* more = findNoticeLabel(*detail->navigationController()->view(), "More");
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(host->tap(more->superview()));
    host->finishAnimations();
    settle();
    ASSERT_NE(detail->webPage(), nullptr);
    // Nothing goes to the browser before the user picks a source.
    EXPECT_TRUE(browser->urls().empty());
    ui::View* segments = detail->webPage()->segmentedControl();
    ASSERT_NE(segments, nullptr);
    const ui::Rect bar = segments->convertRect(segments->bounds(), nullptr);
    host->tap(ui::Point{bar.x() + bar.width() / 6, bar.y() + bar.height() / 2});  // its first segment
    host->finishAnimations();
    settle();
    ASSERT_EQ(browser->urls().size(), 1u);
    EXPECT_EQ(browser->urls()[0].rfind("https://", 0), 0u) << browser->urls()[0];

    services::WebView& web = *detail->webPage()->webView();
    const ui::Rect page = web.convertRect(web.bounds(), nullptr);
    const gfx::Image frame = host->snapshot();
    // The notice's top part, clear of the page's edges.
    const std::vector<ui::Rect> lines =
        textLines(frame, ui::Rect(page.x() + 40, page.y() + 20, page.width() - 80, 140));
    ASSERT_EQ(lines.size(), 2u);
    for (const ui::Rect& line : lines)
        EXPECT_GE(tour::InkContrast(frame, line), kSmallTextContrast) << "line at " << line.y();
    writeSnapshotFile("periodic-web-notice.png");
}

// Mended: the page opened on "Pick a source below…" while two of its three
// sources were greyed for every element, their addresses empty as the
// program ships. The notice says what this copy offers: the sources to
// pick, and which are greyed for want of an address; with both addresses
// set, nothing is greyed and it says no more than to pick one.
TEST_F(PeriodicWebNoticeTest, TheNoticeSaysWhichSourcesThisCopyHasNoAddressFor) {
    struct Case {
        std::string infoTemplate, videoTemplate;
        std::string notice;
    };
    const std::string pick = "Pick a source below to open it in the web browser.";
    const Case cases[] = {
        {"", "", pick + " \u201CElement Info\u201D and \u201CVideos\u201D are greyed: this copy has no web address for them."},
        {"https://elements.example/{name}", "",
         pick + " \u201CVideos\u201D is greyed: this copy has no web address for it."},
        {"https://elements.example/{name}", "https://videos.example/{number}.htm", pick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        startOverInAnEmptyHome();
        writeOrder({{kModulePeriodicTable, true}});
        ServerConfig servers;
        servers.elementInfoURLTemplate = c.infoTemplate;
        servers.elementVideoURLTemplate = c.videoTemplate;
        ServerConfig::setCurrent(servers);
        launch();
        ZRPTElementInfoWebViewController* web = openWebPage();
        ASSERT_NE(web, nullptr);
        ASSERT_NE(web->webView(), nullptr);
        // The words the page drew, in order, one blank between.
        ui::DrawnTextLog drawn;
        host->window().renderFrame();
        std::string shown;
        for (const gfx::DrawnText& text : drawn.textsOf(*web->webView()))
            for (const std::string& line : text.lines) {
                std::istringstream words(line);
                for (std::string word; words >> word;) shown += (shown.empty() ? "" : " ") + word;
            }
        EXPECT_EQ(shown, c.notice);
    }
}

}  // namespace
