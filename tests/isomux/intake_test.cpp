// What happens to a sample on its way into a queue.

#include <gtest/gtest.h>

#include "support/recording.h"

namespace {

TEST(Intake, ASampleForAnInputWithoutATrackAbortsTheFile) {
  // An input that exists but was never connected, and one that does not exist.
  for (const int index : {1, 99}) {
    // The abort ends a recording, so each index needs a new one.
    Recording recording;
    TestSource& source = recording.AddInput(PlainVideo(kSecond));
    ASSERT_EQ(recording.Run(), S_OK);
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(source.MakeSample(Bytes(16), 0, kSecond, true, sample.Put()), S_OK);
    EXPECT_EQ(recording.mux->ReceiveSample(index, sample.Get()), E_FAIL) << index;
    sample.Reset();
    EXPECT_EQ(recording.graph.Stop(), S_OK);
    // One such sample is enough: the graph hears of a single abort with the same error and of no
    // completion.
    EXPECT_EQ(recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, E_FAIL}})) << index;
  }
}

TEST(Intake, FindsPictureTypesAndConvertsSamplesOfOneInputOnItsOwn) {
  const TestStream& video = EncodedStream(Codec::H264);
  Recording recording;
  TestSource& pictures = recording.AddInput(video);
  TestSource& texts = recording.AddInput({SubtitleType()});
  ASSERT_EQ(recording.Run(), S_OK);
  const auto sample = [](TestSource& source, const Bytes& data) {
    ComPtr<IMediaSample> made;
    EXPECT_EQ(source.MakeSample(data, 0, kSecond, true, made.Put()), S_OK);
    return made;
  };
  const ComPtr<IMediaSample> picture = sample(pictures, video.samples[0].data);
  const ComPtr<IMediaSample> text = sample(texts, Bytes{'H', 'i'});

  // Input 1 turns text into a length of two bytes, high byte first, and the text: "Hi" becomes 0,
  // 2, 'H', 'i'. Index 99 has no input, and there the same sample comes out as it went in, so the
  // input decides on the conversion and not the sample.
  const struct {
    int index;
    IMediaSample* sample;
    PictureType type;
    Bytes converted;
  } cases[] = {{0, picture.Get(), PictureType::I, video.samples[0].data},
               {1, text.Get(), PictureType::Unknown, Bytes{0, 2, 'H', 'i'}},
               {99, text.Get(), PictureType::Unknown, Bytes{'H', 'i'}}};
  for (const auto& c : cases) {
    EXPECT_EQ(recording.mux->GetSamplePictureType(c.index, c.sample), c.type) << c.index;
    ByteView out;
    ASSERT_EQ(recording.mux->ConvertSample(c.index, c.sample, &out), S_OK) << c.index;
    EXPECT_TRUE(std::ranges::equal(out, c.converted)) << c.index;
  }
  // Asking for types and conversions puts nothing into the file and needs no clean-up before the
  // stop.
  EXPECT_EQ(recording.graph.Stop(), S_OK);
}

}  // namespace
