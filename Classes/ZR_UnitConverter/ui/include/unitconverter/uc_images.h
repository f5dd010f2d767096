// The converter's pictures: those of the bundle (images/unitConverter/...)
// and those of the current skin's folder, which follow a skin change.
#pragma once

#include <string>

#include "ui/types.h"

// A bundle picture, e.g. "images/unitConverter/tick.png"; null when missing.
ui::Image UCBundleImage(const std::string& relative);
// A picture of the current skin, e.g. "images/unitConverter/btn_small.png".
ui::Image UCSkinImage(const std::string& relative);
// The bundle's search box picture redrawn `width` points wide: its first
// 20 points at the left, its last 20 at the right, the middle stretched.
ui::Image UCSearchBoxImage(double width);
