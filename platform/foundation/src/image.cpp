#include "foundation/image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "image_codecs.h"

namespace foundation {

namespace {

std::mutex screenMutex;
ScreenMetrics currentScreen;

bool isTallScale2(const ScreenMetrics& s) { return s.scale == 2 && s.heightPoints * s.scale == 1136; }

}  // namespace

ScreenMetrics screenMetrics() {
    std::lock_guard lock(screenMutex);
    return currentScreen;
}

void setScreenMetrics(const ScreenMetrics& metrics) {
    std::lock_guard lock(screenMutex);
    currentScreen = metrics;
}

Image::Image(int width, int height, std::vector<std::uint32_t> pixels, double scale) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    width_ = width;
    height_ = height;
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
    pixels_ = std::move(pixels);
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes) {
    if (looksLikePng(bytes)) return decodePng(bytes);
    if (looksLikeJpeg(bytes)) return decodeJpeg(bytes);
    return std::nullopt;
}

std::optional<Image> Image::decodeFile(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    return decode(*bytes);
}

std::string insertBeforeExtension(const std::string& path, std::string_view suffix) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    if (!hasExtension) return path + std::string(suffix);
    return path.substr(0, dot) + std::string(suffix) + path.substr(dot);
}

std::optional<Image> Image::imageImmediateLoadWithContentsOfFile(const std::string& path) {
    return imageImmediateLoadWithContentsOfFile(path, screenMetrics());
}

std::optional<Image> Image::imageImmediateLoadWithContentsOfFile(const std::string& path,
                                                                 const ScreenMetrics& screen) {
    if (path.empty()) return std::nullopt;
    std::optional<Image> loaded;
    double fileScale = 1;
    if (isTallScale2(screen)) {
        loaded = decodeFile(insertBeforeExtension(path, "-568h@2x"));
        if (loaded) fileScale = 2;
    }
    if (!loaded) {
        const std::string retina = insertBeforeExtension(path, "@2x");
        if (screen.scale == 2 && fileExists(retina)) {
            loaded = decodeFile(retina);
            fileScale = 2;
        } else {
            loaded = decodeFile(path);
            fileScale = 1;
        }
    }
    if (!loaded) return std::nullopt;
    loaded->scale_ = screen.scale == 2 ? fileScale : 1;
    return loaded;
}

std::optional<Image> Image::imageInResourcePath(const std::string& folder, const std::string& name) {
    return imageImmediateLoadWithContentsOfFile(folder + "/" + name);
}

std::optional<Image> Image::resourceImageNamed(const std::string& name) {
    // Asked every time: a folder kept from the first call would outlive a
    // bundle set in its place later (tests start many times in one process).
    return imageImmediateLoadWithContentsOfFile(resourcePath() + "/" + name);
}

std::optional<Image> Image::croppedImage(const Rect& rect) const {
    if (rect.width == 0 && rect.height == 0) return std::nullopt;
    const Rect scaled{rect.x * scale_, rect.y * scale_, rect.width * scale_, rect.height * scale_};
    auto cut = CropImage(*this, scaled);
    if (cut) cut->scale_ = scale_;
    return cut;
}

std::optional<Image> CropImage(const Image& image, const Rect& rect) {
    if (image.empty()) return std::nullopt;
    // A rectangle with a negative size covers the same ground from its other corner.
    double x0 = std::min(rect.x, rect.x + rect.width), x1 = std::max(rect.x, rect.x + rect.width);
    double y0 = std::min(rect.y, rect.y + rect.height), y1 = std::max(rect.y, rect.y + rect.height);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return std::nullopt;
    // Whole pixels covering the rectangle, clipped to the image.
    const double left = std::max(0.0, std::floor(x0));
    const double top = std::max(0.0, std::floor(y0));
    const double right = std::min<double>(image.pixelWidth(), std::ceil(x1));
    const double bottom = std::min<double>(image.pixelHeight(), std::ceil(y1));
    if (right <= left || bottom <= top) return std::nullopt;
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    const int w = static_cast<int>(right) - l, h = static_cast<int>(bottom) - t;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int row = 0; row < h; ++row) {
        const auto* source = &image.pixels()[static_cast<std::size_t>(t + row) * image.pixelWidth() + l];
        std::copy(source, source + w, &pixels[static_cast<std::size_t>(row) * w]);
    }
    return Image(w, h, std::move(pixels), 1);
}

}  // namespace foundation
