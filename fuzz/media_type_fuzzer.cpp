// All that looks into a media type or converts it. The input is a choice of conversion, the size of
// a buffer, and two types.

#include "common/h264/h264mediatypeconverter.h"
#include "common/h264/h265_media_type.h"
#include "common/h264/sequence_header.h"
#include "common/media/black_frame.h"
#include "common/media/media_type_matching.h"
#include "common/media/media_type_text.h"
#include "common/media/palette.h"
#include "common/media/uncompressed_type.h"
#include "common/media/video_geometry.h"
#include "fuzz/fuzz_input.h"

namespace {

// Copying is itself under test: whatever type the input built, Set has to manage it, or the run
// ends at REQUIRE.
CMediaType CopyOf(const AM_MEDIA_TYPE& type) {
  CMediaType copy;
  REQUIRE(SUCCEEDED(copy.Set(type)));
  return copy;
}

// Asks the read-only questions about one type. Most answers are dropped, since a malformed type
// may rightly be refused; what matters is that each call gets through its format block.
void Inspect(const CMediaType& type) {
  Ratio size, aspect;
  // The ratios are used only on success, because a failed call need not have filled them.
  if (SUCCEEDED(GetVideoSizeAndAspect(type, &size, &aspect))) EnlargeToPictureAspect(size, aspect);
  GetVideoPixelAspect(type, &aspect);
  IsSquarePixelVideoType(type);
  GetVideoFrameRate(type);
  VisibleArea area;
  GetVideoVisibleSizeAndStride(type, &area);
  RECT source, target;
  GetVideoRects(type, &source, &target);
  LONG imageSize = 0;
  // A success has to come with a usable size, so an overflow that turned the product negative
  // would show here.
  if (SUCCEEDED(GetVideoImageByteSize(type, &imageSize))) REQUIRE(imageSize >= 0);
  IsBottomUpRgbVideoType(type);
  IsGreyPaletteVideoType(type);
  IsAcceptableAudioType(type, kAcceptPcmAudio);

  Touch(BytesOfText(MediaTypeText(&type)));
  Touch(GetVideoPalette(type));
  Touch(GetVideoHeaderExtension(type).value_or(ByteView()));
  ByteView record;
  if (SUCCEEDED(FindDecoderConfigurationRecord(type, &record))) Touch(record);
}

// What a conversion makes is as hostile as what it was made from.
template <class Conversion>
void Convert(const CMediaType& type, Conversion conversion) {
  // Each conversion works on its own copy. The caller's type stays as it was read, and no
  // conversion depends on what an earlier one left.
  CMediaType converted = CopyOf(type);
  conversion(converted);
  Inspect(converted);
}

void ConvertAlone(const CMediaType& type, uint8_t choice) {
  // Taken from the last enumerator, so the remainder covers the values from 0 up to it. A form
  // added behind the last one is not reached until this line names it.
  constexpr int kH264Forms = static_cast<int>(H264Form::Q264) + 1;
  constexpr int kH265Forms = static_cast<int>(H265Form::StartCodes) + 1;
  Convert(type, [&](CMediaType& t) { ConvertH264MediaType(&t, H264Form(choice % kH264Forms)); });
  Convert(type, [&](CMediaType& t) { ConvertH265MediaType(&t, H265Form(choice % kH265Forms)); });
  Convert(type, [&](CMediaType& t) { ConvertToVideoInfo(t, choice & 1); });
  Convert(type, ConvertToVideoInfo2);
  Convert(type, NormalizeFrameDuration);
  Ratio size, aspect;
  // Building a type from scratch needs a picture size, so types without one stop here. Conversions
  // that need no size belong above this line.
  if (FAILED(GetVideoSizeAndAspect(type, &size, &aspect))) return;
  Convert(type, [&](CMediaType& t) {
    BuildVideoMediaType(t, type.subtype, size, kDefaultFrameDuration, GetPixelFormatId(type));
  });
}

void Combine(const CMediaType& type, const CMediaType& other) {
  // A type has to equal its own copy, even where its format block makes no sense.
  REQUIRE(type == CopyOf(type));
  // The first type alone decides how many grey-scale fields count.
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  const bool isGreyScale = header && header->biCompression == kGreyScaleCompression;
  REQUIRE((type == other) == (other == type) || isGreyScale);
  type.MatchesPartial(other);
  Convert(type, [&](CMediaType& t) { ApplyVideoInfo2Aspect(t, other); });
  Convert(type, [&](CMediaType& t) { CopyPaletteBetweenTypes(t, other); });
  Ratio size, aspect;
  if (FAILED(GetVideoSizeAndAspect(other, &size, &aspect))) return;
  Convert(type, [&](CMediaType& t) { SetVideoPictureAspect(t, aspect); });
}

void FillBuffer(const CMediaType& type, size_t size, bool copyPalette) {
  // The size is unrelated to the type and may be 0, so the calls below have to cope with a buffer
  // too small for a header or a picture.
  Bytes buffer(size);
  FillBlack(type, buffer);
  GetVideoInfoHeader(type, buffer, copyPalette);
  GetVideoInfoHeader2(type, buffer, copyPalette);
  VideoInfo2BlockToVideoInfo(buffer, FormatBytes(type), copyPalette);
}

}  // namespace

// The order of the reads is the input format: choice, buffer size, first type, second type.
// Changing it gives stored inputs another meaning. A size of 5000 becomes 904, and bit 1 of the
// choice also decides about the palette.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput input(data, size);
  const uint8_t choice = input.ReadU8();
  const size_t bufferSize = input.ReadU16() % 2'048;
  const CMediaType type = input.ReadMediaType();
  Inspect(type);
  ConvertAlone(type, choice);
  Combine(type, input.ReadMediaType());
  FillBuffer(type, bufferSize, choice & 2);
  return 0;
}
