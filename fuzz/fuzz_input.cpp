/*
 * Takes typed values off the front of the fuzz input, and ends the program when a requirement
 * fails. The order and width of the reads are the format of the stored corpus, so changing either
 * gives old inputs another meaning.
 */
#include "fuzz/fuzz_input.h"

#include <cstdio>
#include <cstdlib>
#include <numeric>

#include "common/fourcc.h"
#include "common/h264/h264mediatypeconverter.h"
#include "common/media/pixel_format.h"
#include "common/media_guids.h"

void FailRequirement(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: requirement failed: %s\n", file, line, condition);
  std::abort();
}

Bytes FuzzInput::ReadBlock() {
  const size_t size = ReadU16();
  // A length beyond the end is cut down to what remains, so a short input still gives a block.
  return ToBytes(ReadBytes(std::min(size, Remaining())));
}

Bstr FuzzInput::ReadText() {
  const Bytes block = ReadBlock();
  WideString text;
  for (ByteCursor units(block); !units.AtEnd();) text += units.ReadObject<WCHAR>();
  return Bstr(text);
}

GUID FuzzInput::ReadSubtype() {
  const uint8_t form = ReadU8();
  const uint32_t code = ReadU32();
  // Unknown serves as the number of pixel formats: the remainder stays below it, so it has to come
  // behind the real ones.
  constexpr auto kPixelFormats = static_cast<uint32_t>(PixelFormat::Unknown);
  const GUID subtypes[] = {FourccSubtype(code), IsoSubtype(code), MEDIASUBTYPE_UTF8,
                           kSubtypeH264Stream,
                           GetPixelFormatSubtype(PixelFormat(code % kPixelFormats))};
  return subtypes[form % std::size(subtypes)];
}

CMediaType FuzzInput::ReadMediaType() {
  CMediaType type;
  type.SetType(Pick({MEDIATYPE_Video, MEDIATYPE_Audio, MEDIATYPE_Subtitle, MEDIATYPE_Stream}));
  type.SetSubtype(ReadSubtype());
  type.SetFormatType(
      Pick({FORMAT_VideoInfo, FORMAT_VideoInfo2, FORMAT_MPEG2Video, FORMAT_MPEGVideo,
            FORMAT_QGRYVideoInfo, FORMAT_WaveFormatEx, FORMAT_SubtitleInfo, GUID_NULL}));
  REQUIRE(SUCCEEDED(type.SetFormat(ReadBlock())));
  return type;
}

void Touch(ByteView bytes) {
  // The volatile result keeps the optimizer from dropping the sum and, with it, the reads.
  [[maybe_unused]] const volatile unsigned sum = std::accumulate(bytes.begin(), bytes.end(), 0u);
}
