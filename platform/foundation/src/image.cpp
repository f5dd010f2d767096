/*
 * Loads PNG and JPEG pictures as premultiplied pixel words, choosing the file that suits the
 * screen, and cuts rectangles out of them. The path loaders go through loadForScreen, which hands
 * each candidate file and its scale to a callback until one is taken. Whole pictures then pass
 * through decodeFile, which asks the shared store of decoded pictures before decoding; partsOfFile
 * reads its file directly. Decoders and CropImage work in pixels and give scale 1, so the callers
 * here set the real scale afterwards. The screen metrics are shared state behind a mutex.
 */
#include "foundation/image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "foundation/file_system.h"
#include "foundation/folders.h"
#include "foundation/decoded_pictures.h"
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
    // A size that does not match the buffer leaves pixels_ unset, so pixels() gives an empty
    // vector. The product is taken in size_t because two large int sides could overflow.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return;
    width_ = width;
    height_ = height;
    // croppedImage multiplies by the scale, so NaN, infinity, zero and negative values become 1.
    scale_ = std::isfinite(scale) && scale > 0 ? scale : 1;
    pixels_ = std::make_shared<const std::vector<std::uint32_t>>(std::move(pixels));
}

const std::vector<std::uint32_t>& Image::pixels() const {
    // Static, so the returned reference stays valid when there is no buffer.
    static const std::vector<std::uint32_t> none;
    return pixels_ ? *pixels_ : none;
}

std::optional<Image> Image::decode(std::span<const std::uint8_t> bytes) {
    // The leading bytes decide the decoder; the file's extension plays no part.
    if (looksLikePng(bytes)) return decodePng(bytes);
    if (looksLikeJpeg(bytes)) return decodeJpeg(bytes);
    return std::nullopt;
}

bool Image::looksWhole(std::span<const std::uint8_t> bytes) { return foundation::looksWhole(bytes); }

std::optional<Image> Image::decodeFile(const std::filesystem::path& path) {
    auto bytes = readFileBytes(path);
    if (!bytes) return std::nullopt;
    // The lookup goes by the file's bytes, not its path, so the file is read on every call.
    if (auto kept = DecodedPictures::shared().find(*bytes)) return kept;
    auto image = decode(*bytes);
    // A failed decode is not kept and will be tried again next time.
    if (image) DecodedPictures::shared().keep(*bytes, *image);
    return image;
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

namespace {

// Offers `load` the files chosen for the screen, in order, until it takes one:
// on a scale-2 screen 568 points tall "name-568h@2x.ext"; on a scale-2 screen
// "name@2x.ext" when it exists (and then only that); otherwise the path as
// given. `load(file, scale)` gets the scale the picture has; false = not taken.
template <class Load>
bool loadForScreen(const std::string& path, const ScreenMetrics& screen, Load&& load) {
    if (path.empty()) return false;
    if (isTallScale2(screen) && load(insertBeforeExtension(path, "-568h@2x"), 2.0)) return true;
    const std::string retina = insertBeforeExtension(path, "@2x");
    if (screen.scale == 2 && fileExists(retina)) return load(retina, 2.0);
    return load(path, 1.0);
}

}  // namespace

std::optional<Image> Image::imageImmediateLoadWithContentsOfFile(const std::string& path,
                                                                 const ScreenMetrics& screen) {
    std::optional<Image> loaded;
    loadForScreen(path, screen, [&](const std::string& file, double scale) {
        loaded = decodeFile(file);
        // The scale follows from which file was taken, so it can be set only here.
        if (loaded) loaded->scale_ = scale;
        return loaded.has_value();
    });
    return loaded;
}

// The outer optional is empty when no file could be read and decoded; an inner one is empty when
// that part lies outside the picture.
std::optional<std::vector<std::optional<Image>>> Image::partsOfFile(const std::string& path,
                                                                   std::span<const Rect> parts) {
    std::optional<std::vector<std::optional<Image>>> cut;
    loadForScreen(path, screenMetrics(), [&](const std::string& file, double scale) {
        auto bytes = readFileBytes(file);
        if (!bytes) return false;
        std::vector<Rect> pixels;
        pixels.reserve(parts.size());
        // Parts arrive in points: at scale 2, x 10 and width 5 become pixels 20 and 10.
        for (const Rect& r : parts) pixels.push_back({r.x * scale, r.y * scale, r.width * scale, r.height * scale});
        if (looksLikePng(*bytes)) {
            cut = cutPngParts(*bytes, pixels);
        } else if (auto whole = decode(*bytes)) {
            cut.emplace();
            for (const Rect& r : pixels) cut->push_back(CropImage(*whole, r));
        }
        // Returning false lets loadForScreen go on to its next candidate, if it has one.
        if (!cut) return false;
        for (auto& part : *cut)
            if (part) part->scale_ = scale;
        return true;
    });
    return cut;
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
    // coveringPixels rounds outwards, so without this check a 0 x 0 rectangle at (3.5, 3.5) would
    // still cut out a pixel.
    if (rect.width == 0 && rect.height == 0) return std::nullopt;
    const Rect scaled{rect.x * scale_, rect.y * scale_, rect.width * scale_, rect.height * scale_};
    auto cut = CropImage(*this, scaled);
    if (cut) cut->scale_ = scale_;
    return cut;
}

std::optional<Image> CropImage(const Image& image, const Rect& rect) {
    if (image.empty()) return std::nullopt;
    const auto part = coveringPixels(rect, image.pixelWidth(), image.pixelHeight());
    if (!part) return std::nullopt;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(part->width) * part->height);
    for (int row = 0; row < part->height; ++row) {
        // Rows are stored one after another without padding: in a picture 10 wide, row 1 of a part
        // at (2, 3) starts at 4 * 10 + 2 = 42. The part is already clipped to the picture, so the
        // copy stays inside the buffer.
        const auto* source = &image.pixels()[static_cast<std::size_t>(part->y + row) * image.pixelWidth() + part->x];
        std::copy(source, source + part->width, &pixels[static_cast<std::size_t>(row) * part->width]);
    }
    return Image(part->width, part->height, std::move(pixels), 1);
}

}  // namespace foundation
