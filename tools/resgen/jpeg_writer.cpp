/*
 * Packs the pixels into RGB one row at a time and feeds them to libjpeg, whose fatal errors jump
 * back into the writer and become a false result.
 */
#include "jpeg_writer.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace resgen {

namespace {
namespace jpeg_writer {

struct ErrorTrap {
    // Stays the first member, because onError casts libjpeg's pointer to it back to the whole
    // trap.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg requires that error_exit never returns; its default ends the process.
void onError(j_common_ptr info) {
    auto* trap = reinterpret_cast<ErrorTrap*>(info->err);
    std::longjmp(trap->jump, 1);
}

}  // namespace jpeg_writer
}  // namespace

bool writeJpeg(const std::string& path, int width, int height, const std::vector<std::uint32_t>& argb,
               int quality) {
    using namespace jpeg_writer;
    if (width <= 0 || height <= 0 || argb.size() < static_cast<size_t>(width) * height) return false;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;

    jpeg_compress_struct info;
    ErrorTrap trap;
    info.err = jpeg_std_error(&trap.manager);
    trap.manager.error_exit = onError;
    // Built before setjmp, so a jump back does not skip its destructor.
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // Zero on the direct call, 1 when onError jumps here.
    if (setjmp(trap.jump)) {
        jpeg_destroy_compress(&info);
        std::fclose(file);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* src = argb.data() + static_cast<size_t>(info.next_scanline) * width;
        for (int x = 0; x < width; ++x) {
            // Drops the alpha byte: 0xFF336699 becomes 33, 66, 99 in hex.
            row[x * 3 + 0] = static_cast<unsigned char>((src[x] >> 16) & 0xFF);
            row[x * 3 + 1] = static_cast<unsigned char>((src[x] >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<unsigned char>(src[x] & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Closing flushes buffered bytes, so a late write error still gives false.
    return std::fclose(file) == 0;
}

}  // namespace resgen
