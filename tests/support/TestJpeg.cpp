#include "support/TestJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

namespace varnel::test {
namespace {

// Compresses a picture of width x height samples of the input colour space,
// row by row as fill writes them; store picks the stored colour space and
// layout once the defaults are set.
std::vector<uint8_t> Compress(int width, int height, int components, J_COLOR_SPACE input,
                              const std::function<void(jpeg_compress_struct&)>& store,
                              const std::function<void(int y, uint8_t* row)>& fill) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // a failure here is a broken test machine: exit is fine
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = input;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 90, TRUE);
  store(info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * components);
  while (info.next_scanline < info.image_height) {
    fill(static_cast<int>(info.next_scanline), row.data());
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::vector<uint8_t> jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

}  // namespace

std::vector<uint8_t> MakeTestJpeg(int width, int height, uint8_t hue, JpegLayout layout) {
  const auto store = [layout](jpeg_compress_struct& info) {
    if (layout == JpegLayout::Gray) jpeg_set_colorspace(&info, JCS_GRAYSCALE);
    if (layout == JpegLayout::Progressive) jpeg_simple_progression(&info);
  };
  const auto fill = [&](int y, uint8_t* row) {
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      row[x * 3 + 1] = static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      row[x * 3 + 2] = static_cast<uint8_t>(255 - hue);
    }
  };
  return Compress(width, height, 3, JCS_RGB, store, fill);
}

std::vector<uint8_t> MakeInkJpeg(int width, int height, Ink ink, InkForm form) {
  const bool adobe = form != InkForm::Cmyk;
  const auto store = [form, adobe](jpeg_compress_struct& info) {
    // Setting the colour space also decides on the Adobe marker; libjpeg
    // writes one for every four-channel picture unless told otherwise.
    jpeg_set_colorspace(&info, form == InkForm::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    info.write_Adobe_marker = adobe;
    jpeg_set_quality(&info, 100, TRUE);  // a solid colour: keep the error to rounding
  };
  const uint8_t stored[4] = {ink.c, ink.m, ink.y, ink.k};
  const auto fill = [&](int, uint8_t* row) {
    for (int x = 0; x < width; ++x)
      for (int i = 0; i < 4; ++i) row[x * 4 + i] = adobe ? 255 - stored[i] : stored[i];
  };
  return Compress(width, height, 4, JCS_CMYK, store, fill);
}

}  // namespace varnel::test
