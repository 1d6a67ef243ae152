/*
 * Tests the access to video format blocks and the conversion between the VideoInfo and VideoInfo2
 * structures. MakeVideoType turns a recipe into a type, so a test can convert one recipe and
 * compare the result with the block made from the same recipe under the other format. What the
 * recipes call the tail, the bytes after the bitmap header, may be a codec's data, colour masks or
 * a palette, and much of the work lies in telling how long it has to be. Refused conversions are
 * checked for their error code and for leaving the type alone.
 */
#include "common/media/video_format.h"

#include <gtest/gtest.h>

#include "common/media_guids.h"
#include "support/video_types.h"

namespace {

// BI_BITFIELDS is a plain number, not four characters, so its bytes are swapped to suit the
// recipe's code field.
constexpr uint32_t kBitFields = SwapFourCC(BI_BITFIELDS);

// Each minimum is the size of the whole structure, and a block one byte shorter no longer gives
// access to the bitmap header. The header lies at 48, or at 72 where the structure has the
// additional VideoInfo2 fields.
TEST(VideoFormat, FindsItsFieldsOnlyInABlockOfTheMinimumSize) {
  const struct {
    GUID format;
    size_t minimum;
    ptrdiff_t headerOffset;
  } cases[] = {{FORMAT_VideoInfo, 88, 48},
               {FORMAT_VideoInfo2, 112, 72},
               {FORMAT_MPEG2Video, 132, 72},
               {FORMAT_MPEGVideo, 96, 48},
               {FORMAT_QGRYVideoInfo, 144, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minimum);
    CMediaType type;
    type.SetFormatType(c.format);
    type.AllocFormatBuffer(c.minimum);
    EXPECT_EQ(reinterpret_cast<BYTE*>(GetVideoBitmapInfoHeader(type)) - type.pbFormat,
              c.headerOffset);
    EXPECT_EQ(GetVideoFrameDuration(type), 0);
    // A duration of zero gives a rate of zero instead of a division by it.
    EXPECT_EQ(GetVideoFrameRate(type), 0);
    EXPECT_EQ(SetVideoFrameDuration(type, 333'667), S_OK);
    // The first call turns 333'667 into 333'666 and reports a change; the second finds nothing to
    // do.
    EXPECT_TRUE(NormalizeFrameDuration(type));
    EXPECT_FALSE(NormalizeFrameDuration(type));
    // The frame duration lies at offset 40 in all five structures: after two rectangles of 16
    // bytes and two rates of 4.
    EXPECT_EQ(ToBytes(FormatBytes(type).subspan(40, 4)), Hex("62170500"));

    type.ReallocFormatBuffer(c.minimum - 1);
    Ratio aspect;
    EXPECT_EQ(GetVideoBitmapInfoHeader(type), nullptr);
    // A block that is too short and a format type that is not video at all give different errors,
    // as the end of the loop shows.
    EXPECT_EQ(GetVideoPixelAspect(type, &aspect), E_UNEXPECTED);
    EXPECT_NEAR(GetVideoFrameRate(type), 30, 0.001);
    EXPECT_EQ(SetVideoFrameDuration(type, 1), VFW_E_INVALID_MEDIA_TYPE);
    type.SetFormatType(FORMAT_WaveFormatEx);
    EXPECT_EQ(GetVideoPixelAspect(type, &aspect), E_INVALIDARG);
  }
}

TEST(VideoFormat, HandsOutTheHeaderExtensionOnlyWhenItLiesInTheBlock) {
  // The extension is what the header size claims beyond 40 bytes. Three bytes follow the header
  // here, so 43 is the largest claim that holds. At 40 there is an extension of length 0, which is
  // not the same as none.
  const struct {
    DWORD headerSize;
    std::optional<size_t> expected;
  } cases[] = {{39, {}}, {40, 0}, {43, 3}, {44, {}}, {0xFFFFFFFF, {}}};
  for (const auto& c : cases) {
    const CMediaType type = MakeVideoType({.headerSize = c.headerSize, .tail = Hex("010203")});
    const auto extension = GetVideoHeaderExtension(type);
    EXPECT_EQ(extension ? std::optional(extension->size()) : std::nullopt, c.expected)
        << c.headerSize;
  }
}

TEST(VideoFormat, TellsTheShapeOfAPixel) {
  // The pixel aspect is the picture aspect times height over width: 16:9 at 1440x1080 gives 4:3,
  // and 4:3 at 720x480 gives 8:9. That uses the full frame, whereas the square test goes by the
  // source rectangle. In the last case its 640 columns against 480 rows are exactly 4:3, so the
  // answer is square although the pixel aspect is still 8:9.
  const struct {
    VideoTypeRecipe recipe;
    bool square;
    Ratio pixel;
  } cases[] = {
      {{.size = {720, -576}}, true, {1, 1}},
      {{.format = FORMAT_MPEGVideo}, false, {1, 1}},
      {{.format = FORMAT_MPEG2Video, .size = {1920, 1080}, .aspect = {16, 9}}, true, {1, 1}},
      {{.format = FORMAT_VideoInfo2, .size = {1440, 1080}, .aspect = {16, 9}}, false, {4, 3}},
      {{.format = FORMAT_VideoInfo2, .size = {1440, -1080}, .aspect = {16, 9}}, false, {4, 3}},
      {{.format = FORMAT_VideoInfo2, .aspect = {4, 3}, .source = {8, 0, 712, 480}}, false, {8, 9}},
      {{.format = FORMAT_VideoInfo2, .aspect = {4, 3}, .source = {40, 0, 680, 0}}, true, {8, 9}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    const CMediaType type = MakeVideoType(c.recipe);
    // Starts at a value that no case expects, so a call that writes nothing is noticed.
    Ratio pixel{0, 0};
    EXPECT_EQ(IsSquarePixelVideoType(type), c.square);
    EXPECT_EQ(GetVideoPixelAspect(type, &pixel), S_OK);
    EXPECT_EQ(pixel, c.pixel);
  }
}

TEST(VideoFormat, EnlargesAFrameInOneDirection) {
  // The frame only grows. At 4:3, 720x576 is widened to 768, but 720x480 would have to shrink to
  // 640 columns, so its rows grow to 540 instead. The sign of the height survives, and an aspect
  // of 0:0 changes nothing.
  const struct {
    Ratio size, aspect, expected;
  } cases[] = {{{720, 576}, {16, 9}, {1024, 576}},
               {{720, -576}, {4, 3}, {768, -576}},
               {{720, -480}, {4, 3}, {720, -540}},
               {{720, 480}, {0, 0}, {720, 480}}};
  for (const auto& c : cases) EXPECT_EQ(EnlargeToPictureAspect(c.size, c.aspect), c.expected);

  const CMediaType source = MakeVideoType({.format = FORMAT_VideoInfo2,
                                           .size = {720, 576},
                                           .aspect = {16, 9},
                                           .source = {0, 0, 720, 576}});
  CMediaType converted, expected = MakeVideoType({.size = {1024, 576}});
  GetVideoBitmapInfoHeader(expected)->biSizeImage = 1024 * 576 * 2;
  // With the last argument true the frame is enlarged during the conversion. The source rectangle
  // does not carry over, and the image size is computed anew at two bytes a pixel.
  ASSERT_EQ(ConvertToVideoInfoCopy(source, &converted, true), S_OK);
  EXPECT_EQ(BlockOf(converted), BlockOf(expected));
}

TEST(VideoConversion, KeepsWhatFollowsTheBitmapHeaderBothWays) {
  // A header size of 70 announces 30 bytes of extension. Bit fields need three masks of 4 bytes,
  // and three colours take 12 bytes. In the last recipe the 16 bytes are 4 of extension and then
  // the palette.
  const VideoTypeRecipe recipes[] = {
      {.source = {1, 2, 3, 4}, .target = {5, 6, 7, 8}},
      {.bits = 24, .headerSize = 70, .tail = Noise(30, 1)},  // a codec's data
      {.bits = 0, .headerSize = 70, .tail = Noise(30, 2)},   // the same, of unstated depth
      {.code = kBitFields, .tail = Noise(12, 3)},
      {.code = 0, .bits = 8, .colours = 3, .tail = Noise(12, 4)},
      {.code = 0, .bits = 8, .headerSize = 52, .colours = 3, .tail = Noise(12, 5)},
      {.code = 0, .bits = 8, .headerSize = 44, .colours = 3, .tail = Noise(16, 6)}};
  // Taken by value, since the loop rewrites the recipe to describe the converted type.
  for (VideoTypeRecipe recipe : recipes) {
    SCOPED_TRACE(testing::PrintToString(recipe.tail));
    CMediaType type = MakeVideoType(recipe);
    const Bytes original = BlockOf(type);
    recipe.format = FORMAT_VideoInfo2;
    // VideoInfo implies square pixels, so the converted type states the frame size as its aspect.
    recipe.aspect = recipe.size;

    ASSERT_EQ(ConvertToVideoInfo2(type), S_OK);
    EXPECT_EQ(BlockOf(type), BlockOf(MakeVideoType(recipe)));
    ASSERT_EQ(ConvertToVideoInfo(type, false), S_OK);
    EXPECT_EQ(BlockOf(type), original);
    EXPECT_TRUE(type.formattype == FORMAT_VideoInfo);
  }
}

TEST(VideoConversion, MakesASequenceHeaderTheExtensionOfTheBitmapHeader) {
  const Bytes sequence = Noise(30, 1);
  // Whether or not the header size already counts the 30 bytes of the sequence header, the result
  // has to say 70.
  for (const DWORD headerSize : {40, 70}) {
    CMediaType type =
        MakeVideoType({.format = FORMAT_MPEG2Video, .headerSize = headerSize, .tail = sequence});
    ASSERT_EQ(ConvertToVideoInfo(type, false), S_OK);
    EXPECT_EQ(BlockOf(type), BlockOf(MakeVideoType({.headerSize = 70, .tail = sequence})));
  }
}

TEST(VideoConversion, LeavesATypeThatItCannotConvertAsItWas) {
  // Each tail falls short of what the header announces: 4 bytes where 45 claims 5, 11 where three
  // masks take 12, and 1023 where 256 colours take 1024.
  const VideoTypeRecipe overrunning[] = {{.headerSize = 45, .tail = Bytes(4)},
                                         {.headerSize = 0xFFFFFFFF},
                                         {.code = kBitFields, .tail = Bytes(11)},
                                         {.bits = 8, .tail = Bytes(1023)}};
  for (VideoTypeRecipe recipe : overrunning) {
    CMediaType first = MakeVideoType(recipe);
    EXPECT_EQ(ConvertToVideoInfo2(first), VFW_E_INVALID_MEDIA_TYPE);
    EXPECT_EQ(BlockOf(first), BlockOf(MakeVideoType(recipe)));
    recipe.format = FORMAT_VideoInfo2;
    CMediaType second = MakeVideoType(recipe);
    EXPECT_EQ(ConvertToVideoInfo(second, false), VFW_E_INVALID_MEDIA_TYPE);
    EXPECT_TRUE(second.formattype == FORMAT_VideoInfo2);
  }

  CMediaType type = MakeVideoType({.format = FORMAT_MPEGVideo});
  EXPECT_EQ(ConvertToVideoInfo(type, false), E_INVALIDARG);
  // Only the label changes here; the block was still made for the MPEG-1 structure.
  type.SetFormatType(FORMAT_VideoInfo2);
  EXPECT_EQ(ConvertToVideoInfo(type, false), VFW_E_INVALID_MEDIA_TYPE);
  // Without a format block the answer is E_POINTER, not a complaint about the type.
  FreeMediaType(type);
  EXPECT_EQ(ConvertToVideoInfo(type, false), E_POINTER);

  // The converted block has no room for this header's extension.
  type = MakeVideoType({.format = FORMAT_QGRYVideoInfo, .headerSize = 84});
  EXPECT_EQ(ConvertToVideoInfo2(type), VFW_E_INVALID_MEDIA_TYPE);
}

TEST(VideoConversion, FillsACallersHeaderFromEitherStructure) {
  // The tail is a palette of two colours at four bytes each, the 8 bytes that are cut off below to
  // get the bare header.
  const VideoTypeRecipe recipe = {
      .aspect = {720, 480}, .bits = 8, .colours = 2, .tail = Noise(8, 1)};
  const auto as = [&recipe](const GUID& format) {
    VideoTypeRecipe other = recipe;
    other.format = format;
    return MakeVideoType(other);
  };
  const struct {
    decltype(&GetVideoInfoHeader) get;
    Bytes expected;
  } cases[] = {{GetVideoInfoHeader, BlockOf(as(FORMAT_VideoInfo))},
               {GetVideoInfoHeader2, BlockOf(as(FORMAT_VideoInfo2))}};
  for (const auto& c : cases) {
    const Bytes bare(c.expected.begin(), c.expected.end() - 8);
    for (const GUID& format : {FORMAT_VideoInfo, FORMAT_VideoInfo2}) {
      Bytes block(c.expected.size());
      EXPECT_EQ(c.get(as(format), block, true), S_OK);
      EXPECT_EQ(block, c.expected);
      // One byte too few is an error; the palette is not shortened to fit.
      block.pop_back();
      EXPECT_EQ(c.get(as(format), block, true), E_INVALIDARG);
    }
    Bytes block(bare.size());
    // An MPEG-2 type yields the bare header even though the flag is set, so a buffer without
    // palette space is enough.
    EXPECT_EQ(c.get(as(FORMAT_MPEG2Video), block, true), S_OK);
    EXPECT_EQ(block, bare);
    EXPECT_TRUE(FAILED(c.get(as(FORMAT_MPEGVideo), block, false)));
  }
}

}  // namespace
