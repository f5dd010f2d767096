#include "image_codecs.h"

#include <cairo.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace foundation {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t readBigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Walks the chunks from the signature to the end chunk, each no longer than
// kMaxPngChunkBytes. A `whole` file has every chunk within its bytes, each
// with its CRC, up to the end chunk; otherwise the bytes may stop early (a
// file cut short still gives the rows it holds) and only the lengths count.
bool chunksFit(std::span<const std::uint8_t> bytes, bool whole) {
    std::size_t at = 8;
    while (bytes.size() - at >= 8) {
        const std::uint32_t length = readBigEndian32(bytes.data() + at);
        if (length > kMaxPngChunkBytes) return false;
        const std::uint8_t* type = bytes.data() + at + 4;
        if (std::size_t{length} + 12 > bytes.size() - at) return !whole;
        if (whole && ::crc32(::crc32(0L, Z_NULL, 0), type, length + 4) != readBigEndian32(type + 4 + length))
            return false;
        if (std::memcmp(type, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return !whole;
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

// Premultiplies as Cairo's PNG loader does, to the same byte, so a picture
// looks the same whichever of the two decoded it.
std::uint8_t multiplyAlpha(unsigned alpha, unsigned colour) {
    const unsigned t = alpha * colour + 0x80;
    return static_cast<std::uint8_t>((t + (t >> 8)) >> 8);
}

// Turns a row that libpng wrote into `row` (R, G, B[, A] bytes) into
// premultiplied 0xAARRGGBB words in place. RGB rows are widened from the end.
void toPremultipliedWords(std::uint32_t* row, int width, bool hasAlpha) {
    auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
    if (!hasAlpha) {
        for (int x = width - 1; x >= 0; --x) {
            const std::uint8_t* p = bytes + 3 * x;
            row[x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
        return;
    }
    for (int x = 0; x < width; ++x) {
        const std::uint8_t* p = bytes + 4 * x;
        const unsigned a = p[3];
        std::uint32_t word = 0;
        if (a == 0xFF)
            word = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        else if (a != 0)
            word = (std::uint32_t(a) << 24) | (std::uint32_t(multiplyAlpha(a, p[0])) << 16) |
                   (std::uint32_t(multiplyAlpha(a, p[1])) << 8) | multiplyAlpha(a, p[2]);
        row[x] = word;
    }
}

// Reads the rows of the PNGs the program ships (8-bit RGBA or RGB, not
// interlaced, no transparent colour) straight from libpng, one at a time, so
// a caller can put them where they end up and stop early. Other kinds are
// left to Cairo. libpng reports errors by a long jump back into the method
// that called it; no object with a destructor lives between the two.
class PngRows {
public:
    explicit PngRows(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignore);
        if (png_) info_ = png_create_info_struct(png_);
    }
    ~PngRows() {
        if (png_) png_destroy_read_struct(&png_, info_ ? &info_ : nullptr, nullptr);
    }
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Reads the header; false when it does not decode or is of another kind.
    bool start() {
        if (!png_ || !info_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, this, read);
        // A damaged or hostile file cannot make the reader take more than a
        // picture this program could show: no side past the largest, no
        // chunk past the largest any picture needs, few ancillary chunks.
        png_set_user_limits(png_, kMaxImageSide, kMaxImageSide);
        png_set_chunk_malloc_max(png_, kMaxPngChunkBytes);
        png_set_chunk_cache_max(png_, kMaxPngAncillaryChunks);
        // Each IDAT chunk's CRC already covers every compressed byte (libpng
        // refuses a critical chunk whose CRC fails), so the zlib stream's own
        // Adler-32 over the inflated rows adds no check, only work: on the
        // keyboard's strips it was a third of the decoding at every start,
        // and a cut that stops early never reaches the stream's end to compare.
        png_set_option(png_, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        png_read_info(png_, info_);
        png_uint_32 w = 0, h = 0;
        int depth = 0, type = 0, interlace = 0;
        png_get_IHDR(png_, info_, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
        if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
        if (depth != 8 || interlace != PNG_INTERLACE_NONE) return false;
        if (type != PNG_COLOR_TYPE_RGB_ALPHA && type != PNG_COLOR_TYPE_RGB) return false;
        if (png_get_valid(png_, info_, PNG_INFO_tRNS)) return false;
        width_ = static_cast<int>(w);
        height_ = static_cast<int>(h);
        hasAlpha_ = type == PNG_COLOR_TYPE_RGB_ALPHA;
        return true;
    }

    int width() const { return width_; }
    int height() const { return height_; }

    // The next row as premultiplied words into `row` (width() words).
    bool next(std::uint32_t* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, reinterpret_cast<png_bytep>(row), nullptr);
        toPremultipliedWords(row, width_, hasAlpha_);
        return true;
    }

    // Reads what follows the rows, as Cairo does: a damaged end refuses the picture.
    bool finish() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_end(png_, nullptr);
        return true;
    }

private:
    static void read(png_structp png, png_bytep data, png_size_t length) {
        auto* self = static_cast<PngRows*>(png_get_io_ptr(png));
        if (length > self->bytes_.size() - self->offset_) png_error(png, "truncated");
        std::memcpy(data, self->bytes_.data() + self->offset_, length);
        self->offset_ += length;
    }
    static void fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void ignore(png_structp, png_const_charp) {}

    std::span<const std::uint8_t> bytes_;
    std::size_t offset_ = 0;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool hasAlpha_ = false;
};

std::optional<Image> decodePngWithCairo(std::span<const std::uint8_t> bytes) {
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

// True when the header says a size this program decodes and no chunk claims
// more than the limit: a length that claims more (a damaged file; the image
// fuzzer's palette picture whose sPLT claims 1.9 GB in a file of 129 bytes)
// never reaches a decoder, which would reserve it before finding the file
// short.
bool plausiblePngHeader(std::span<const std::uint8_t> bytes) {
    // Signature, IHDR length and type, then width and height.
    if (bytes.size() < 24 || !looksLikePng(bytes) || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    const std::uint32_t w = readBigEndian32(bytes.data() + 16);
    const std::uint32_t h = readBigEndian32(bytes.data() + 20);
    if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    return chunksFit(bytes, false);
}

// libjpeg reports fatal errors through a callback that must not return.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// A progressive file of thousands of tiny scans decodes for minutes: past
// any real picture's count the decoding is given up.
void jpegCountScans(j_common_ptr info) {
    const auto* decoding = reinterpret_cast<j_decompress_ptr>(info);
    if (decoding->input_scan_number > kMaxJpegScans) std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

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
    // No picture this program shows needs more working memory than this.
    info.mem->max_memory_to_use = kMaxJpegWorkingBytes;
    jpeg_progress_mgr scans{};
    scans.progress_monitor = jpegCountScans;
    info.progress = &scans;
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

bool looksWhole(std::span<const std::uint8_t> bytes) {
    if (looksLikePng(bytes)) return plausiblePngHeader(bytes) && chunksFit(bytes, true);
    // A JPEG ends with its end-of-image marker; one cut short does not.
    if (looksLikeJpeg(bytes)) return bytes.size() >= 4 && bytes[bytes.size() - 2] == 0xFF && bytes.back() == 0xD9;
    return false;
}

std::optional<Image> decodePng(std::span<const std::uint8_t> bytes) {
    if (!plausiblePngHeader(bytes)) return std::nullopt;
    PngRows rows(bytes);
    if (!rows.start()) return decodePngWithCairo(bytes);
    // Each row is decoded where it stays: no second buffer to copy from.
    const int width = rows.width(), height = rows.height();
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        if (!rows.next(pixels.data() + static_cast<std::size_t>(y) * width)) return std::nullopt;
    if (!rows.finish()) return std::nullopt;
    return Image(width, height, std::move(pixels), 1);
}

std::optional<PixelRect> coveringPixels(const Rect& rect, int width, int height) {
    // A rectangle with a negative size covers the same ground from its other corner.
    const double x0 = std::min(rect.x, rect.x + rect.width), x1 = std::max(rect.x, rect.x + rect.width);
    const double y0 = std::min(rect.y, rect.y + rect.height), y1 = std::max(rect.y, rect.y + rect.height);
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1)) return std::nullopt;
    const double left = std::max(0.0, std::floor(x0));
    const double top = std::max(0.0, std::floor(y0));
    const double right = std::min<double>(width, std::ceil(x1));
    const double bottom = std::min<double>(height, std::ceil(y1));
    if (right <= left || bottom <= top) return std::nullopt;
    const int l = static_cast<int>(left), t = static_cast<int>(top);
    return PixelRect{l, t, static_cast<int>(right) - l, static_cast<int>(bottom) - t};
}

std::optional<std::vector<std::optional<Image>>> cutPngParts(std::span<const std::uint8_t> bytes,
                                                             std::span<const Rect> parts) {
    if (!plausiblePngHeader(bytes)) return std::nullopt;
    std::vector<std::optional<Image>> cut(parts.size());
    PngRows rows(bytes);
    if (!rows.start()) {
        // A kind libpng does not hand over as it is: decode it whole and cut.
        auto whole = decodePngWithCairo(bytes);
        if (!whole) return std::nullopt;
        for (std::size_t i = 0; i < parts.size(); ++i) cut[i] = CropImage(*whole, parts[i]);
        return cut;
    }
    const int width = rows.width(), height = rows.height();
    std::vector<std::optional<PixelRect>> where(parts.size());
    std::vector<std::vector<std::uint32_t>> pixels(parts.size());
    int lastRow = -1;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        where[i] = coveringPixels(parts[i], width, height);
        if (!where[i]) continue;
        // Rows come top to bottom, so each part grows row by row at its end:
        // a buffer cleared first would have every pixel written twice, and
        // a keyboard's strips are cut at every start.
        pixels[i].reserve(static_cast<std::size_t>(where[i]->width) * where[i]->height);
        lastRow = std::max(lastRow, where[i]->y + where[i]->height - 1);
    }
    std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
    for (int y = 0; y <= lastRow; ++y) {
        if (!rows.next(row.data())) return std::nullopt;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const auto& r = where[i];
            if (!r || y < r->y || y >= r->y + r->height) continue;
            pixels[i].insert(pixels[i].end(), row.data() + r->x, row.data() + r->x + r->width);
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (where[i]) cut[i] = Image(where[i]->width, where[i]->height, std::move(pixels[i]), 1);
    return cut;
}

std::optional<Image> decodeJpeg(std::span<const std::uint8_t> bytes) {
    if (!looksLikeJpeg(bytes)) return std::nullopt;
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0, height = 0;
    if (!decodeJpegInto(bytes.data(), bytes.size(), &width, &height, &pixels)) return std::nullopt;
    return Image(static_cast<int>(width), static_cast<int>(height), std::move(pixels), 1);
}

}  // namespace foundation
