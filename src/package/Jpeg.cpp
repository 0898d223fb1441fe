#include "package/Jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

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

bool StoresInks(J_COLOR_SPACE space) { return space == JCS_CMYK || space == JCS_YCCK; }

// libjpeg undoes a YCCK transform but does not turn inks into light, so a
// row of C, M, Y, K samples becomes B, G, R here: each colour is what its ink
// and the black ink leave of full light (cyan takes red, magenta green,
// yellow blue). Behind an Adobe marker the samples are stored inverted, 255
// meaning no ink, as Photoshop has always written them; without it they are
// the ink amounts themselves.
void InksToBgr(const uint8_t* inks, uint8_t* bgr, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, inks += 4, bgr += 3) {
    const int black = inverted ? inks[3] : 255 - inks[3];
    for (int i = 0; i < 3; ++i) {
      const int light = inverted ? inks[i] : 255 - inks[i];
      bgr[2 - i] = static_cast<uint8_t>((light * black + 127) / 255);
    }
  }
}

}  // namespace

void RefuseOversizedJpeg(int64_t size) {
  if (size > kMaxJpegBytes) throw std::runtime_error("JPEG file too large");
}

Bitmap DecodeJpeg(std::span<const uint8_t> jpeg) {
  RefuseOversizedJpeg(static_cast<int64_t>(jpeg.size()));
  jpeg_decompress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = OnError;
  errors.base.emit_message = OnMessage;
  Bitmap bitmap;
  std::vector<uint8_t> inkRow;
  // Everything touched after the jump lives outside this frame's registers:
  // bitmap, inkRow and info are objects whose addresses were taken.
  if (setjmp(errors.escape) != 0) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error(std::string("JPEG error: ") + errors.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  // Judged on the header, before decompression starts: a progressive picture
  // gets its whole-image buffers there.
  if (static_cast<long long>(info.image_width) * info.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&info);
    throw std::runtime_error("JPEG picture too large");
  }
  const bool inks = StoresInks(info.jpeg_color_space);
  info.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  bitmap.width = static_cast<int>(info.output_width);
  bitmap.height = static_cast<int>(info.output_height);
  bitmap.pixels.assign(static_cast<size_t>(bitmap.Stride()) * bitmap.height, 0);
  if (inks) inkRow.resize(static_cast<size_t>(info.output_width) * 4);
  while (info.output_scanline < info.output_height) {
    uint8_t* row = bitmap.pixels.data() + static_cast<size_t>(bitmap.Stride()) * info.output_scanline;
    JSAMPROW samples = inks ? inkRow.data() : row;
    jpeg_read_scanlines(&info, &samples, 1);
    if (inks) InksToBgr(inkRow.data(), row, info.output_width, info.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return bitmap;
}

}  // namespace varnel
