// The module's resource folder and the pictures the screens share: the ten
// tile colours (ColorCategoryImages, "Color-Category_<i>.png"), the legend
// swatches and the buttons, all in <caches>/Resources/PeriodicTableRes/images.
#pragma once

#include <string>
#include <vector>

#include "ui/types.h"

// <caches>/Resources/PeriodicTableRes.
std::string PeriodicResourcePath();

// Copies the bundle's PeriodicTableRes into the caches folder when the cached
// copy is missing, damaged or older than the bundle's (its version.txt).
void SeedPeriodicResources();
// A picture of the module's images folder ("focus_elementcell.png"); the
// null image when it is missing.
ui::Image PeriodicImage(const std::string& name);

// The ten tile pictures, by colour index; made by LoadColorCategoryImages().
extern std::vector<ui::Image> ColorCategoryImages;
// Reads the ten pictures; an unreadable one becomes a flat tile of its
// palette colour, so every index always has a picture.
void LoadColorCategoryImages();
// The tile picture of a colour index (a flat tile before loading).
ui::Image ColorCategoryImage(int index);
// The same picture resampled once to a tile of `points` on the main screen,
// so that drawing it is a plain copy: shrinking the 40-point pictures onto
// a hundred grid tiles at every redraw took most of the grid's drawing time.
// Kept until the pictures are loaded again.
ui::Image ColorCategoryImage(int index, ui::Size points);
// A flat picture of a palette colour.
ui::Image FlatPaletteImage(int index);
