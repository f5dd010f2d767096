// Every skin on every LED page, measured on the rendered screen: each text
// the display and its strip draw (expression, result, number, stack rows,
// the mode and memory marks) stands out from the display behind it by at
// least 4.5:1, the contrast the display's small text needs.
#include <gtest/gtest.h>

#include <string>

#include "app_test_support.h"
#include "keyboard/led/led_displays.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "screen_checks.h"
#include "shell/settings_store.h"

namespace {

// The contrast small text needs (WCAG 2, 1.4.3).
constexpr double kNeeded = 4.5;

struct LedPage {
    int module;
    const char* typed;  // desktop keys typed on the page
};

class LEDSkinContrastTest : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        useRecordingControllers = false;
        scale = 2;
        // The skin chosen before this start, as the settings page leaves it.
        chooseSkinBeforeLaunch(GetParam());
    }
    UILEDView* ledOf(int module) {
        switch (module) {
        case kModuleScientific: return pager().scientificController()->ledView();
        case kModuleBasic: return pager().basicController()->ledView();
        case kModuleBaseConversion: return pager().baseConversionController()->ledView();
        case kModuleStatistics: return pager().statisticsController()->ledView();
        default: return nullptr;
        }
    }
};

// Mended: the Wood skin's text colours were made for a dark display, on a
// light beige one: "127" and STD/DEG/NORM read at about 1.1:1.
TEST_P(LEDSkinContrastTest, EveryTextOnTheDisplayReadsAgainstItsOwnBackground) {
    writeAllModulesOn();
    launch();
    ASSERT_EQ(GetSkinName(SkinDictionary), GetParam());
    const LedPage pages[] = {
        {kModuleScientific, "2+3*4="}, {kModuleBasic, "123+4="}, {kModuleBaseConversion, "12+3="},
        {kModuleStatistics, "5*6="}};
    for (const LedPage& p : pages) {
        pager().displayModule(p.module);
        settle();
        host->typeText(p.typed);
        settle();
        UILEDView* led = ledOf(p.module);
        ASSERT_NE(led, nullptr) << p.module;
        const gfx::Image frame = host->snapshot();
        tour::CheckOptions options;
        options.minimumContrast = kNeeded;
        int texts = 0;
        for (const tour::Finding& f : tour::CheckScreen(*led, frame, options)) {
            if (f.kind != tour::FindingKind::Contrast) continue;
            ADD_FAILURE() << GetParam() << " skin, module " << p.module << ": " << f.view << " " << f.detail;
        }
        // The result (under the expression's lines) or the standard display's
        // number, measured on its own: it is what the page is for.
        ui::Rect shows;
        if (UILEDExpressionView* e = led->expressionView(); e && !e->isHidden() && !e->resultText().empty()) {
            const ui::Rect whole = e->convertRect(e->bounds(), nullptr);
            const ui::Rect lines = e->tableViewLines()->convertRect(e->tableViewLines()->bounds(), nullptr);
            shows = ui::Rect(whole.x(), lines.maxY(), whole.width(), whole.maxY() - lines.maxY());
        } else if (UILEDStandardView* s = led->standardView(); s && !s->isHidden()) {
            shows = s->convertRect(s->bounds(), nullptr);
        }
        if (shows.height() > 0) {
            ++texts;
            EXPECT_GE(tour::InkContrast(frame, shows), kNeeded) << GetParam() << " skin, module " << p.module;
        }
        if (p.module == kModuleScientific || p.module == kModuleBasic) {
            EXPECT_GT(texts, 0) << "nothing measured on module " << p.module;
        }
        writeSnapshotFile(std::string("led-") + GetParam() + "-" + std::to_string(p.module) + ".png");
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, LEDSkinContrastTest, ::testing::Values("Default", "Black", "Leather", "Wood"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
