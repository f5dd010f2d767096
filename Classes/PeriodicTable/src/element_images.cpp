/*
 * Supplies the colour pictures behind the element tiles and the module's other pictures.
 * PeriodicImage reads from the cache folder that SeedPeriodicResources prepares, so seeding comes
 * before loading. LoadColorCategoryImages then fills a list indexed by colour, with a flat palette
 * colour where a picture is missing. Tiles ask for a picture at their own size, which is drawn
 * once and kept until the next load.
 */
#include "periodic/element_images.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <tuple>

#include "foundation/folders.h"
#include "foundation/image.h"
#include "periodic/element_data.h"
#include "periodic/element_palette.h"
#include "shell/bundle_seed.h"
#include "graphics/bitmap.h"
#include "graphics/context.h"
#include "ui/image_loading.h"
#include "ui/screen.h"

std::vector<ui::Image> ColorCategoryImages;

namespace {

// Resampled tile pictures by colour index and pixel size.
using SizedTileKey = std::tuple<int, int, int>;
std::map<SizedTileKey, ui::Image>& sizedTiles() {
    static std::map<SizedTileKey, ui::Image> tiles;
    return tiles;
}

}  // namespace

std::string PeriodicResourcePath() {
    return (std::filesystem::path(foundation::applicationCachesPath()) / kPeriodicResourceFolder).string();
}

void SeedPeriodicResources() {
    SeedBundleFolder({.bundleFolder = foundation::resourcePath() + "/PeriodicTableRes",
                      .cacheFolder = PeriodicResourcePath(),
                      .versionFile = "version.txt",
                      .fileReads = {}});
}

ui::Image PeriodicImage(const std::string& name) {
    return ui::imageFrom(foundation::Image::imageWithPath(PeriodicResourcePath() + "/images/" + name));
}

// An index outside the palette takes the colour for values that are not available, so the array is
// not read out of range.
ui::Image FlatPaletteImage(int index) {
    if (index < 0 || index >= kColorCount) index = kNotAvailableColorIndex;
    const ElementPaletteColor c = kElementPalette[static_cast<std::size_t>(index)];
    // 4 x 4 pixels of one opaque colour; views stretch it over their bounds.
    std::array<std::uint32_t, 16> pixels;
    // Each pixel is 0xAARRGGBB with full alpha; a row of four takes the 16 bytes passed below as
    // the stride.
    pixels.fill(0xFF000000u | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue);
    return gfx::Image::fromARGB32(4, 4, 16, reinterpret_cast<const std::uint8_t*>(pixels.data()));
}

// The sized copies are dropped too, or tiles would go on showing pictures made from the previous
// list.
void LoadColorCategoryImages() {
    ColorCategoryImages.clear();
    sizedTiles().clear();
    for (int i = 0; i < kColorCount; ++i) {
        ui::Image image = PeriodicImage("Color-Category_" + std::to_string(i) + ".png");
        // A missing picture still takes its place in the list, because the position is the colour
        // index.
        ColorCategoryImages.push_back(image.isNull() ? FlatPaletteImage(i) : image);
    }
}

ui::Image ColorCategoryImage(int index) {
    if (index >= 0 && index < static_cast<int>(ColorCategoryImages.size()))
        return ColorCategoryImages[static_cast<std::size_t>(index)];
    return FlatPaletteImage(index);
}

ui::Image ColorCategoryImage(int index, ui::Size points) {
    ui::Image source = ColorCategoryImage(index);
    const double scale = ui::Screen::main().scale();
    // Rounded up so that a part of a pixel is covered: 43.3 points at scale 2 are 86.6 pixels and
    // give 87.
    const int width = static_cast<int>(std::ceil(points.width * scale));
    const int height = static_cast<int>(std::ceil(points.height * scale));
    // A tile without an area cannot be drawn into, so it gets the picture unscaled and nothing is
    // stored.
    if (width <= 0 || height <= 0 || source.isNull()) return source;
    const SizedTileKey key{index, width, height};
    auto found = sizedTiles().find(key);
    if (found != sizedTiles().end()) return found->second;
    gfx::Bitmap pixels(points, scale);
    {
        // The inner block ends the context before the picture is taken from the bitmap.
        gfx::Context ctx(pixels);
        ctx.drawImage(source, ui::Rect(0, 0, points.width, points.height));
    }
    ui::Image tile = pixels.image();
    sizedTiles().emplace(key, tile);
    return tile;
}
