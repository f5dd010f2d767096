// Decoded images and the screen-variant rules of the image loaders.
//
//   auto key = foundation::Image::resourceImageNamed("skins/blue/key.png");
//   // on the 320x568 scale-2 screen tries key-568h@2x.png, then key@2x.png,
//   // then key.png; decoded at once into premultiplied ARGB32.
//   auto cell = key->croppedImage({0, 0, 40, 30});   // points; cuts 80x60 pixels
//
// Pixels are 32-bit words 0xAARRGGBB with the colour premultiplied by alpha,
// rows top to bottom with no padding: the layout of a Cairo ARGB32 surface
// with stride width * 4.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The screen the images are chosen for. The window host sets it once; the
// default is the 320 x 480 point screen at scale 2.
struct ScreenMetrics {
    double scale = 2;
    double widthPoints = 320;
    double heightPoints = 480;
};
ScreenMetrics screenMetrics();
void setScreenMetrics(const ScreenMetrics& metrics);

struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
};

class Image {
public:
    Image() = default;
    // `pixels` must hold width * height words; otherwise the image is empty.
    Image(int width, int height, std::vector<std::uint32_t> pixels, double scale = 1);

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    double scale() const { return scale_; }
    bool empty() const { return !pixels_; }
    double pointWidth() const { return width_ / scale_; }
    double pointHeight() const { return height_ / scale_; }
    const std::vector<std::uint32_t>& pixels() const;
    // The pixels themselves, for a picture that keeps them without a copy.
    // Copies of an image share its pixels, which never change.
    const std::shared_ptr<const std::vector<std::uint32_t>>& sharedPixels() const { return pixels_; }
    std::uint32_t pixel(int x, int y) const { return (*pixels_)[static_cast<std::size_t>(y) * width_ + x]; }

    // PNG or JPEG, told apart by their content. Scale 1.
    static std::optional<Image> decode(std::span<const std::uint8_t> bytes);
    // Whether the bytes are a whole picture, without decoding it: a PNG's
    // chunks each within its bytes and with its CRC to its end chunk, a JPEG
    // to its end marker. What a copy of a picture is checked by.
    static bool looksWhole(std::span<const std::uint8_t> bytes);
    static std::optional<Image> decodeFile(const std::filesystem::path& path);

    // The immediate-decoding loaders; nullopt when no file loads. The file is
    // chosen for the screen: on a scale-2 screen 568 points tall,
    // "name-568h@2x.ext" when it exists and decodes; otherwise, on a scale-2
    // screen, "name@2x.ext" when it exists; otherwise the path as given. On a
    // scale-2 screen the image keeps the scale of the file it came from (2 for
    // the variants); on other screens it has scale 1.
    static std::optional<Image> imageImmediateLoadWithContentsOfFile(const std::string& path);
    static std::optional<Image> imageImmediateLoadWithContentsOfFile(const std::string& path,
                                                                     const ScreenMetrics& screen);
    static std::optional<Image> imageWithPath(const std::string& path) {
        return imageImmediateLoadWithContentsOfFile(path);
    }
    static std::optional<Image> imageInResourcePath(const std::string& folder, const std::string& name);
    // `name` relative to the application's resource folder.
    static std::optional<Image> resourceImageNamed(const std::string& name);

    // The parts `parts` (points, as croppedImage takes them) of the picture
    // imageImmediateLoadWithContentsOfFile(path) would load, in order, each as
    // croppedImage would cut it (nullopt for a part outside the picture).
    // A PNG is decoded only down to the lowest part and never held whole:
    // the parts are filled from its rows. nullopt when no file loads.
    static std::optional<std::vector<std::optional<Image>>> partsOfFile(const std::string& path,
                                                                        std::span<const Rect> parts);

    // Cuts `rect`, given in points, after multiplying it by the image's scale;
    // the result keeps the scale. The rectangle is widened to whole pixels and
    // clipped to the image. nullopt when the rectangle's
    // width and height are both 0 or it lies outside the image.
    std::optional<Image> croppedImage(const Rect& rect) const;

private:
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
    std::shared_ptr<const std::vector<std::uint32_t>> pixels_;  // null when empty
};

// Cuts `rect` from the pixel grid as it is (no scaling); nullopt when empty.
std::optional<Image> CropImage(const Image& image, const Rect& rect);

// "dir/name.png" -> "dir/name<suffix>.png"; a path without extension gets the
// suffix at its end.
std::string insertBeforeExtension(const std::string& path, std::string_view suffix);

}  // namespace foundation
