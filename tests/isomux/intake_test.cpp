// What happens to a sample on its way into a queue.

#include <gtest/gtest.h>

#include "support/recording.h"

namespace {

TEST(Intake, ASampleForAnInputWithoutATrackAbortsTheFile) {
  // An input that exists but was never connected, and one that does not exist.
  for (const int index : {1, 99}) {
    Recording recording;
    TestSource& source = recording.AddInput(PlainVideo(kSecond));
    ASSERT_EQ(recording.Run(), S_OK);
    ComPtr<IMediaSample> sample;
    ASSERT_EQ(source.MakeSample(Bytes(16), 0, kSecond, true, sample.Put()), S_OK);
    EXPECT_EQ(recording.mux->ReceiveSample(index, sample.Get()), E_FAIL) << index;
    sample.Reset();
    EXPECT_EQ(recording.graph.Stop(), S_OK);
    EXPECT_EQ(recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, E_FAIL}})) << index;
  }
}

}  // namespace
