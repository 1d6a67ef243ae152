/*
 * Checks two ways of comparing video types: equality, which looks past differences that leave the
 * picture the same, and the stricter partial match. Each case builds both types from recipes that
 * name only what departs from the defaults. Both comparisons run in both directions, since the
 * answer must not depend on which type comes first.
 */
#include "common/media/media_type_matching.h"

#include <gtest/gtest.h>

#include "support/video_types.h"

namespace {

constexpr uint32_t kGrey = FourCC("QGRY");

struct Pair {
  VideoTypeRecipe a, b;
  bool expected;
};

TEST(MediaTypeMatching, VideoTypesAreEqualWhenTheyDescribeTheSamePicture) {
  // Code 0 is uncompressed RGB, where the sign of the height gives the row order, so flipping it
  // matters only there. The extreme durations must not seem close through an overflowing
  // difference. A header size of 42 takes in two bytes behind the 40 of BITMAPINFOHEADER, so tails
  // 1, 2 and 1, 2, 3 are equal but 1, 3 is not.
  const Pair cases[] = {
      {{}, {.size = {720, -480}}, true},
      {{.code = 0}, {.code = 0, .size = {720, -480}}, false},
      {{}, {.size = {1440, 960}}, false},
      {{}, {.bits = 12}, false},
      {{}, {.duration = 333'334}, true},
      {{}, {.duration = 333'335}, false},
      {{}, {.duration = 0}, true},
      {{.duration = INT64_MAX}, {.duration = INT64_MIN}, false},
      {{}, {.source = {0, 0, 720, 480}, .target = {0, 0, 0, 480}}, true},
      {{}, {.source = {0, 0, 704, 480}}, false},
      {{}, {.target = {1, 0, 720, 480}}, false},
      {{}, {.format = FORMAT_VideoInfo2}, true},
      {{}, {.format = FORMAT_VideoInfo2, .aspect = {16, 9}}, false},
      {{.format = FORMAT_VideoInfo2, .aspect = {4, 3}},
       {.format = FORMAT_VideoInfo2, .aspect = {8, 6}},
       true},
      {{}, {.format = FORMAT_MPEG2Video, .tail = Bytes(4)}, true},
      {{}, {.format = FORMAT_MPEG2Video, .tail = Bytes(3)}, false},
      {{}, {.tail = Bytes(8)}, true},
      {{.format = FORMAT_MPEG2Video, .tail = Bytes(4)},
       {.format = FORMAT_MPEG2Video, .tail = Bytes(8)},
       false},
      {{.code = kGrey, .headerSize = 42, .tail = {1, 2}},
       {.code = kGrey, .headerSize = 42, .tail = {1, 2, 3}},
       true},
      {{.code = kGrey, .headerSize = 42, .tail = {1, 2}},
       {.code = kGrey, .headerSize = 42, .tail = {1, 3}},
       false},
      {{.code = kGrey, .headerSize = 84}, {.code = kGrey, .duration = 0, .headerSize = 84}, false},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(MakeVideoType(c.a) == MakeVideoType(c.b), c.expected) << &c - cases;
    EXPECT_EQ(MakeVideoType(c.b) == MakeVideoType(c.a), c.expected) << &c - cases;
  }
}

TEST(MediaTypeMatching, APartialTypeMatchesAcrossStructuresOnlyWithSquarePixels) {
  // Unlike equality, this match rejects a duration one tick off and a source rectangle that spans
  // the whole picture. One bit per pixel means two palette entries of four bytes, and these must
  // agree. 1 << 30 colours times four would wrap to 0 in 32 bits and must not pass for an empty
  // palette.
  const Pair cases[] = {
      {{}, {}, true},
      {{}, {.duration = 333'334}, false},
      {{}, {.code = FourCC("UYVY")}, false},
      {{}, {.format = FORMAT_VideoInfo2}, true},
      {{}, {.format = FORMAT_VideoInfo2, .aspect = {16, 9}}, false},
      {{}, {.format = FORMAT_VideoInfo2, .source = {0, 0, 720, 480}}, false},
      {{}, {.format = FORMAT_MPEG2Video, .tail = Bytes(4)}, true},
      {{.headerSize = 44},
       {.format = FORMAT_MPEG2Video, .headerSize = 44, .tail = Bytes(4)},
       false},
      {{.bits = 1, .tail = Noise(8, 1)},
       {.format = FORMAT_VideoInfo2, .bits = 1, .tail = Noise(8, 1)},
       true},
      {{.bits = 1, .tail = Noise(8, 1)},
       {.format = FORMAT_VideoInfo2, .bits = 1, .tail = Noise(8, 2)},
       false},
      {{.bits = 8, .colours = 1 << 30},
       {.format = FORMAT_VideoInfo2, .bits = 8, .colours = 1 << 30},
       false},
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(MakeVideoType(c.a).MatchesPartial(MakeVideoType(c.b)), c.expected) << &c - cases;
    EXPECT_EQ(MakeVideoType(c.b).MatchesPartial(MakeVideoType(c.a)), c.expected) << &c - cases;
  }

  // A type with nothing set matches any video type until its major type is given.
  CMediaType partial;
  EXPECT_TRUE(MakeVideoType({}).MatchesPartial(partial));
  partial.SetType(MEDIATYPE_Audio);
  EXPECT_FALSE(MakeVideoType({}).MatchesPartial(partial));
}

}  // namespace
