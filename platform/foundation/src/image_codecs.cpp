#include "image_codecs.h"

#include <cairo.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace foundation {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct PngReader {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;

    static cairo_status_t read(void* closure, unsigned char* data, unsigned int length) {
        auto* self = static_cast<PngReader*>(closure);
        if (length > self->bytes.size() - self->offset) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, self->bytes.data() + self->offset, length);
        self->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// Kept free of objects with destructors between setjmp and the end, as
// longjmp skips them. Fills `pixels` (already allocated by the caller) once
// the size is known. Returns false on any error.
bool decodeJpegInto(const std::uint8_t* data, unsigned long size, std::uint32_t* widthOut,
                    std::uint32_t* heightOut, std::vector<std::uint32_t>* pixels) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFail;
    error.manager.emit_message = jpegSilence;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
        info.image_width == 0 || info.image_height == 0 ||
        info.image_width > kMaxImageSide || info.image_height > kMaxImageSide) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // libjpeg-turbo writes B, G, R, A bytes: on this little-endian target
    // that is the 0xAARRGGBB word, opaque, so already premultiplied.
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    *widthOut = info.output_width;
    *heightOut = info.output_height;
    pixels->resize(static_cast<std::size_t>(info.output_width) * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(pixels->data() +
                                                  static_cast<std::size_t>(info.output_scanline) *
                                                      info.output_width);
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

bool looksLikePng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0;
}

bool looksLikeJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes) {
    // Signature, IHDR length and type, then width and height.
    if (bytes.size() < 24 || !looksLikePng(bytes) || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const std::uint32_t w = readBigEndian32(bytes.data() + 16);
    const std::uint32_t h = readBigEndian32(bytes.data() + 20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return std::nullopt;

    PngReader reader{bytes};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&PngReader::read, &reader);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::nullopt;
    }
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        // Draw whatever other format Cairo chose (deep colour) into ARGB32.
        cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_t* cr = cairo_create(target);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_surface(cr, surface, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        surface = target;
    }
    cairo_surface_flush(surface);
    std::optional<Image> image;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        // Copied straight from Cairo's rows: no third buffer, no zeroing first.
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface));
        std::vector<std::uint32_t> pixels;
        pixels.reserve(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
            pixels.insert(pixels.end(), row, row + width);
        }
        // RGB24 leaves the top byte undefined; the picture is opaque.
        if (format == CAIRO_FORMAT_RGB24)
            for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        image = Image(width, height, std::move(pixels), 1);
    }
    cairo_surface_destroy(surface);
    return image;
}

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes) {
    if (!looksLikeJpeg(bytes)) return std::nullopt;
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0, height = 0;
    if (!decodeJpegInto(bytes.data(), bytes.size(), &width, &height, &pixels)) return std::nullopt;
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels), 1);
}

}  // namespace foundation
