// States the user acts on are drawn, not only kept: a finance box whose value
// the next digit replaces looks unlike one being typed, in English and in
// German, on both screen heights.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app_test_support.h"
#include "finance/finance_controller.h"
#include "finance/tvm_view.h"
#include "finance/ui_text_box.h"
#include "graphics/image.h"

namespace {

class StatesTheScreenShowsAppTest : public RealPagesAppTest {
protected:
    // How many pixels of the box's picture differ between two frames.
    static int differingPixels(const gfx::Image& a, const gfx::Image& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return -1;
        int n = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if ((a.pixel(x, y) & 0xFFFFFFu) != (b.pixel(x, y) & 0xFFFFFFu)) ++n;
        return n;
    }
    void typeKeys(const std::string& text) {
        for (char c : text) host->typeText(std::string(1, c));
        host->advance(0.1);
    }
};

// Mended: a box just focused (the next digit replaces its value) and a box
// being typed (the next digit is appended) were drawn alike, the lit box
// and blue digits in both. The same value "7" is drawn differently in the
// two states, and the rule behind them holds: over the highlight "7" stays
// "7", typed on it becomes "77".
TEST_F(StatesTheScreenShowsAppTest, AFinanceBoxShowsWhenTheNextDigitReplacesItsValue) {
    struct Case {
        const char* language;
        ui::ScreenHeight height;
    };
    const Case cases[] = {{"English", ui::ScreenHeight::Phone480}, {"German", ui::ScreenHeight::Phone568}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        if (!first) startOverInAnEmptyHome();
        first = false;
        screen = c.height;
        chooseLanguageBeforeLaunch(c.language);
        writeOrder({{kModuleFinance, true}});
        launch();
        showModule(kModuleFinance);
        ASSERT_TRUE(tapLabelled("TVM")) << dumpText();
        host->advance(0.5);
        TVMView& tvm = *pager().financeController()->tvmView();
        UITextBox& box = *tvm.box(TVMView::kPV);
        ASSERT_TRUE(host->tap(&box));
        typeKeys("7");
        ASSERT_EQ(box.getText(), "7");
        // Away with Tab and back with Shift+Tab: the value is highlighted.
        host->pressKey(ui::Key::Tab);
        host->pressKey(ui::Key::Tab, ui::kModShift);
        host->advance(0.1);
        ASSERT_TRUE(box.isFocused());
        const gfx::Image highlighted = host->snapshot(box);
        typeKeys("7");
        EXPECT_EQ(box.getText(), "7");  // typed over the highlighted value
        const gfx::Image typing = host->snapshot(box);
        EXPECT_GT(differingPixels(highlighted, typing), 50);
        typeKeys("7");
        EXPECT_EQ(box.getText(), "77");  // appended while typing
        // Another box focused: this one is drawn as any box at rest.
        host->pressKey(ui::Key::Tab);
        host->advance(0.1);
        EXPECT_FALSE(box.selectionPlate() && !box.selectionPlate()->isHidden());
    }
}

}  // namespace
