// The quick help, the function reference and the about page, and the help
// pages of the bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/about_controller.h"
#include "app/menu_view_controller.h"
#include "app/quick_help_view.h"
#include "app_test_support.h"
#include "services/web_view.h"
#include "shell/settings_store.h"

namespace {

// Nothing is launched in the fixture itself: a test that needs the running app calls launch()
// first, while the one that only reads bundle files goes without it.
class HelpTest : public AppTest {};

TEST_F(HelpTest, EachModuleWithQuickHelpHasItsPageAndTheScientificOneFollowsTheInputMode) {
    launch();
    struct Case {
        int module;
        int mode;
        const char* file;  // "" for none
    };
    // Modules 0 and 9 are tried in several modes. For 0 the modes 0 to 2 each have a page of their
    // own, for 9 they share basic.html, and a mode outside those (3 and 7 here) has none. An empty
    // name marks a row where no page is expected.
    const Case cases[] = {
        {0, 0, "scalc_string.html"}, {0, 1, "scalc_standard.html"}, {0, 2, "scalc_rpn.html"}, {0, 3, ""},
        {9, 0, "basic.html"},         {9, 1, "basic.html"},          {9, 2, "basic.html"},     {9, 7, ""},
        {1, 5, "base_conversion.html"}, {3, 0, "statistic.html"},    {4, 0, "finance.html"},
        {5, 0, "graphing.html"},      {6, 0, "unit_converter.html"}, {7, 0, "date_time.html"},
        {11, 0, "formula.html"},      {2, 0, ""},                    {8, 0, ""},               {12, 0, ""},
        {13, 0, ""},
    };
    for (const Case& c : cases) {
        const std::string file = ZR_QuickHelp::helpFileFor(c.module, c.mode);
        // Tests the first character, so "" ends the row here, before the check that a file exists.
        if (*c.file == 0) {
            EXPECT_EQ(file, "") << c.module << "/" << c.mode;
            continue;
        }
        EXPECT_EQ(file, ResourcePath + "/Help/" + c.file) << c.module << "/" << c.mode;
        EXPECT_TRUE(foundation::fileExists(file)) << file;
    }
    // The overlay reads the mode in force when it opens.
    SettingsDictionary->set(kSetting_InputMode, 2);
    // The constructor is given only the bounds and the module, so the 2 read back below can come
    // only from the setting stored just before.
    ZR_QuickHelp rpn(host->window().bounds(), 0);
    EXPECT_EQ(rpn.inputMode(), 2);
    EXPECT_EQ(rpn.helpFile(), ResourcePath + "/Help/scalc_rpn.html");
}

// Every page of the quick help in its overlay on the 320-point screen: no
// line wider than the text area, so nothing is cut off at the right. The
// snapshots go down each page a screenful at a time.
TEST_F(HelpTest, EveryQuickHelpPageFitsTheOverlayAtThreeHundredTwentyPoints) {
    launch();
    struct Page {
        int module;
        int mode;
    };
    // One row for each distinct page of the table above; module 9 appears once because its modes
    // share a page.
    const Page pages[] = {{0, 0}, {0, 1}, {0, 2}, {9, 0}, {1, 5}, {3, 0},
                          {4, 0}, {5, 0}, {6, 0}, {7, 0}, {11, 0}};
    for (const Page& page : pages) {
        // Has to come before the overlay is built, or module 0 would show the page of the previous
        // row's mode.
        SettingsDictionary->set(kSetting_InputMode, page.mode);
        auto help = std::make_shared<ZR_QuickHelp>(host->window().bounds(), page.module);
        const std::string name = std::filesystem::path(help->helpFile()).stem().string();
        SCOPED_TRACE(name);
        host->window().addSubview(help);
        host->advance(0.5);
        host->window().renderFrame();
        services::WebView& web = *help->webView();
        // Without this a page that never loaded, with no size at all, would pass the width check
        // below.
        EXPECT_GT(web.contentSize().height, 0);
        EXPECT_LE(web.contentSize().width, web.bounds().width() + 0.5);
        const double step = web.bounds().height();
        // With a view 400 points high and a page of 900, the offsets are 0, 400 and 800. The limit
        // of 12 pictures also ends the loop if the view has no height, when the first condition
        // would hold forever.
        for (int screen = 0; screen * step < web.contentSize().height && screen < 12; ++screen) {
            web.setContentOffset({0, screen * step});
            writeSnapshotFile("quickhelp-" + name + "-" + std::to_string(screen) + ".png");
        }
        // Taken off the window so that overlays don't pile up over the following pages.
        help->removeFromSuperview();
    }
}

TEST_F(HelpTest, EveryPictureAndStyleTheHelpPagesNameIsInTheBundle) {
    const std::filesystem::path bundle = foundation::resourcePath();
    std::vector<std::filesystem::path> pages{bundle / "Help.html"};
    // The English pages and the German ones beside them.
    for (const auto& folder : {bundle / "Help", bundle / "Help" / "de"})
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".html") pages.push_back(entry.path());
    // Keeps the loop below from passing on a nearly empty list of pages.
    ASSERT_GE(pages.size(), 24u);
    // The closing quote must follow the captured name directly, so a value with a "#" or ":"
    // anywhere in it, such as "#top" or "page.html#top", doesn't match and isn't looked up; a
    // plain "style.css" is.
    const std::regex reference(R"re((?:src|href)="([^"#:]+)")re");
    for (const auto& page : pages) {
        // An unreadable page becomes an empty string and fails the next check. The text needs a
        // variable of its own because the regex iterators point into it.
        const std::string html = foundation::readFileText(page).value_or("");
        ASSERT_FALSE(html.empty()) << page;
        for (std::sregex_iterator it(html.begin(), html.end(), reference), end; it != end; ++it)
            EXPECT_TRUE(std::filesystem::exists(page.parent_path() / (*it)[1].str()))
                << page.filename() << " names " << (*it)[1].str();
    }
}

TEST_F(HelpTest, TheFunctionReferenceShowsTheBundlesReference) {
    launch();
    pager().pressMenu();
    host->finishAnimations();
    ZRMenuViewController& menu = *pager().menuViewController();
    // Opens the reference by the menu's own selection handler, so the menu's wiring is tested
    // along with the page.
    menu.didSelItemMenuAtIndex(kMenuFunctionReference);
    host->advance(0.5);
    ZRFunctionReferenceController* reference = menu.functionReferenceController();
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(reference->title(), "Function Reference");
    ASSERT_NE(reference->webView(), nullptr);
    EXPECT_EQ(reference->webView()->title(), "Function Reference");
    EXPECT_NE(reference->webView()->url().find("Help.html"), std::string::npos);
    // Mended: the finance table was wider than the screen and cut its
    // descriptions off; every line now fits the width.
    EXPECT_LE(reference->webView()->contentSize().width, reference->webView()->bounds().width() + 0.5);
    host->window().renderFrame();
    reference->close();
    host->finishAnimations();
    // Holds only once the closing animation has run to its end, hence the call before it.
    EXPECT_EQ(reference->navController()->view()->superview(), nullptr);
}

TEST_F(HelpTest, TheAboutPageShowsTheBundleVersionInTheCurrentLanguage) {
    launch();
    // Built directly rather than through the menu, so the test itself must pass the language
    // change on to it below.
    auto about = std::make_shared<ZRAboutController>();
    about->view();
    EXPECT_EQ(about->versionLabel()->text(), "Version 1.0");
    EXPECT_EQ(about->title(), "About");
    SettingsDictionary->set(kSetting_Language, "German");
    // Storing the setting comes first, then the app's update, then the page's, whose title is read
    // again afterwards.
    delegate->updateLanguage();
    about->updateLanguage();
    EXPECT_EQ(about->title(), "Info");
    about->releaseNavController();
}

}  // namespace
