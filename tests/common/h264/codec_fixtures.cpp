/*
 * Builds the input of the codec tests and checks their output. Media types get a sequence header
 * behind the format structure, and NAL units are assembled from a text notation as a string of
 * binary digits before they become bytes. Other helpers run a parser over the packets of a clip,
 * or repeat a conversion with one allocation failing at a time.
 */
#include "common/h264/codec_fixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "common/byte_cursor.h"
#include "common/media/video_format.h"
#include "support/allocation_faults.h"
#include "support/media_programs.h"
#include "support/scratch.h"

namespace {

// Highest bit first: 5 in 4 bits is 0101. A shift by 64 or more is undefined, so wider fields get
// zeros in front.
std::string Bits(uint64_t value, int width) {
  std::string bits;
  while (width-- > 0) bits += width < 64 && value >> width & 1 ? '1' : '0';
  return bits;
}

std::string BitsOfField(const std::string& field) {
  // The repetition is resolved first, as what follows the star may have a colon of its own: 3*ue:0
  // becomes 111.
  if (const size_t star = field.find('*'); star != std::string::npos) {
    std::string bits;
    for (int i = std::stoi(field); i > 0; --i) bits += BitsOfField(field.substr(star + 1));
    return bits;
  }
  const size_t colon = field.find(':');
  if (colon == std::string::npos) return field;
  const uint64_t value = std::stoull(field.substr(colon + 1), nullptr, 0);
  // An Exp-Golomb code is value + 1 in binary behind one zero fewer than it has digits. For 5 that
  // is 110 behind 00, five digits in all.
  if (field.starts_with("ue")) return Bits(value + 1, 2 * std::bit_width(value + 1) - 1);
  return Bits(value, std::stoi(field));
}

}  // namespace

CMediaType CodecType(const GUID& subtype, ByteView sequenceHeader, const GUID& formatType) {
  const size_t structureSize = FindVideoFormatKind(formatType)->minimumSize;
  CMediaType type;
  type.SetType(MEDIATYPE_Video);
  type.SetSubtype(subtype);
  type.SetFormatType(formatType);
  EXPECT_EQ(type.SetFormat(Join({Bytes(structureSize), sequenceHeader})), S_OK);

  BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  header->biSize = sizeof *header;
  header->biWidth = 320;
  header->biHeight = 240;
  header->biCompression = subtype.Data1;
  // MPEG2VIDEOINFO has its own field for the length; the other formats count the sequence header
  // in biSize.
  if (formatType == FORMAT_MPEG2Video) {
    FormatAs<MPEG2VIDEOINFO>(type, structureSize)->cbSequenceHeader = sequenceHeader.size();
  } else {
    header->biSize += sequenceHeader.size();
  }
  return type;
}

void ExpectCodecType(const CMediaType& type, const GUID& subtype, ByteView sequenceHeader) {
  EXPECT_TRUE(type.subtype == subtype);
  ByteCursor bitmap(GetVideoBitmapBytes(type));
  const auto header = bitmap.ReadObject<BITMAPINFOHEADER>();
  EXPECT_EQ(header.biWidth, 320);
  EXPECT_EQ(header.biCompression, subtype.Data1);
  // The header counts in biSize whatever the format type, which differs from what CodecType does
  // for MPEG2VIDEOINFO.
  EXPECT_EQ(header.biSize, sizeof header + sequenceHeader.size());
  EXPECT_EQ(ToBytes(bitmap.Rest()), ToBytes(sequenceHeader));
}

Bytes StartCodes(std::initializer_list<ByteView> units) {
  Bytes bytes;
  for (const ByteView unit : units) bytes = Join({bytes, Hex("00000001"), unit});
  return bytes;
}

Bytes LengthPrefixed(size_t lengthSize, std::initializer_list<ByteView> units) {
  Bytes bytes;
  for (const ByteView unit : units) {
    // The last bytes of a big-endian number are its low ones, so 6 in two bytes is 0006. The
    // prefix can have at most four bytes.
    bytes = Join({bytes, ByteView(BigEndian<4>(unit.size())).last(lengthSize), unit});
  }
  return bytes;
}

Bytes NalUnit(std::string_view header, const std::string& fields) {
  std::string bits;
  std::istringstream stream(fields);
  for (std::string field; stream >> field;) bits += BitsOfField(field);
  bits += "10000000";  // the stop bit, and zeros to the end of its byte

  Bytes unit = Hex(header);
  int zeros = 0;
  // Leftover digits that fill no byte are dropped; they are surplus zeros. Three digits of fields
  // take the stop bit and four zeros, and three zeros go.
  for (size_t i = 0; i + 8 <= bits.size(); i += 8) {
    const uint8_t byte = std::stoi(bits.substr(i, 8), nullptr, 2);
    // Two zero bytes and then a byte up to 3 could pass for a start code, so a 3 goes between: 00
    // 00 01 becomes 00 00 03 01.
    if (zeros == 2 && byte <= 3) {
      unit.push_back(3);
      zeros = 0;
    }
    unit.push_back(byte);
    zeros = byte == 0 ? zeros + 1 : 0;
  }
  return unit;
}

Bytes BoxOfClip(const std::string& clip, const char (&type)[5]) {
  const Bytes file = LoadFile(clip);
  // The length stands in the four bytes before the type.
  const ByteView rest = ByteView(file).subspan(ToText(file).rfind(type) - 4);
  return ToBytes(rest.first(ByteCursor(rest).ReadU32()));
}

std::string ParsePictureTypes(CBaseParser* parser, const std::string& clip) {
  std::string types;
  for (const Packet& packet : ProbePackets(clip, "v:0")) {
    // Each packet is judged by itself, with nothing carried over from the one before.
    parser->Reset();
    types += "?IPB"[static_cast<int>(parser->GetPictureType(packet.data))];
  }
  return types;
}

void ExpectSurvivesLackOfMemory(const CMediaType& type,
                                const std::function<HRESULT(CMediaType*)>& convert) {
  // The loop ends at the first index beyond the allocations of the conversion, where nothing was
  // struck and it must succeed.
  for (size_t index = 0;; ++index) {
    CMediaType copy;
    ASSERT_EQ(copy.Set(type), S_OK);
    // Armed after the copy is made, so that only the conversion is hit.
    const AllocationFault fault(index);
    const HRESULT hr = convert(&copy);
    const bool struck = fault.Struck();
    // The fault is still in scope, and the assertion may allocate memory for its message.
    const AllocationFaultPause pause;
    ASSERT_EQ(hr, struck ? E_OUTOFMEMORY : S_OK) << "allocation " << index;
    if (!struck) return;
  }
}
