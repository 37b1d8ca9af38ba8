// JPEG decoding through libjpeg. libjpeg reports fatal errors through a callback that must
// not return; it jumps back to the decoder, which then reports the failure as an exception.
#include "platform/images.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

struct error_manager {
    jpeg_error_mgr base;
    std::jmp_buf escape;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void on_error(j_common_ptr info) {
    auto* err = reinterpret_cast<error_manager*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->escape, 1);
}

void on_message(j_common_ptr) {}  // warnings are not shown

// Decodes into `out`, which the caller has sized to nothing; returns false with the message
// set when libjpeg gave up. No object with a destructor lives across the jump.
bool decode(const unsigned char* data, unsigned long size, RasterImage& out, char* message) {
    jpeg_decompress_struct info;
    error_manager err;
    info.err = jpeg_std_error(&err.base);
    err.base.error_exit = on_error;
    err.base.output_message = on_message;
    err.message[0] = '\0';
    if (setjmp(err.escape)) {
        jpeg_destroy_decompress(&info);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;  // grey and colour both come out as RGB triples
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    out.width = width;
    out.height = height;
    out.argb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               static_cast<JDIMENSION>(width) * 3, 1);
    while (info.output_scanline < info.output_height) {
        const auto y = static_cast<std::size_t>(info.output_scanline);
        jpeg_read_scanlines(&info, row, 1);
        std::uint32_t* dst = out.argb.data() + y * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const JSAMPLE* p = row[0] + 3 * x;
            dst[x] = 0xFF000000u | (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
                     static_cast<std::uint32_t>(p[2]);
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

RasterImage decode_jpeg(const std::vector<unsigned char>& data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) throw EImageError("not a JPEG picture");
    RasterImage out;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decode(data.data(), static_cast<unsigned long>(data.size()), out, message)) {
        throw EImageError(std::string("damaged JPEG picture: ") + message);
    }
    return out;
}
