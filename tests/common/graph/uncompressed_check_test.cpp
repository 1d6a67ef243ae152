/*
 * Builds video types and checks which uncompressed formats are accepted under which bit of a mask.
 * Each case is tried with one bit at a time, so a type that passes under a wrong bit shows up as
 * well as one that is refused.
 */
#include "common/graph/uncompressed_check.h"

#include <gtest/gtest.h>

#include "common/fourcc.h"
#include "common/media/media_type.h"
#include "support/test_bytes.h"

namespace {

using enum VideoFormatChoice;

// The trailing bytes follow the bitmap header and hold the palette or the colour masks. An 8-bit
// type declares two palette entries.
CMediaType Video(const GUID& subtype, WORD bits, DWORD compression, const char* trailing = "",
                 LONG width = 4, LONG height = 4) {
  VIDEOINFOHEADER header{};
  header.bmiHeader = {40, width, height, 1, bits, compression, 0, 0, 0, bits == 8 ? 2u : 0u, 0};
  CMediaType type;
  type.SetType(MEDIATYPE_Video);
  type.SetSubtype(subtype);
  type.SetFormatType(FORMAT_VideoInfo);
  type.SetFormat(Join({BytesOfObject(header), Hex(trailing)}));
  return type;
}

CMediaType Coded(uint32_t code, WORD bits, LONG width, LONG height) {
  return Video(FourccSubtype(code), bits, SwapFourCC(code), "", width, height);
}

TEST(UncompressedCheck, EachTypeIsAcceptedByItsOwnMaskBitsOnly) {
  // Three little-endian masks, 0xF800, 0x07E0 and 0x001F, for 5, 6 and 5 bits.
  const char* masks565 = "00F80000 E0070000 1F000000";
  // Palette entries are blue, green, red and a spare byte: black and white pass as grey too, black
  // and blue only as colour. RGB565 needs all three masks, as 16 bits under BI_RGB mean 5-5-5.
  // YUY2 shares colour between two pixels of a row, so width 3 fails and height 3 passes. YV12
  // also halves the rows, so height 3 fails, while -4 is fine.
  const struct {
    CMediaType type;
    uint32_t acceptedBy;
  } cases[] = {
      {Video(MEDIASUBTYPE_RGB8, 8, BI_RGB, "00000000 FFFFFF00"), 0x0003},
      {Video(MEDIASUBTYPE_RGB8, 8, BI_RGB, "00000000 FF000000"), 0x0002},
      {Video(MEDIASUBTYPE_ARGB1555, 16, BI_RGB), 0x0004},
      {Video(MEDIASUBTYPE_RGB555, 16, BI_BITFIELDS, masks565), 0},
      {Video(MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, masks565), 0x0008},
      {Video(MEDIASUBTYPE_RGB565, 16, BI_BITFIELDS, "00F80000 E0070000"), 0},
      {Video(MEDIASUBTYPE_RGB565, 16, BI_RGB), 0},
      {Video(MEDIASUBTYPE_RGB24, 24, BI_RGB), 0x0010},
      {Video(MEDIASUBTYPE_RGB24, 24, BI_BITFIELDS), 0},
      {Video(MEDIASUBTYPE_ARGB32, 32, BI_BITFIELDS, "0000FF00 00FF0000 FF000000"), 0x0020},
      {Coded(FourCC("YUY2"), 16, 4, 3), 0x0040},
      {Coded(FourCC("YUY2"), 16, 3, 4), 0},
      {Coded(FourCC("YV12"), 12, 4, -4), 0x0100},
      {Coded(FourCC("YV12"), 12, 4, 3), 0},
      {Coded(FourCC("QGRY"), 16, 3, 3), 0x0400},
  };
  for (const auto& c : cases) {
    uint32_t acceptedBy = 0;
    // The bit is shifted out after 32 rounds, which ends the loop.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
      if (CheckUncompressedVideoType(c.type, bit, Either) == S_OK) acceptedBy |= bit;
    }
    EXPECT_EQ(acceptedBy, c.acceptedBy) << "case " << &c - cases;
  }
}

TEST(UncompressedCheck, TellsAnUnwantedFormatTypeFromABrokenBlock) {
  CMediaType type = Video(MEDIASUBTYPE_RGB24, 24, BI_RGB);
  EXPECT_EQ(CheckUncompressedVideoType(type, kAcceptRgb24, VideoInfo2), VFW_E_TYPE_NOT_ACCEPTED);
  type.SetFormatType(FORMAT_VideoInfo2);
  EXPECT_EQ(CheckUncompressedVideoType(type, kAcceptRgb24, VideoInfo), VFW_E_TYPE_NOT_ACCEPTED);
  // The block is still a VIDEOINFOHEADER of 88 bytes, too short for the 112 of VIDEOINFOHEADER2.
  // The check before gives the other error because the format type is judged ahead of the block.
  EXPECT_EQ(CheckUncompressedVideoType(type, kAcceptRgb24, VideoInfo2), VFW_E_INVALID_MEDIA_TYPE);
}

}  // namespace
