/*
 * Converts between picture shapes, pixel shapes and the aspect codes of MPEG video. A code is
 * first looked up as either a pixel or a whole-picture ratio, and is then scaled by the picture
 * size if needed. Products are formed in 64 bits and brought back to 32 by Reduce.
 */
#include "common/media/aspect_ratio.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace {

// Both tables begin at this code; the codes below it mean square pixels.
constexpr int kFirstCode = 2;
constexpr Ratio kMpeg2PictureAspects[] = {{4, 3}, {16, 9}, {221, 100}};
constexpr LONG kMpeg1PixelWidth = 10000;
constexpr LONG kMpeg1PixelHeights[] = {6735, 7031,  7615,  8055,  8437,  8935, 9375,
                                       9815, 10255, 10695, 11250, 11575, 12015};

Ratio Reduce(int64_t x, int64_t y) {
  const int64_t common = std::min(x, y) < 2 ? 1 : std::gcd(x, y);
  x /= common;
  y /= common;
  // The divisor is 1 while both terms fit in 31 bits; a larger term of 2^31 gives 2, so both are
  // halved and the ratio is kept approximately.
  const int64_t excess = std::max(std::abs(x), std::abs(y)) / (int64_t{INT32_MAX} + 1) + 1;
  return {static_cast<LONG>(x / excess), static_cast<LONG>(y / excess)};
}

}  // namespace

Ratio ReduceRatio(Ratio ratio) {
  return std::min(ratio.x, ratio.y) < 2 ? ratio : Reduce(ratio.x, ratio.y);
}

Ratio ScaleSizeByPixelAspect(Ratio size, Ratio pixelAspect) {
  if (pixelAspect.x < pixelAspect.y) size.y = MulDiv(size.y, pixelAspect.y, pixelAspect.x);
  if (pixelAspect.x > pixelAspect.y) size.x = MulDiv(size.x, pixelAspect.x, pixelAspect.y);
  return size;
}

Ratio PixelAspectFromPictureAspect(Ratio size, Ratio pictureAspect) {
  if (size == pictureAspect) return {1, 1};
  // For 720x576 shown at 4:3 this is 2304:2160, which reduces to 16:15.
  return Reduce(int64_t{size.y} * pictureAspect.x, int64_t{size.x} * pictureAspect.y);
}

Ratio PictureAspectFromAspectCode(Ratio size, bool isMpeg2, int code) {
  const CodedAspect aspect = AspectFromCode(isMpeg2, code);
  return aspect.isPixelAspect ? ScaleSizeByPixelAspect(size, aspect.ratio) : aspect.ratio;
}

CodedAspect AspectFromCode(bool isMpeg2, int code) {
  // Also keeps negative codes from becoming huge indices below.
  if (code < kFirstCode) return {};
  const size_t index = code - kFirstCode;
  if (isMpeg2 && index < std::size(kMpeg2PictureAspects))
    return {false, kMpeg2PictureAspects[index]};
  if (!isMpeg2 && index < std::size(kMpeg1PixelHeights))
    return {true, {kMpeg1PixelWidth, kMpeg1PixelHeights[index]}};
  return {};
}
