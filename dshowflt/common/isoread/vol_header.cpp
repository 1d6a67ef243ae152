/*
 * Gets the pixel aspect and picture size out of MPEG-4 layer headers. FindVolHeader walks the
 * start codes to the first such header and passes what follows to ParseVolHeader. The helpers
 * share one BitReader, so each must consume exactly its own fields or all later ones are misread.
 */
#include "common/isoread/vol_header.h"

#include <bit>

#include "common/media/bit_reader.h"
#include "common/media/byte_search.h"

namespace {

std::optional<Ratio> ReadPixelAspect(BitReader* bits) {
  constexpr Ratio kFromCode2[] = {{12, 11}, {10, 11}, {16, 11}, {40, 33}};
  constexpr uint32_t kExtended = 15;
  const uint32_t code = bits->ReadBits(4);
  std::optional<Ratio> aspect;
  if (code >= 2 && code <= 5) aspect = kFromCode2[code - 2];
  if (code == kExtended) {
    aspect = Ratio{static_cast<LONG>(bits->ReadBits(8)), static_cast<LONG>(bits->ReadBits(8))};
  }
  return bits->Ok() ? aspect : std::nullopt;
}

bool SkipTiming(BitReader* bits) {
  bits->SkipBits(1);  // marker
  const uint32_t resolution = bits->ReadBits(16);
  bits->SkipBits(1);  // marker
  if (resolution == 0) return false;
  const bool fixedRate = bits->ReadBit();
  // A fixed rate carries an increment just wide enough for resolution - 1: 30 takes 5 bits, and 1
  // still takes one. An increment of zero invalidates the header.
  return !fixedRate || bits->ReadBits(std::bit_width((resolution - 1) | 1)) != 0;
}

LONG ReadDimension(BitReader* bits) {
  bits->SkipBits(1);  // marker
  return static_cast<LONG>(bits->ReadBits(13));
}

}  // namespace

VolHeader ParseVolHeader(ByteView bytes) {
  BitReader bits(bytes);
  VolHeader header;
  bits.SkipBits(9);                      // random_accessible_vol, video_object_type_indication
  if (bits.ReadBit()) bits.SkipBits(7);  // verid and priority
  header.pixelAspect = ReadPixelAspect(&bits);
  if (bits.ReadBit()) {
    bits.SkipBits(3);                       // chroma_format, low_delay
    if (bits.ReadBit()) bits.SkipBits(79);  // vbv_parameters
  }
  const bool isRectangular = bits.ReadBits(2) == 0;
  if (!isRectangular || !SkipTiming(&bits)) return header;
  const Ratio size{ReadDimension(&bits), ReadDimension(&bits)};
  bits.SkipBits(1);  // marker
  // One check covers every read above. A header cut short here keeps its pixel aspect but gets no
  // size.
  if (bits.Ok()) header.size = size;
  return header;
}

VolHeader FindVolHeader(ByteView bytes) {
  for (ByteView unit = FindStartCode(bytes); !unit.empty(); unit = FindStartCode(unit.subspan(1))) {
    // Codes 0x20 to 0x2F introduce a layer header.
    if (unit[0] >> 4 == 2) return ParseVolHeader(unit.subspan(1));
  }
  return {};
}
