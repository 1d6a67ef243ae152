// Aspect ratios of pictures and of their pixels, and the codes that MPEG video has for them.
#pragma once

#include "platform/platform.h"

// A width and a height, or a ratio of the two.
struct Ratio {
  LONG x = 1;
  LONG y = 1;

  bool operator==(const Ratio&) const = default;
};

// Whether two ratios are the same, in whatever terms.
constexpr bool IsSameShape(Ratio a, Ratio b) { return int64_t{a.x} * b.y == int64_t{b.x} * a.y; }

// In lowest terms. A ratio with a term below 2 is answered as it is.
Ratio ReduceRatio(Ratio ratio);

// The size at which a picture looks right on square pixels: it grows in one direction.
Ratio ScaleSizeByPixelAspect(Ratio size, Ratio pixelAspect);

// In lowest terms; approximated when even those do not fit 32 bits.
Ratio PixelAspectFromPictureAspect(Ratio size, Ratio pictureAspect);

// The code is aspect_ratio_information (MPEG-2) or pel_aspect_ratio (MPEG-1). One that says nothing
// gives the size itself.
Ratio PictureAspectFromAspectCode(Ratio size, bool isMpeg2, int code);

struct CodedAspect {
  bool isPixelAspect = true;  // else it is the whole picture's
  Ratio ratio;
};
CodedAspect AspectFromCode(bool isMpeg2, int code);
