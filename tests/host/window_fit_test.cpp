// The window's scale at start and the phone's place in a resized window.
// Expected values worked by hand: the largest quarter step with
// scale * phone height + 48 px of frame <= the usable height.
#include "host/window_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "source_tree.h"

namespace {

struct StartCase {
    int usableHeight;  // what the desktop leaves (a 40 px panel on each screen below)
    double phoneHeight;
    double remembered;
    double scale;
};

TEST(WindowFit, TheWindowFitsTheScreenItStartsOn) {
    const StartCase cases[] = {
        {728, 480, 0, 1.25},   // 1366 x 768: (728 - 48) / 480 = 1.42
        {1040, 480, 0, 2.0},   // 1920 x 1080: 992 / 480 = 2.07
        {2120, 480, 0, 4.25},  // 3840 x 2160: 2072 / 480 = 4.32
        {1040, 568, 0, 1.5},   // the 4-inch phone: 992 / 568 = 1.75
        {728, 568, 0, 1.0},    // 680 / 568 = 1.20
        {300, 480, 0, 0.5},    // never below a half
        {1040, 480, 1.5, 1.5},  // the user's last choice
        {728, 480, 3.0, 1.25},  // ...unless it no longer fits
        {1040, 480, 1.3, 1.25},  // on the quarter grid
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.usableHeight) + " px for " + std::to_string(c.phoneHeight));
        const double scale = host::initialWindowScale(c.usableHeight, c.phoneHeight, c.remembered);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        if (c.usableHeight >= 480) {
            EXPECT_LE(scale * c.phoneHeight + host::kWindowFrameAllowance, c.usableHeight);
        }
    }
}

TEST(WindowFit, ZoomKeysStepByAQuarterWithinTheLimits) {
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.25, 1), 1.5);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.25, -1), 1.0);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(0.5, -1), 0.5);
    // Mended: Ctrl+minus went on to 0.75 and 0.5, where the text cannot be
    // read; a window started smaller on a small display keeps its scale.
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.0, -1), 1.0);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(0.75, -1), 0.75);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(0.75, 1), 1.0);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(6, 1), 6);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.3, 0), 1.25);
}

// Mended: Ctrl+plus made the window taller than a 768-pixel screen, its
// lowest keys off the bottom.
TEST(WindowFit, ZoomingInStopsAtTheScaleTheScreenShowsWhole) {
    // 1366 x 768 with no panel: (768 - 48) / 480 = 1.5 is the largest that shows whole.
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.25, 1, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.5, 1, 1.5), 1.5);
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(1.5, -1, 1.5), 1.25);
    // A window already larger (moved from a bigger screen) is not shrunk by zooming in.
    EXPECT_DOUBLE_EQ(host::steppedWindowScale(2.0, 1, 1.5), 2.0);
}

TEST(WindowFit, AResizedWindowKeepsThePhonesShapeCentred) {
    struct Case {
        int width, height;
        double phoneWidth, phoneHeight;
        host::PhonePlacement placement;
    };
    const Case cases[] = {
        {640, 960, 320, 480, {2.0, 0, 0, 640, 960}},             // exactly twice
        {1000, 1000, 320, 480, {1000.0 / 480, 166, 0, 667, 1000}},  // maximised: bands left and right
        {640, 1200, 320, 480, {2.0, 0, 120, 640, 960}},          // bands above and below
        {640, 960, 480, 320, {640.0 / 480, 0, 266, 640, 427}},   // the landscape table in the same window
    };
    for (const Case& c : cases) {
        const host::PhonePlacement p = host::placePhone(c.width, c.height, c.phoneWidth, c.phoneHeight);
        EXPECT_DOUBLE_EQ(p.scale, c.placement.scale);
        EXPECT_EQ(p.x, c.placement.x);
        EXPECT_EQ(p.y, c.placement.y);
        EXPECT_EQ(p.width, c.placement.width);
        EXPECT_EQ(p.height, c.placement.height);
    }
}

}  // namespace

namespace {

struct AskedCase {
    double asked;
    int usableWidth, usableHeight;  // 0: the display is not known
    double phoneHeight;
    double scale;
};

// Mended: --screen 568 --zoom 2 on a 768-pixel screen opened a window 1136
// pixels high, its title bar 164 pixels above the screen.
TEST(WindowFit, AScaleAskedOnTheCommandLineIsCappedToWhatFits) {
    const AskedCase cases[] = {
        {2, 1366, 728, 568, 1.0},   // 680 / 568 = 1.20
        {2, 1366, 728, 480, 1.25},  // 680 / 480 = 1.42
        {2, 1920, 1040, 568, 1.5},  // 992 / 568 = 1.75
        {2, 1920, 1040, 480, 2.0},  // 992 / 480 = 2.07: as asked
        {1, 1366, 728, 568, 1.0},
        {1.3, 1920, 1040, 480, 1.25},  // on the quarter grid
        {2, 0, 0, 568, 2.0},           // no display known: as asked
    };
    for (const AskedCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.asked) + " on " + std::to_string(c.usableWidth) + "x" +
                     std::to_string(c.usableHeight) + " for " + std::to_string(c.phoneHeight));
        const double scale = host::askedWindowScale(c.asked, c.usableWidth, c.usableHeight, 320, c.phoneHeight);
        EXPECT_DOUBLE_EQ(scale, c.scale);
        if (c.usableHeight > 0) {
            EXPECT_LE(scale * c.phoneHeight + host::kWindowFrameAllowance, c.usableHeight);
        }
    }
}

// Mended: a border drag left the window 80 pixels wide. Mended later: it
// went down to half the phone's size, where the text cannot be read; now
// one pixel per point, or the scale the window started at on a display too
// small for that, but never below half.
TEST(WindowFit, TheSmallestWindowShowsThePhoneReadable) {
    struct Case {
        double phoneHeight, startScale;
        int width, height;
    };
    const Case cases[] = {
        {480, 1.5, 320, 480}, {568, 2, 320, 568},     // a display that shows one point a pixel
        {480, 0.75, 240, 360}, {568, 0.5, 160, 284},  // a display too small for it
        {480, 0.25, 160, 240},                        // never below half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.phoneHeight) + " at " + std::to_string(c.startScale));
        const host::WindowSize smallest = host::smallestWindowSize(320, c.phoneHeight, c.startScale);
        EXPECT_EQ(smallest.width, c.width);
        EXPECT_EQ(smallest.height, c.height);
        EXPECT_GE(host::placePhone(smallest.width, smallest.height, 320, c.phoneHeight).scale,
                  std::min(c.startScale, host::kSmallestReadableWindowScale) - 1e-9);
    }
}

// Mended: the window's class was the program's name, "zorvex", where the
// desktop entry says StartupWMClass=Zorvex.
TEST(WindowFit, TheWindowClassIsTheOneTheDesktopEntryNames) {
    std::ifstream entry(testing_support::SourcePath("desktop/org.zorvex.Zorvex.desktop"));
    ASSERT_TRUE(entry);
    std::string named;
    for (std::string line; std::getline(entry, line);)
        if (line.starts_with("StartupWMClass=")) named = line.substr(std::string("StartupWMClass=").size());
    EXPECT_EQ(named, host::kWindowClass);
}

}  // namespace
