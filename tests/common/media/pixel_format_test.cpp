/*
 * Checks how uncompressed video types are laid out, built, recognised and altered, from row
 * strides to palettes, rectangles, aspects and black frames. Types come from two sources: Build
 * goes through BuildVideoMediaType, the code under test, while MakeVideoType assembles a block
 * from a recipe and so can also express odd or broken types. Many expectations compare whole
 * format blocks, which makes them sensitive to each field of the structures. Shrinking a block by
 * hand then shows which calls notice that a structure or palette no longer fits.
 */
#include "common/media/pixel_format.h"

#include <gtest/gtest.h>

#include "common/com_ptr.h"
#include "common/media/black_frame.h"
#include "common/media/palette.h"
#include "common/media/uncompressed_type.h"
#include "common/media/video_geometry.h"
#include "support/video_types.h"

namespace {

using enum PixelFormat;

// The format type has to be set first, because BuildVideoMediaType reads it to choose the
// structure it builds. The duration 400'000 is in units of 100 ns, which makes 25 frames a second.
CMediaType Build(PixelFormat format, Ratio size = {48, 32},
                 const GUID& formatType = FORMAT_VideoInfo) {
  CMediaType type;
  type.SetFormatType(formatType);
  EXPECT_EQ(BuildVideoMediaType(type, GetPixelFormatSubtype(format), size, 400'000, format), S_OK);
  return type;
}

TEST(PixelFormats, LayOutWholePixelBlocks) {
  // Widths are rounded to whole pixel blocks, then rows to the format's row unit. V210 at 1280
  // rounds up to 1284, a multiple of 6; its rows come in units of 48 pixels in 128 bytes, so 27
  // units give 3456. Rgb24 at 5 pixels needs 15 bytes and is padded to 16. A negative height keeps
  // its sign while the image size stays positive.
  const struct {
    PixelFormat format;
    Ratio size;
    bool roundUp;
    Ratio aligned;
    LONG stride, imageSize;
  } cases[] = {{I420, {641, 481}, true, {642, 482}, 642, 642 * 482 + 321 * 482},
               {Nv12, {641, -481}, false, {640, -480}, 640, 460'800},
               {Nv12, {640, -480}, true, {640, -480}, 640, 460'800},
               {P010, {64, 32}, false, {64, 32}, 128, 6144},
               {V210, {1920, 2}, false, {1920, 2}, 5120, 10'240},
               {V210, {1280, 1}, true, {1284, 1}, 3456, 3456},
               {Y41p, {9, 3}, true, {16, 3}, 24, 72},
               {Rgb24, {5, 3}, false, {5, 3}, 16, 48},
               {Rgb1, {33, 2}, false, {33, 2}, 8, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    PixelFormatLayout layout{};
    ASSERT_EQ(GetPixelFormatLayout(c.format, c.size, c.roundUp, &layout), S_OK);
    EXPECT_EQ(layout.size, c.aligned);
    EXPECT_EQ(layout.stride, c.stride);
    EXPECT_EQ(layout.imageSize, c.imageSize);
    VisibleArea area{};
    // A type built from the aligned size must report the same stride, which ties the layout code
    // to the code that reads types.
    EXPECT_EQ(GetVideoVisibleSizeAndStride(Build(c.format, c.aligned), &area), S_OK);
    EXPECT_EQ(area.stride, c.stride);
  }

  PixelFormatLayout layout{};
  // Width 1 rounds down to nothing. At 40'000 square the luma plane of 1.6 billion bytes still
  // fits a LONG, but with chroma the image reaches 2.4 billion and does not.
  for (const Ratio size :
       {Ratio{1, 2}, {2, 0}, {-2, 2}, {40'000, 40'000}, {INT32_MAX, INT32_MIN}}) {
    EXPECT_EQ(GetPixelFormatLayout(I420, size, false, &layout), E_INVALIDARG);
  }
  EXPECT_EQ(GetPixelFormatLayout(Unknown, {2, 2}, false, &layout), VFW_E_INVALID_MEDIA_TYPE);
}

TEST(PixelFormats, AreRecognisedInTheTypesBuiltForThem) {
  // The bounds rest on the numeric order of PixelFormat: 0 to 28 are the formats that can be
  // built, and 0 to 10 the bottom-up RGB ones. A format inserted among them moves both numbers.
  for (int id = 0; id <= 28; ++id) {
    SCOPED_TRACE(id);
    const auto format = static_cast<PixelFormat>(id);
    const CMediaType type = Build(format);
    LONG size = 0;
    // The standard palette of one bit is black and white.
    EXPECT_EQ(GetPixelFormatId(type), format == Rgb1 ? Rgb1Grey : format);
    EXPECT_EQ(IsBottomUpRgbVideoType(type), id <= 10);
    EXPECT_EQ(GetVideoImageByteSize(type, &size), S_OK);
    EXPECT_EQ(static_cast<ULONG>(size), type.lSampleSize);
  }
  // A negative height means that rows run from top to bottom.
  EXPECT_FALSE(IsBottomUpRgbVideoType(Build(Rgb24, {4, -4})));
  EXPECT_EQ(GetPixelFormatId(MakeVideoType({.code = FourCC("v210")})), V210);
  EXPECT_EQ(GetPixelFormatId(MakeVideoType({.code = FourCC("QGRY"), .bits = 8})), Unknown);
  // At four bytes a colour, 2^30 colours take 2^32 bytes, which would wrap to 0 in 32-bit
  // arithmetic and seem to fit.
  EXPECT_EQ(GetPixelFormatId(MakeVideoType({.code = FourCC("QGRY"), .colours = 1 << 30})), Unknown);
}

TEST(UncompressedType, IsBuiltWhole) {
  CMediaType type = Build(Rgb565, {3, -2}, FORMAT_VideoInfo2);
  const Bytes rect = Hex("00000000 00000000 03000000 02000000");
  // Three 16-bit pixels take 6 bytes, padded to 8, so two rows make 16 bytes. At 25 frames a
  // second that is 3200 bits, the 800C0000 of the bit rate. Only the bitmap header keeps the
  // height as -2; the rectangles and the aspect use 2. The three colour masks follow the header.
  EXPECT_EQ(BlockOf(type), Join({rect, rect,
                                 Hex("800C0000 00000000 801A060000000000 00000000 00000000 "
                                     "03000000 02000000 00000000 00000000"
                                     "28000000 03000000 FEFFFFFF 0100 1000 03000000 10000000"),
                                 Bytes(16), Hex("00F80000 E0070000 1F000000")}));
  EXPECT_TRUE(type.majortype == MEDIATYPE_Video && type.bFixedSizeSamples);

  type.SetFormatType(FORMAT_MPEG2Video);
  EXPECT_EQ(BuildVideoMediaType(type, GUID_NULL, {2, 2}, 1, Yuy2), VFW_E_TYPE_NOT_ACCEPTED);
}

TEST(UncompressedType, AudioIsAcceptedAsTheFlagsSay) {
  // Tag 1 is PCM and 3 is floating point. 18 bytes is the size of WAVEFORMATEX, and a block of 17
  // is refused even when any audio is welcome.
  const struct {
    WORD tag;
    size_t size;
    DWORD flags;
    bool accepted;
  } cases[] = {{1, 18, kAcceptPcmAudio, true},
               {3, 18, kAcceptPcmAudio, false},
               {3, 18, kAcceptAnyAudio, true},
               {1, 17, kAcceptAnyAudio, false},
               {1, 18, 0, false}};
  for (const auto& c : cases) {
    CMediaType type;
    type.SetType(MEDIATYPE_Audio);
    type.SetSubtype(MEDIASUBTYPE_WAVE);
    type.SetFormatType(FORMAT_WaveFormatEx);
    type.SetFormat(Join({BytesOfObject(c.tag), Bytes(c.size - 2)}));
    EXPECT_EQ(IsAcceptableAudioType(type, c.flags), c.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
  }
}

TEST(Palettes, HoldTheStandardColours) {
  // An Rgb8 index holds three bits of red, three of green and two of blue. For 010'101'01 that is
  // red 2/7, green 5/7 and blue 1/3 of 255: 73, 182 and 85, or 49, B6 and 55 in hexadecimal.
  const struct {
    PixelFormat format;
    size_t index;
    const char* blueGreenRed;
  } cases[] = {{Rgb8, 0b010'101'01, "55 B6 49 00"}, {Rgb8, 255, "FF FF FF 00"},
               {Rgb8Grey, 77, "4D 4D 4D 00"},       {Rgb4, 1, "00 00 80 00"},
               {Rgb4, 14, "FF FF 00 00"},           {Rgb4Grey, 2, "22 22 22 00"}};
  for (const auto& c : cases) {
    const CMediaType type = Build(c.format);
    EXPECT_EQ(ToBytes(GetVideoPalette(type).subspan(4 * c.index, 4)), Hex(c.blueGreenRed));
  }
}

TEST(Palettes, AreGreyRampsWithinTwoLevels) {
  for (const int level : {125, 126, 130, 131}) {
    CMediaType type = Build(Rgb8Grey);
    // The palette starts after the 88 bytes of the VideoInfo structure, at four bytes an entry.
    // Entry 128 should hold 128, so 126 and 130 are just close enough.
    std::fill_n(type.pbFormat + 88 + 4 * 128, 3, level);
    EXPECT_EQ(IsGreyPaletteVideoInfo(FormatBytes(type)), level == 126 || level == 130) << level;
  }
}

TEST(Palettes, AreCopiedAndReadOnlyWhereTheyFit) {
  const CMediaType grey = Build(Rgb8Grey);
  CMediaType target = Build(Rgb8, {4, 4}, FORMAT_VideoInfo2);
  // Sixteen colours are not taken for a target of 256. The grey palette is, although its source
  // uses the other structure.
  EXPECT_EQ(CopyPaletteBetweenTypes(target, Build(Rgb4)), E_INVALIDARG);
  EXPECT_EQ(CopyPaletteBetweenTypes(target, grey), S_OK);
  EXPECT_TRUE(IsGreyPaletteVideoInfo2(FormatBytes(target)));

  // One byte less and the last palette entry is incomplete, so the target counts as having no
  // palette at all.
  target.ReallocFormatBuffer(target.cbFormat - 1);
  EXPECT_FALSE(HasPaletteSpace(target) || IsGreyPaletteVideoType(target));
  EXPECT_EQ(CopyPaletteBetweenTypes(target, grey), E_INVALIDARG);
}

TEST(VideoGeometry, ClipsTheTargetRectangleToTheFrame) {
  // An empty rectangle stands for the whole frame. In the last case right minus left exceeds 32
  // bits, so the edges have to be clipped before they are subtracted.
  const struct {
    RECT target;
    Ratio visible;
    bool isCropped;
  } cases[] = {{{}, {720, 480}, false},
               {{0, 0, 720, 480}, {720, 480}, false},
               {{8, 0, 712, 600}, {704, 480}, true},
               {{INT32_MIN, 0, INT32_MAX, 1}, {720, 1}, true}};
  for (const auto& c : cases) {
    const CMediaType type = MakeVideoType({.size = {720, -480}, .target = c.target});
    VisibleArea area{};
    RECT source, target;
    EXPECT_EQ(GetVideoVisibleSizeAndStride(type, &area), S_OK);
    EXPECT_EQ(area.size, c.visible);
    EXPECT_EQ(area.rows, 480);
    EXPECT_EQ(GetVideoRects(type, &source, &target), c.isCropped);
    // GetVideoRects hands out the rectangle as stored; only the visible area is clipped.
    EXPECT_EQ(target.right, c.target.right);
  }
}

// The frame is 720x480, so 3:2 is what square pixels give and the block stays as it is. 16:9 needs
// the aspect fields of VideoInfo2, and the type is converted.
TEST(VideoGeometry, ChangesTheStructureOnlyForAnAspectThatItCannotState) {
  CMediaType type = MakeVideoType({});
  EXPECT_EQ(SetVideoPictureAspect(type, {3, 2}), S_OK);
  EXPECT_EQ(BlockOf(type), BlockOf(MakeVideoType({})));
  EXPECT_EQ(SetVideoPictureAspect(type, {16, 9}), S_OK);
  EXPECT_EQ(BlockOf(type),
            BlockOf(MakeVideoType({.format = FORMAT_VideoInfo2, .aspect = {16, 9}})));
  type.ReallocFormatBuffer(60);
  EXPECT_EQ(SetVideoPictureAspect(type, {4, 3}), VFW_E_INVALIDMEDIATYPE);
}

TEST(VideoGeometry, CarriesAnAspectOverToAnotherType) {
  CMediaType source = MakeVideoType({.format = FORMAT_VideoInfo2, .aspect = {853, 480}});
  FormatAs<VIDEOINFOHEADER2>(source)->dwInterlaceFlags = 1;

  CMediaType plain = MakeVideoType({.size = {720, -480}});
  ASSERT_EQ(ApplyVideoInfo2Aspect(plain, source), S_OK);
  // VideoInfo has no aspect fields, so the frame itself is resized: 480 rows at 853:480 give 853
  // columns, taken down to the even 852. The height keeps its sign, and the image size follows at
  // two bytes a pixel.
  CMediaType expected =
      MakeVideoType({.size = {852, -480}, .source = {0, 0, 852, 480}, .target = {0, 0, 852, 480}});
  GetVideoBitmapInfoHeader(expected)->biSizeImage = 852 * 480 * 2;
  EXPECT_EQ(BlockOf(plain), BlockOf(expected));
  EXPECT_EQ(plain.lSampleSize, 852u * 480 * 2);

  CMediaType second = MakeVideoType({.format = FORMAT_VideoInfo2, .size = {852, 400}});
  ASSERT_EQ(ApplyVideoInfo2Aspect(second, source), S_OK);
  // A VideoInfo2 target gets the aspect in its own fields, with the same even 852, and takes over
  // the interlace flags too.
  EXPECT_EQ(PictureAspect(*FormatAs<VIDEOINFOHEADER2>(second)), (Ratio{852, 480}));
  EXPECT_EQ(FormatAs<VIDEOINFOHEADER2>(second)->dwInterlaceFlags, 1u);

  // 111 is one byte short of the structure. The error tells which side is at fault: one code for
  // the target, another for the source.
  second.ReallocFormatBuffer(111);
  EXPECT_EQ(ApplyVideoInfo2Aspect(second, source), VFW_E_INVALID_MEDIA_TYPE);
  EXPECT_EQ(ApplyVideoInfo2Aspect(source, second), E_UNEXPECTED);
}

TEST(BlackFrame, FillsNoMoreThanThePictureOrTheBuffer) {
  // Each buffer starts as FF, so a byte left alone shows. I420 at 3x1 has 3 luma and 2 + 2 chroma
  // bytes, and the eighth byte lies beyond the picture. The NV12 buffer is much smaller than its
  // frame and is split two to one between luma and chroma: 5 and 2 of its 8 bytes, with one left
  // over.
  const struct {
    VideoTypeRecipe recipe;
    const char* expected;
  } cases[] = {{{}, "10 80 10 80 FF"},
               {{.code = FourCC("I420"), .size = {3, -1}}, "10 10 10 80 80 80 80 FF"},
               {{.code = FourCC("NV12")}, "10 10 10 10 10 80 80 FF"},
               {{.code = FourCC("YV12"), .size = {-1, INT32_MIN}}, "10 10 10 10 80 80"},
               {{.code = 0}, "00 00 00"}};
  for (const auto& c : cases) {
    Bytes picture(Hex(c.expected).size(), 0xFF);
    FillBlack(MakeVideoType(c.recipe), picture);
    EXPECT_EQ(picture, Hex(c.expected));
  }
}

TEST(BlackFrame, FillsTheActualDataOfASample) {
  ComPtr<IMemAllocator> allocator;
  ALLOCATOR_PROPERTIES request{1, 4, 1, 0}, actual{};
  ComPtr<IMediaSample> sample;
  BYTE* data = nullptr;
  ASSERT_EQ(allocator.CreateInstance(CLSID_MemoryAllocator), S_OK);
  ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
  // The allocator hands out buffers only after Commit.
  ASSERT_EQ(allocator->Commit(), S_OK);
  ASSERT_EQ(allocator->GetBuffer(sample.Put(), nullptr, nullptr, 0), S_OK);
  sample->GetPointer(&data);
  std::fill_n(data, 4, 0xFF);
  // The buffer holds four bytes but only two count as data, so the last two must keep their FF.
  sample->SetActualDataLength(2);

  EXPECT_EQ(FillSampleBlack(MakeVideoType({}), sample.Get()), S_OK);
  EXPECT_EQ(ToBytes({data, 4}), Hex("10 80 FF FF"));
  EXPECT_EQ(FillSampleBlack(MakeVideoType({}), nullptr), E_POINTER);
}

}  // namespace
