/*
 * Checks the one-line descriptions of media types, from complete format blocks to blocks too short
 * for their format type. VideoBlock fills either video header, and TextOf wraps a block in a type
 * and returns its text.
 */
#include "common/media/media_type_text.h"

#include <gtest/gtest.h>

#include "common/fourcc.h"
#include "common/media/media_type.h"
#include "support/test_bytes.h"
#include "support/trace_capture.h"

namespace {

std::string TextOf(const GUID& formatType, ByteView block) {
  CMediaType type;
  type.SetFormatType(formatType);
  EXPECT_EQ(type.SetFormat(block), S_OK);
  return MediaTypeText(&type);
}

template <class Header>
Bytes VideoBlock(uint32_t code, RECT source) {
  Header header{};
  header.rcSource = source;
  header.AvgTimePerFrame = 400'000;
  // The image size agrees with the other fields: 64 * 48 pixels of 2 bytes are 6144.
  header.bmiHeader = {40, 64, 48, 1, 16, SwapFourCC(code), 6144, 0, 0, 0, 0};
  return ToBytes(BytesOfObject(header));
}

TEST(MediaTypeText, DescribesVideoAsFarAsTheBlockGoes) {
  const Bytes grey = VideoBlock<VIDEOINFOHEADER>(FourCC("QGRY"), {0, 0, 64, 48});
  EXPECT_EQ(TextOf(FORMAT_VideoInfo, grey), "Vid QGRY 64 x 48 x 16 400000 (6144 bytes)");
  EXPECT_TRUE(TextOf(FORMAT_VideoInfo, Join({grey, Hex("02000000 0B000000")}))
                  .ends_with(" bytes) lowBit=2, highBit=11"));
  // The 88 bytes of a VIDEOINFOHEADER are too few for a VIDEOINFOHEADER2, so only size and address
  // are printed. The address varies, hence the comparison of the start alone.
  EXPECT_TRUE(TextOf(FORMAT_VideoInfo2, grey).starts_with("Vid cbFormat = 88 pbFormat=0x"));

  const Bytes cropped = VideoBlock<VIDEOINFOHEADER2>(FourCC("dv  "), {1, 2, 60, 40});
  EXPECT_EQ(TextOf(FORMAT_VideoInfo2, cropped),
            "Vid Comp=0x20207664 64 x 48 x 16 400000 (0:0) rcTarget=(1,2 60,40)");
  // Must exist before the call, because for this format the rectangle goes to the trace and not
  // into the returned text.
  TraceCapture capture;
  EXPECT_TRUE(TextOf(FORMAT_MPEG2Video, Join({cropped, Bytes(24)})).ends_with("400000 (0:0)"));
  EXPECT_EQ(capture.Take(), " rcTarget=(1,2 60,40)");
}

TEST(MediaTypeText, DescribesAudioAndOtherTypes) {
  const Bytes wave = Hex("0100 0200 44AC0000 10B10200 0400 1000");
  EXPECT_EQ(TextOf(FORMAT_WaveFormatEx, wave),
            "Aud tag=1, chan=2, 44100Hz, 16 bits, 176400 bytes/s");
  // The first 16 bytes suffice for a description; cbSize is added when its two bytes are there.
  EXPECT_TRUE(TextOf(FORMAT_WaveFormatEx, Join({wave, Hex("0700")})).ends_with("/s, cbSize=7"));
  EXPECT_TRUE(TextOf(FORMAT_WaveFormatEx, Bytes(15)).starts_with("Aud cbFormat = 15"));
  EXPECT_EQ(TextOf(FORMAT_None, {}), "Type=GUID_NULL, Subtype=GUID_NULL, Format=FORMAT_None");
  EXPECT_EQ(TextOf(GUID_NULL, {}), "(NULL)");
}

}  // namespace
