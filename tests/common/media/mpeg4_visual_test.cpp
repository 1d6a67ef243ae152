/*
 * Checks the picture type found in MPEG-4 Visual samples, against a real encoder and with headers
 * spelled by hand.
 */
#include "common/media/mpeg4_visual.h"

#include <gtest/gtest.h>

#include "support/media_programs.h"

TEST(Mpeg4Visual, TypesTheSamplesOfARealEncoder) {
  const std::string clip =
      MakeClip("mpeg4.mp4", "-f lavfi -i testsrc2=s=64x48 -frames:v 14 -c:v mpeg4 -bf 2 -g 9");
  std::string types;
  for (const Packet& packet : ProbePackets(clip, "v:0")) {
    // Indexing needs the enumerators Unknown, I, P and B to be 0 to 3 in this order.
    types += "?IPB"[static_cast<int>(GetMpeg4VisualPictureType(packet.data))];
  }
  EXPECT_EQ(types, ProbePictureTypes(clip));
  // Keeps the comparison above from passing on two empty strings.
  EXPECT_TRUE(types.starts_with("IPBB")) << types;
}

TEST(Mpeg4Visual, ScansPastHeadersWhereverTheSampleIsSplit) {
  // The top two bits behind 000001B6 give the type: 50 starts with 01, a P picture. The codes 30
  // and C4 end the search although a picture follows.
  const struct {
    const char* sample;
    PictureType type;
  } cases[] = {
      {"000001B0 01 000001B5 89 00000100 00000120 C4 000001B2 'me' 000001B3 07 000001B6 50",
       PictureType::P},
      {"000001B6 C0", PictureType::Unknown},  // a sprite
      {"00000130 000001B6 10", PictureType::Unknown},
      {"000001C4 000001B6 10", PictureType::Unknown},
      {"000001B6", PictureType::Unknown},
      {"", PictureType::Unknown}};
  for (const auto& c : cases) {
    EXPECT_EQ(GetMpeg4VisualPictureType(Hex(c.sample)), c.type) << c.sample;
  }

  const Bytes sample = Hex(cases[0].sample);
  // The first part always lacks the final byte with the type, so the state must carry even a
  // half-read start code into the second call.
  for (size_t split = 0; split < sample.size(); ++split) {
    Mpeg4VisualScanState state;
    EXPECT_EQ(GetMpeg4VisualPictureType(&state, ByteView(sample).first(split)),
              PictureType::Unknown);
    EXPECT_EQ(GetMpeg4VisualPictureType(&state, ByteView(sample).subspan(split)), PictureType::P);
  }
}
