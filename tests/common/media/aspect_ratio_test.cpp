/*
 * Checks the conversions between pixel aspect, picture aspect and aspect codes. Terms are compared
 * as they stand, so 720:576 would not pass as 5:4.
 */
#include "common/media/aspect_ratio.h"

#include <gtest/gtest.h>

namespace {

TEST(AspectRatio, ConvertsBetweenPixelsPicturesAndCodes) {
  // Scaling enlarges one side instead of shrinking the other: 8:9 turns a height of 480 into 480 *
  // 9 / 8 = 540. Back again, a 4:3 picture of 720 x 480 has pixels of 4 * 480 : 3 * 720 = 8:9.
  const struct {
    Ratio actual, expected;
  } cases[] = {
      {ReduceRatio({6, 4}), {3, 2}},
      {ReduceRatio({0, 7}), {0, 7}},
      {ReduceRatio({INT32_MIN, 4}), {INT32_MIN, 4}},
      {ScaleSizeByPixelAspect({720, 480}, {8, 9}), {720, 540}},
      {ScaleSizeByPixelAspect({720, 480}, {4, 3}), {960, 480}},
      {PixelAspectFromPictureAspect({720, 480}, {4, 3}), {8, 9}},
      {PixelAspectFromPictureAspect({0, 0}, {0, 0}), {1, 1}},
      // The products need more than 32 bits.
      {PixelAspectFromPictureAspect({1920, 1080}, {16'000'000, 9'000'000}), {1, 1}},
      {PictureAspectFromAspectCode({720, 576}, true, 1), {720, 576}},
      {PictureAspectFromAspectCode({720, 576}, true, 4), {221, 100}},
      {PictureAspectFromAspectCode({720, 576}, true, 5), {720, 576}},
      {PictureAspectFromAspectCode({352, 288}, false, 8), {375, 288}},
      {PictureAspectFromAspectCode({352, 240}, false, 14), {352, 288}},
      {PictureAspectFromAspectCode({352, 240}, false, 15), {352, 240}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(std::pair(c.actual.x, c.actual.y), std::pair(c.expected.x, c.expected.y))
        << "case " << &c - cases;
  }
}

}  // namespace
