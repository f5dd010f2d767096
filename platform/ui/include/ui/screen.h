// The phone screen the program lays itself out for: 320 x 480 or 320 x 568
// points (480 x 320 or 568 x 320 when turned), two pixels per point, the
// phone idiom. There is no system status bar: the shell draws its own strip,
// so the application frame is the whole screen.
#pragma once

#include "ui/types.h"

namespace ui {

enum class UserInterfaceIdiom { Phone, Pad };
enum class ScreenHeight { Phone480, Phone568 };
enum class InterfaceOrientation { Portrait, Landscape };

class Screen {
public:
    static Screen& main();

    Rect bounds() const;
    Rect applicationFrame() const { return bounds(); }
    double scale() const { return scale_; }
    UserInterfaceIdiom idiom() const { return UserInterfaceIdiom::Phone; }
    ScreenHeight height() const { return height_; }
    InterfaceOrientation orientation() const { return orientation_; }

    // Chosen by the host (command line) or by a test before the window is built.
    void configure(ScreenHeight height, InterfaceOrientation orientation = InterfaceOrientation::Portrait);

private:
    ScreenHeight height_ = ScreenHeight::Phone480;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    double scale_ = 2;
};

// True exactly for the 4-inch phone screen: phone idiom, scale 2 and a long
// side of 1136 pixels (568 points), in either orientation.
bool IsTallPhoneScreen();

}  // namespace ui
