/*
 * Compares sample entries for audio, video and text, and the descriptors inside them, with the
 * exact bytes expected. Entry wraps fields in the common header, and AudioEntry and VisualEntry
 * add the fields of their media, so a test spells out just the codec's part. Sizes inside the
 * literals are written by hand and have to change with the content.
 */
#include "isomux/boxes/audio_sample_entries.h"
#include "isomux/boxes/text_sample_entries.h"
#include "isomux/boxes/visual_sample_entries.h"
#include "support/memory_box_stream.h"

namespace {

constexpr uint32_t kRate = 8000 << 16;

Bytes Entry(uint32_t type, ByteView fields) {
  return Join(
      {BigEndian<4>(16 + fields.size()), BigEndian<4>(type), Hex("000000000000 0001"), fields});
}

// Two channels at 8,000 Hz.
Bytes AudioEntry(uint32_t type, uint16_t sampleSize, const std::string& rest) {
  return Entry(type, Join({Bytes(8), Hex("0002"), BigEndian<2>(sampleSize),
                           Hex("00000000 1F400000" + rest)}));
}

// 320 by 240.
Bytes VisualEntry(uint32_t type, const std::string& compressor, const std::string& rest) {
  Bytes name = Hex(compressor);
  // The name field has a fixed 32 bytes; resize fills up with zeros, so an empty name gives 32 of
  // them.
  name.resize(32);
  return Entry(type, Join({Bytes(16), Hex("0140 00F0 00480000 00480000 00000000 0001"), name,
                           Hex("0018 FFFF" + rest)}));
}

TEST(AudioSampleEntries, EndInTheirDecoderConfiguration) {
  CMP4AudioSampleEntry aac(2, 16, kRate, 0x010203, 1, 1, Hex("1210"));
  aac.SetBitRates(0xAA, 0xBB);
  EXPECT_EQ(Written(aac), AudioEntry(FourCC("mp4a"), 16,
                                     "00000027 'esds' 00000000 0319 0001 00"
                                     "0411 40 15 010203 000000AA 000000BB 0502 1210 0601 02"));
  // With no configuration the DecoderSpecificInfo and its four bytes disappear, so the three
  // lengths around it drop by four: 0x27 to 0x23, 0x19 to 0x15 and 0x11 to 0x0D.
  EXPECT_EQ(Written(CMP4AudioSampleEntry(2, 16, kRate, 0x010203, 0, 0, {})),
            AudioEntry(FourCC("mp4a"), 16,
                       "00000023 'esds' 00000000 0315 0001 00"
                       "040D 40 15 010203 00000000 00000000 0601 02"));
  EXPECT_EQ(Written(CAMRAudioSampleEntry(2, 16, kRate)),
            AudioEntry(FourCC("samr"), 16, "00000011 'damr' 'VORN' 00 83FF 00 01"));
  EXPECT_EQ(Written(CGenericAudioSampleEntry(FourCC("alaw"), 2, 16, kRate, Hex("010203"))),
            AudioEntry(FourCC("alaw"), 16, "010203"));
  EXPECT_EQ(Written(CPCMAudioSampleEntry(2, 8, kRate)), AudioEntry(FourCC("raw "), 8, ""));
  EXPECT_EQ(Written(CPCMAudioSampleEntry(2, 24, kRate)), AudioEntry(FourCC("sowt"), 24, ""));
}

TEST(VisualSampleEntries, PutTheirConfigurationBeforeLaterChildren) {
  // A buffer size of 0x1000001 does not fit the 24-bit field and is held at FFFFFF, where
  // truncation would leave 000001.
  CMP4VisualSampleEntry mpeg4(320, 240, 0x1000001, 1, 1, {});
  mpeg4.SetBitRates(0xAA, 0xBB);
  mpeg4.Add<CPixelAspectRatio>(64, 45);
  // Without a configuration the DecoderSpecificInfo is left out, not written empty.
  EXPECT_EQ(Written(mpeg4), VisualEntry(FourCC("mp4v"), "",
                                        "00000023 'esds' 00000000 0315 0001 00"
                                        "040D 20 11 FFFFFF 000000AA 000000BB 0601 02"
                                        "00000010 'pasp' 00000040 0000002D"));

  CH263VisualSampleEntry h263(320, 240);
  const std::string d263 = "0000001F 'd263' 'VORN' 00 0A 00 00000010 'bitr'";
  EXPECT_EQ(Written(h263), VisualEntry(FourCC("s263"), "", d263 + "0000FA00 0001F400"));
  // 'bitr' has the two rates in the opposite order to 'esds', so 0xBB comes first here.
  h263.SetBitRates(0xAA, 0xBB);
  EXPECT_EQ(Written(h263), VisualEntry(FourCC("s263"), "", d263 + "000000BB 000000AA"));

  CGenericVisualSampleEntry fields(FourCC("yuv2"), 320, 240, kDefaultColorBox);
  fields.Add<CFieldInformation>(7);
  fields.Add<CFieldInformation>(0);
  EXPECT_EQ(Written(fields), VisualEntry(FourCC("yuv2"), "",
                                         "00000012 'colr' 'nclc' 0001 0001 0001"
                                         "0000000A 'fiel' 0201 0000000A 'fiel' 0202"));
}

const std::string kAvcName = "0A 'AVC Coding'";
const std::string kIpodBox = "0000001C 'uuid' 6B6840F25F244FC5BA39A51BCF0323F3 00000001";

// The box is cut out only if its type fits the entry and its size stays inside the input, as in
// the first case, which loses two bytes on either side. A size of 0x0B with ten bytes left, a size
// of zero, a size field of three bytes or an 'hvcC' box leaves the input as it is.
TEST(GenericVisualSampleEntry, KeepsJustTheConfigurationBoxWhenItIsWhole) {
  const struct {
    const char* given;
    const char* kept = given;
  } cases[] = {
      {"0102 0000000A 'avcC' AABB 0304", "0000000A 'avcC' AABB"},
      {"0102 0000000B 'avcC' AABB"},
      {"00000000 'avcC' AABB"},
      {"00000A 'avcC' AABB"},
      {"0102 0000000A 'hvcC' AABB"},
      {""},
  };
  for (const auto& c : cases) {
    for (const uint32_t type : {FourCC("avc1"), FourCC("AVC1")}) {
      EXPECT_EQ(Written(CGenericVisualSampleEntry(type, 320, 240, Hex(c.given))),
                VisualEntry(type, kAvcName, c.kept + kIpodBox))
          << c.given;
    }
  }
  for (const uint32_t type : {FourCC("hvc1"), FourCC("hev1")}) {
    EXPECT_EQ(Written(CGenericVisualSampleEntry(type, 320, 240, Hex("01 00000009 'hvcC' AA 02"))),
              VisualEntry(type, "0B 'HEVC Coding'", "00000009 'hvcC' AA"));
  }
}

TEST(AVCVisualSampleEntry, KeepsTheFirstBoxButNeverMoreThanItWasGiven) {
  for (const char* given : {"00000009 'avcC' AA BB", "7FFFFFFF 'avcC' AA"}) {
    // Eighteen characters of text stand for nine bytes. That drops BB from the first input, and is
    // the whole of the second, whose size field claims far more than there is.
    EXPECT_EQ(Written(CAVCVisualSampleEntry(320, 240, Hex(given))),
              VisualEntry(FourCC("avc1"), kAvcName, std::string(given, 18) + kIpodBox));
  }
}

TEST(TextSampleEntries, HoldTheirDefaults) {
  EXPECT_EQ(Written(CTextSampleEntry()),
            Entry(FourCC("text"), Join({Hex("00000001 00000001"), Bytes(35)})));
  EXPECT_EQ(Written(CTX3GSampleEntry()),
            Entry(FourCC("tx3g"), Hex("00000000 00 FF 000000FF 0000000000000000"
                                      "0000 0000 0001 00 10 FFFFFFFF"
                                      "00000012 'ftab' 0001 0001 05 'Arial'")));
}

// Each length byte carries seven bits, high group first, with the top bit set on all but the last:
// 0x80 splits into 1 and 0, hence 81 00. The cases sit on both sides of each change in width.
TEST(Descriptors, WriteTheirLengthSevenBitsToTheByte) {
  const struct {
    size_t length;
    const char* header;
  } cases[] = {{0x7F, "05 7F"},       {0x80, "05 8100"},       {0x3FFF, "05 FF7F"},
               {0x4000, "05 818000"}, {0x1FFFFF, "05 FFFF7F"}, {0x200000, "05 81808000"}};
  for (const auto& c : cases) {
    const Bytes payload(c.length, 0xEE);
    const CDecoderSpecificInfo descriptor(payload);
    MemoryBoxStream stream;
    EXPECT_EQ(descriptor.Write(&stream), S_OK);
    EXPECT_EQ(stream.bytes, Join({Hex(c.header), payload}));
    EXPECT_EQ(descriptor.GetSize(), stream.bytes.size());
  }

  // Lengths of two bytes have to be counted at each level: 200 bytes of info make a 203-byte
  // descriptor, 13 more give 216 (8158), and that with its own header and six more bytes gives 225
  // (8161).
  const Bytes info = Noise(200, 1);
  EXPECT_EQ(Written(CESDBox({0x40, 5, 0, 0, 0}, info)),
            Join({Hex("000000F0 'esds' 00000000 038161 000100 048158 4015"), Bytes(11),
                  Hex("058148"), info, Hex("060102")}));
}

}  // namespace
