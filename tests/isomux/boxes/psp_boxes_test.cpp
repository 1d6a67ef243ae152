/*
 * Checks the PSP boxes byte for byte: each test writes a box and compares it with a literal
 * layout. The expected movie box comes from one helper that takes just the title, so its sizes
 * follow the title's length while the other entries stay fixed.
 */
#include "isomux/boxes/psp_boxes.h"

#include "support/memory_box_stream.h"

namespace {

const std::string kMetadataType = "'uuid' 'USMT' 21D24FCEBB88695CFAC9C740";

// Big-endian and terminated.
Bytes Utf16(WideStringView text) {
  Bytes bytes;
  for (const WCHAR unit : text) bytes.insert(bytes.end(), {uint8_t(unit >> 8), uint8_t(unit)});
  return Join({bytes, Bytes(2)});
}

Bytes MovieBoxTitled(WideStringView title) {
  // Without title text the payload is 126 bytes: 10 of header and count, then entries of 42, 12,
  // 50 and 12. Each UTF-16 unit adds two, so "untitled" gives 142.
  const size_t payload = 126 + 2 * title.size();
  return Join({BigEndian<4>(24 + payload), Hex(kMetadataType), BigEndian<4>(payload),
               Hex("'MTDT' 0004 002A 00000004 15C7 0001"), Utf16(OLESTR("Image Converter")),
               BigEndian<2>(12 + 2 * title.size()), Hex("00000001 15C7 0001"), Utf16(title),
               Hex("0032 00000003 55C4 0001"), Utf16(OLESTR("2024/03/05 07:08:09")),
               Hex("000C 0000000B 55C4 0000 FED4")});
}

TEST(ProfBox, DescribesBothTracksWithinThePlayersLimits) {
  const struct {
    uint32_t type;
    std::string profile;
  } cases[] = {{FourCC("avc1"), "'avc1' 014D0015"}, {FourCC("mp4v"), "'mp4v' 00000103"}};
  for (const auto& c : cases) {
    CProfBox box(c.type);
    // Bit rates come out in whole kilobits and capped: 96,999 becomes 0x60 (96), 200,000 stops at
    // 0x80 (128) and 1,500,000 at 0x300 (768).
    box.GetAudio() = {48000, 2, 96'999, 200'000};
    box.GetVideo() = {30 << 16, 320, 240, 512'000, 1'500'000};
    EXPECT_EQ(Written(box),
              Hex("00000094 'uuid' 'PROF' 21D24FCEBB88695CFAC9C740 00000000 00000003"
                  "00000014 'FPRF' 00000000 00000000 00000000"
                  "0000002C 'APRF' 00000000 00000002 'mp4a' 0000020F 00000000"
                  "00000060 00000080 0000BB80 00000002"
                  "00000034 'VPRF' 00000000 00000001" +
                  c.profile + "00000000 00000200 00000300 001E0000 001E0000 0140 00F0 0001 0001"));
  }
}

TEST(PSPMovieBox, HoldsTheDateAndATitleOfWholeCharacters) {
  CPSPMovieBox box(SYSTEMTIME{2024, 3, 2, 5, 7, 8, 9, 500});
  EXPECT_EQ(Written(box), MovieBoxTitled(OLESTR("untitled")));

  box.SetTitle(std::string(3000, 'x').c_str());
  EXPECT_EQ(Written(box), MovieBoxTitled(WideString(511, 'x')));

  // The surrogate pair would end at unit 512, one past the limit of 511, so both halves go and 510
  // units remain.
  const WideString start(510, 0x4E2D);
  box.SetTitle(start + WideString{0xD83D, 0xDE00});
  EXPECT_EQ(Written(box), MovieBoxTitled(start));

  box.SetTitle(nullptr);
  EXPECT_EQ(Written(box), MovieBoxTitled(OLESTR("untitled")));
}

TEST(PSPTrackBox, IsAlwaysTheSame) {
  EXPECT_EQ(Written(CPSPTrackBox()),
            Hex("00000034" + kMetadataType +
                "0000001C 'MTDT' 0001 0012 0000000A 55C4 0000 00000001 00000000"));
}

}  // namespace
