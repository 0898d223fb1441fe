#include "package/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>

#include <jpeglib.h>

namespace varnel {
namespace {

// libjpeg reports errors through a callback that must not return. It is C
// code without unwind tables, so an exception cannot pass through it: jump
// back out with longjmp and throw from here.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  info->err->format_message(info, errors->message);
  std::longjmp(errors->escape, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings are not worth a word

// Far more than any window shows; keeps a forged header from asking for gigabytes.
constexpr long long kMaxPixels = 64LL * 1024 * 1024;

}  // namespace

Bitmap DecodeJpeg(std::span<const uint8_t> jpeg) {
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  Bitmap bitmap;
  // Everything touched after the jump lives outside this frame's registers:
  // bitmap and info are objects whose addresses were taken.
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error(std::string("JPEG error: ") + errors.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  if (static_cast<long long>(info.output_width) * info.output_height > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error("JPEG picture too large");
  }
  bitmap.width = static_cast<int>(info.output_width);
  bitmap.height = static_cast<int>(info.output_height);
  bitmap.pixels.assign(static_cast<size_t>(bitmap.Stride()) * bitmap.height, 0);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = bitmap.pixels.data() + static_cast<size_t>(bitmap.Stride()) * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return bitmap;
}

}  // namespace varnel
