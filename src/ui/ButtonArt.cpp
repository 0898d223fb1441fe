/*
 * Draws the button pictures pixel by pixel: each pixel's centre is tested against the shapes of
 * the chosen index's symbol, and the result picks black, the shaded tile colour or the face
 * colour. ButtonImage and GreyedButtonImage share the same symbol tests, so a change to a shape
 * shows in both looks. Pixels are three bytes, written blue, green, red, in rows of Stride bytes.
 */
#include "ui/ButtonArt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace varnel {

namespace {

constexpr int kSize = kButtonImageSize;

struct Point {
  double x, y;
};

double DistanceToSegment(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  // t is p's projection onto the segment, clamped so that points past either end measure to the
  // nearer end; each caller passes two distinct ends, so the divisor is never zero.
  const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

bool InArrow(Point p) {
  // A right-pointing triangle centred in the tile.
  const double halfHeight = 8 - std::abs(p.y - 16) ;
  return p.x >= 12 && p.y >= 8 && p.y <= 24 && p.x <= 12 + halfHeight * 1.5;
}

bool OnRoundedSquare(Point p) {
  // Outline of the square 6..26 with corners of radius 5, two pixels thick.
  constexpr double lo = 6, hi = 26, r = 5;
  // d is the distance to the inner square 11..21. For (16.5, 6.5), cy clamps to 11, so d = 4.5 and
  // |4.5 - 5| = 0.5 puts it on the outline; inner points give d = 0 and stay clear.
  const double cx = std::clamp(p.x, lo + r, hi - r), cy = std::clamp(p.y, lo + r, hi - r);
  const double d = std::hypot(p.x - cx, p.y - cy);
  return std::abs(d - r) <= 1.0;
}

bool InCross(Point p) {
  return DistanceToSegment(p, {11, 11}, {21, 21}) <= 1.3 || DistanceToSegment(p, {21, 11}, {11, 21}) <= 1.3;
}

bool InCheck(Point p) {
  return DistanceToSegment(p, {8, 16}, {13, 22}) <= 1.8 || DistanceToSegment(p, {13, 22}, {24, 9}) <= 1.8;
}

bool IsSymbol(int index, Point p) {
  switch (index) {
    case 0:
    case 1: return InArrow(p);
    case 2: return OnRoundedSquare(p) || InCross(p);
    case 3: return InCheck(p);
  }
  return false;
}

// Mid grey or sky blue at the top, shading to nearly white at the bottom.
Rgb TileColour(int index, int y) {
  const bool blue = index == 1 || index == 3;
  const Rgb top = blue ? Rgb{100, 180, 235} : Rgb{140, 140, 140};
  const Rgb bottom = blue ? Rgb{235, 245, 252} : Rgb{245, 245, 245};
  // The maths runs in int, so b - a may be negative; row 31 reaches the bottom colour exactly,
  // e.g. red 100 + 135 * 31 / 31 = 235.
  auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * y / (kSize - 1)); };
  return {mix(top.red, bottom.red), mix(top.green, bottom.green), mix(top.blue, bottom.blue)};
}

Bitmap Blank() {
  Bitmap bitmap;
  bitmap.width = kSize;
  bitmap.height = kSize;
  bitmap.pixels.assign(static_cast<size_t>(bitmap.Stride()) * kSize, 0);
  return bitmap;
}

void Put(Bitmap& bitmap, int x, int y, Rgb colour) {
  uint8_t* pixel = &bitmap.pixels[static_cast<size_t>(y) * bitmap.Stride() + x * 3];
  pixel[0] = colour.blue;
  pixel[1] = colour.green;
  pixel[2] = colour.red;
}

bool IsTransparent(int x, int y) { return x == 0 && y == kSize - 1; }

Point Centre(int x, int y) { return {x + 0.5, y + 0.5}; }

void CheckIndex(int index) {
  if (index < 0 || index >= kButtonImageCount) throw std::out_of_range("no such button image");
}

}  // namespace

Bitmap ButtonImage(int index, Rgb face) {
  CheckIndex(index);
  Bitmap bitmap = Blank();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb colour = IsSymbol(index, Centre(x, y)) ? Rgb{0, 0, 0} : TileColour(index, y);
      Put(bitmap, x, y, IsTransparent(x, y) ? face : colour);
    }
  return bitmap;
}

Bitmap GreyedButtonImage(int index, Rgb face) {
  CheckIndex(index);
  constexpr Rgb shadow{128, 128, 128}, highlight{255, 255, 255};
  Bitmap bitmap = Blank();
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      Rgb colour = face;
      if (IsSymbol(index, Centre(x, y))) colour = shadow;
      else if (x > 0 && y > 0 && IsSymbol(index, Centre(x - 1, y - 1))) colour = highlight;
      Put(bitmap, x, y, colour);
    }
  return bitmap;
}

}  // namespace varnel
