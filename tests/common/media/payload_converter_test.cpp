/*
 * Feeds hand-built byte strings to the JPEG, UTF-8 and YUY2 payload converters and compares what
 * comes out byte for byte. The helpers assemble one JPEG field twice: as it goes in, with an AVI1
 * segment, and as it comes out, with an 'mjpg' segment and Huffman tables. Both forms share
 * kTables and kScan, so a change to either constant shifts the sizes and offsets written into
 * helpers and cases. Several tests keep one converter across calls, because field order and
 * buffers outlive a call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "common/media/jpeg_converter.h"
#include "common/media/jpeg_huffman_tables.h"
#include "common/media/utf8_converter.h"
#include "common/media/yuv2_converter.h"
#include "common/result.h"
#include "support/allocation_faults.h"
#include "support/media_programs.h"
#include "support/scratch.h"

namespace {

// Copies the output into a Bytes of its own, so that a later call on the same converter, which may
// reuse its buffer, cannot alter a result already taken.
Bytes Converted(CBaseConverter& converter, ByteView in) {
  ByteView out;
  EXPECT_EQ(converter.Convert(in, &out), S_OK);
  return ToBytes(out);
}

const Bytes kSoi = Hex("FFD8");
const Bytes kTables = Hex("FFDB 0003 11  FFC0 0004 2222");
const Bytes kScan = Hex("FFDA 0003 33  444444 FFD9");

// The segment takes 18 bytes: 2 for the marker, 2 for the length, 4 for 'AVI1', 2 for polarity and
// a zero byte, and 8 for the sizes. The length says 16 because it leaves out the marker.
Bytes Avi1(uint8_t polarity, uint32_t paddedSize, uint32_t unpaddedSize) {
  return Join({Hex("FFE0 0010 'AVI1'"), BigEndian<2>(polarity << 8), BigEndian<4>(paddedSize),
               BigEndian<4>(unpaddedSize)});
}

// 41 bytes and 3 of padding.
Bytes AviField(uint8_t polarity, uint32_t paddedSize = 44, uint32_t unpaddedSize = 41) {
  return Join({kSoi, Avi1(polarity, paddedSize, unpaddedSize), kTables, kScan, Hex("000000")});
}

// What becomes of such a field: 487 bytes and the padding.
Bytes QuickTimeField(uint32_t size, uint32_t nextField) {
  // Offsets count from the start of the field: quantisation table at 46 (2 + 44), Huffman segment
  // at 57 (46 + 11), frame header at 51 (46 + 5), scan at 477 (57 + 420) and its data at 482.
  return Join({kSoi, Hex("FFE1 002A 00000000 'mjpg'"), BigEndian<4>(size), BigEndian<4>(490),
               BigEndian<4>(nextField), Hex("0000002E 00000039 00000033 000001DD 000001E2"),
               kTables, kDefaultHuffmanSegment, kScan, Hex("000000")});
}

std::pair<bool, bool> FieldInfo(const CJPEGConverter& converter) {
  std::pair<bool, bool> info;
  EXPECT_EQ(converter.GetFieldInfo(&info.first, &info.second), S_OK);
  return info;
}

// Cuts an image's Huffman tables out.
Bytes TakeHuffmanSegment(Bytes* image) {
  const Bytes marker = Hex("FFC4 01A2");
  const auto start = std::search(image->begin(), image->end(), marker.begin(), marker.end());
  // 420 is the segment length 0x01A2, or 418, plus the two marker bytes. If the marker is not
  // found, start equals end and the distance of 0 throws as well.
  if (image->end() - start < 420) throw std::runtime_error("no typical tables");
  const Bytes segment(start, start + 420);
  image->erase(start, start + 420);
  return segment;
}

}  // namespace

TEST(JpegConverter, InsertsTheTablesThatARealEncoderUses) {
  const std::string original = MakeClip(
      "typical.jpg", "-f lavfi -i testsrc2=s=64x48 -frames:v 1 -c:v mjpeg -huffman default");
  Bytes image = LoadFile(original);
  CJPEGConverter converter;
  EXPECT_EQ(Converted(converter, image), image);

  EXPECT_EQ(TakeHuffmanSegment(&image), ToBytes(kDefaultHuffmanSegment));
  const std::string restored = ScratchPath("restored.jpg");
  SaveFile(restored, Converted(converter, image));
  EXPECT_EQ(LoadFile(restored).size(), image.size() + 420);
  EXPECT_EQ(DecodePictures(restored), DecodePictures(original));
}

TEST(JpegConverter, MarksBothFieldsAndRemembersTheirOrder) {
  CJPEGConverter converter;
  const Bytes progressive = Join({kSoi, Avi1(0, 0, 0), kTables});
  EXPECT_EQ(Converted(converter, Join({progressive, kScan})),
            Join({progressive, kDefaultHuffmanSegment, kScan}));
  EXPECT_EQ(FieldInfo(converter), std::pair(false, true));

  const Bytes expected = Join({QuickTimeField(487, 490), QuickTimeField(487, 0)});
  EXPECT_EQ(Converted(converter, Join({AviField(1), AviField(2)})), expected);
  EXPECT_EQ(FieldInfo(converter), std::pair(true, true));
  EXPECT_EQ(Converted(converter, Join({AviField(2), AviField(1), Hex("0000")})), expected);
  // Data that already has 'mjpg' segments passes unchanged and leaves the remembered order alone,
  // so the flags below still describe the fields 2 and 1 converted before it.
  EXPECT_EQ(Converted(converter, expected), expected);
  EXPECT_EQ(FieldInfo(converter), std::pair(true, false));
  EXPECT_EQ(converter.GetFieldInfo(nullptr, nullptr), E_POINTER);
}

TEST(JpegConverter, AddsNoSecondFieldMarker) {
  const Bytes marked = QuickTimeField(487, 0);
  CJPEGConverter converter;
  // The padded size 508 is 2 for the start marker, 18 for AVI1 and the 488 remaining bytes of the
  // marked field; 505 leaves out the padding.
  EXPECT_EQ(Converted(converter, Join({kSoi, Avi1(1, 508, 505), ByteView(marked).subspan(2)})),
            marked);
}

// An unpadded size of 0 or beyond the padded one, or a padded size covering only 18 of 44 bytes,
// does not stop the conversion. The field is then described as 490 bytes, its padding counted in.
TEST(JpegConverter, DescribesWhatIsThereWhenFieldSizesDisagree) {
  const Bytes withoutMarker = Join({kSoi, kTables, kScan, Hex("000000")});
  const Bytes twoFields = Join({QuickTimeField(487, 490), QuickTimeField(490, 0)});
  const struct {
    Bytes in, out;
  } cases[] = {{AviField(1, 44, 0), QuickTimeField(490, 490)},
               {AviField(1, 44, 0xFFFFFFFF), QuickTimeField(490, 490)},
               {AviField(1, 18, 18), QuickTimeField(490, 490)},
               {Join({AviField(1), AviField(2, 88, 88)}), twoFields},
               {Join({AviField(1), withoutMarker}), twoFields}};
  CJPEGConverter converter;
  for (const auto& c : cases) EXPECT_EQ(Converted(converter, c.in), c.out) << &c - cases;

  ByteView out;
  // Sizes that cannot be true are refused: 45 passes the 44 bytes present, and 17 would end inside
  // the 18-byte AVI1 segment.
  EXPECT_EQ(converter.Convert(AviField(1, 45), &out), QXMM_E_INVALID_DATA);
  EXPECT_EQ(converter.Convert(AviField(1, 17), &out), QXMM_E_INVALID_DATA);
}

TEST(JpegConverter, PassesOnFramesWithoutAScan) {
  CJPEGConverter converter;
  // Among these are a segment length of 1, less than the length field itself, one of 0x7000 that
  // overruns the frame, and an AVI1 segment cut short.
  for (const Bytes& frame :
       {Bytes(), Hex("FF"), Hex("'RIFF'"), Join({kSoi, Hex("00"), kTables, kScan}),
        Join({kSoi, Hex("FFDB 0001"), kScan}), Join({kSoi, Hex("FFDB 7000"), kScan}),
        Join({kSoi, Hex("FFE0 0010 'AVI1' 01")}), Join({kSoi, Avi1(1, 20, 20), kTables})}) {
    EXPECT_EQ(Converted(converter, frame), frame);
  }
}

TEST(Utf8Converter, PrefixesTheLengthAndCutsLongTextsBetweenCharacters) {
  CUTF8Converter converter;
  EXPECT_EQ(Converted(converter, Hex("'Hello'")), Hex("0005 'Hello'"));
  EXPECT_EQ(Converted(converter, {}), Hex("0000"));

  // The limit is 65535, the largest two-byte length. 65532 letters and a four-byte character make
  // 65536, so the whole character goes and 65532 remain. The last case has continuation bytes
  // without a lead byte, and there the cut falls at the limit itself.
  const struct {
    size_t letters;
    const char* end;
    size_t kept;
  } cases[] = {{65531, "F09F8EA5", 65535},  {65532, "F09F8EA5", 65532},
               {65533, "C3A4 C3A4", 65535}, {65534, "C3A4", 65534},
               {70000, "", 65535},          {65530, "808080808080", 65535}};
  for (const auto& c : cases) {
    const Bytes text = Join({Bytes(c.letters, 'a'), Hex(c.end)});
    EXPECT_TRUE(Converted(converter, text) ==
                Join({BigEndian<2>(c.kept), ByteView(text).first(c.kept)}))
        << c.letters;
  }
}

TEST(Yuv2Converter, ChangesTheSignOfChromaInWholeGroups) {
  CYUV2Converter converter;
  // Chroma is every second byte, and its top bit flips: 80 becomes 00 and 7F becomes FF. The last
  // two bytes form no group of four and stay as they are.
  EXPECT_EQ(Converted(converter, Hex("10 80 20 7F 30 40")), Hex("10 00 20 FF 30 40"));
}

TEST(PayloadConverters, SurviveLackOfMemoryAndThenReuseTheirBuffers) {
  CJPEGConverter jpeg;
  CUTF8Converter text;
  CYUV2Converter yuv;
  const Bytes sample = Join({AviField(1), AviField(2)});
  for (CBaseConverter* converter : std::array<CBaseConverter*, 3>{&jpeg, &text, &yuv}) {
    const auto convertWithoutMemory = [&] {
      const AllocationFault fault(0);
      ByteView out;
      return converter->Convert(sample, &out);
    };
    EXPECT_EQ(convertWithoutMemory(), E_OUTOFMEMORY);
    EXPECT_FALSE(Converted(*converter, sample).empty());
    // The same input needs no new memory once a conversion has succeeded, so it now works even
    // while allocation fails.
    EXPECT_EQ(convertWithoutMemory(), S_OK);
  }
}
