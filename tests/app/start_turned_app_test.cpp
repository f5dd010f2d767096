// A start asked to show the phone sideways (the command line's --landscape,
// a script's host) over a page that does not turn: the page starts upright,
// whole, with its strip, as turning it later is refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/status_bar.h"
#include "app_test_support.h"
#include "graphics/image.h"
#include "ui/screen.h"

namespace {

class StartTurnedAppTest : public RealPagesAppTest {};

// Mended: the upright layout was drawn into a sideways window, cut below
// the pad's fourth row with the rest black, and the strip lost its "?".
TEST_F(StartTurnedAppTest, APageThatDoesNotTurnStartsUpright) {
    struct Case {
        const char* language;
        ui::ScreenHeight height;
        double tall;       // the upright window's height, points
        const char* help;  // the "?" button's name
    };
    const Case cases[] = {{"English", ui::ScreenHeight::Phone480, 480, "Quick Help"},
                          {"German", ui::ScreenHeight::Phone480, 480, "Kurzhilfe"},
                          {"English", ui::ScreenHeight::Phone568, 568, "Quick Help"},
                          {"German", ui::ScreenHeight::Phone568, 568, "Kurzhilfe"}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(static_cast<int>(c.tall)));
        if (!first) startOverInAnEmptyHome();
        first = false;
        screen = c.height;
        orientation = ui::InterfaceOrientation::Landscape;
        chooseLanguageBeforeLaunch(c.language);
        launch();
        EXPECT_EQ(ui::Screen::main().orientation(), ui::InterfaceOrientation::Portrait);
        const ui::Rect window = host->window().bounds();
        EXPECT_EQ(window.width(), 320);
        EXPECT_EQ(window.height(), c.tall);
        // The strip across the whole width, its "?" at the right end.
        ui::View* help = viewLabelled(c.help);
        ASSERT_NE(help, nullptr) << dumpText();
        const ui::Rect helpFrame = help->convertRect(help->bounds(), nullptr);
        EXPECT_LE(helpFrame.maxX(), window.width());
        EXPECT_GE(helpFrame.x(), window.width() - 60);
        EXPECT_EQ(pager().statusBar()->frame().width(), window.width());
        // The page drawn down to the window's foot: its last rows of
        // pixels are the pad's, not the black of an empty window.
        const gfx::Image frame = host->snapshot();
        int lit = 0;
        const int footRow = frame.pixelHeight() - 4;
        for (int x = 0; x < frame.pixelWidth(); ++x)
            if ((frame.pixel(x, footRow) & 0xFFFFFFu) != 0) ++lit;
        EXPECT_GT(lit, frame.pixelWidth() / 2);
        EXPECT_EQ(frame.pixelWidth(), static_cast<int>(320 * host->window().contentsScale()));
    }
}

}  // namespace
