// The application at the window scales a desktop gives it between whole
// numbers (1.5 is the default on a 1366 x 768 screen): the pictures that
// tile one surface meet on whole device pixels, so no seam shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "app/main_view_controller.h"
#include "app_test_support.h"
#include "calculators/scientific_page.h"
#include "keyboard/led/led_view.h"
#include "modules/module_controllers.h"
#include "shell/module_catalogue.h"
#include "ui/image_view.h"

namespace {

class WindowScaleAppTest : public RealPagesAppTest, public ::testing::WithParamInterface<double> {};

int channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// The largest difference of any channel between two pixels.
int difference(uint32_t a, uint32_t b) {
    int most = 0;
    for (int shift : {0, 8, 16, 24}) most = std::max(most, std::abs(channel(a, shift) - channel(b, shift)));
    return most;
}

// Mended: at 1.25, 1.5 and 1.75 seam lines showed across the LED display,
// where the parts of its stretched background met on a fractional pixel.
// The background's middle is one colour across and an even gradient down:
// inside its rim each pixel matches its left neighbour, and lies between
// its upper and lower ones.
TEST_P(WindowScaleAppTest, TheLedDisplayShowsNoSeam) {
    scale = GetParam();
    writeOrder({{kModuleScientific, true}});
    launch();
    pager().displayModule(kModuleScientific);
    settle();
    UILEDView* led = pager().scientificController()->ledView();
    ASSERT_NE(led, nullptr);
    ui::ImageView* background = nullptr;
    for (const auto& sub : led->subviews())
        if (auto* picture = dynamic_cast<ui::ImageView*>(sub.get()); picture && picture->image()) {
            background = picture;
            break;
        }
    ASSERT_NE(background, nullptr);
    const gfx::Image shot = host->snapshot(*background);
    ASSERT_NEAR(shot.pixelWidth(), background->bounds().width() * scale, 1.0);
    const int rim = static_cast<int>(8 * scale);  // the frame and its rounded corners
    const int width = shot.pixelWidth(), height = shot.pixelHeight();
    ASSERT_GT(width, 4 * rim);
    ASSERT_GT(height, 4 * rim);
    int seams = 0;
    for (int y = rim; y < height - rim; ++y)
        for (int x = rim + 1; x < width - rim; ++x) {
            const uint32_t p = shot.pixel(x, y);
            const bool across = difference(p, shot.pixel(x - 1, y)) > 3;
            bool down = false;
            for (int shift : {0, 8, 16}) {
                const int up = channel(shot.pixel(x, y - 1), shift), low = channel(shot.pixel(x, y + 1), shift);
                const int c = channel(p, shift);
                down = down || c < std::min(up, low) - 3 || c > std::max(up, low) + 3;
            }
            if ((across || down) && ++seams <= 5) ADD_FAILURE() << "a seam at pixel " << x << ", " << y;
        }
    EXPECT_EQ(seams, 0);
}

INSTANTIATE_TEST_SUITE_P(Scales, WindowScaleAppTest, ::testing::Values(1.25, 1.5, 1.75));

}  // namespace
