/*
 * Copies chosen properties between two media samples and reads them back as text. The samples come
 * from sources with buffers of 4096 and 16 bytes, so the same copy can succeed with 3 bytes of
 * data and fail with 4096.
 */
#include "common/graph/sample_copy.h"

#include <gtest/gtest.h>

#include "common/trace_text.h"
#include "junction.h"
#include "support/test_bytes.h"
#include "support/trace_capture.h"

namespace {

TEST(SampleCopy, CopiesWhatIsAskedForAndRefusesDataThatDoesNotFit) {
  const TraceCapture tracing;
  const CMediaType type = VideoTypeOfDuration(1);
  TestGraph graph;
  const auto large = graph.Add<TestSource>(type, 4096);
  const auto small = graph.Add<TestSource>(type, 16);
  const auto end = graph.Add<Junction>(2, 0);
  ASSERT_EQ(graph.Connect(large.Get(), end.Get()), S_OK);
  ASSERT_EQ(graph.Connect(small.Get(), end.Get()), S_OK);
  ASSERT_EQ(graph.Run(), S_OK);
  ComPtr<IMediaSample> source, copy;
  ASSERT_EQ(large->MakeSample(Hex("'abc'"), 10'000, 20'000'000, true, source.Put()), S_OK);
  ASSERT_EQ(small->MakeSample({}, {}, {}, false, copy.Put()), S_OK);
  source->SetPreroll(TRUE);
  source->SetMediaType(const_cast<CMediaType*>(&type));

  // Time and length stay as they were, although the source has both.
  ASSERT_EQ(CopySampleProperties(source.Get(), copy.Get(), kCopySyncPoint), S_OK);
  EXPECT_STREQ(SampleText(copy.Get()), "NO TIME, 0, Sync");

  ASSERT_EQ(CopySampleProperties(source.Get(), copy.Get(), 0x7F), S_OK);
  // Times count units of 100 ns, so 10'000 is 1 ms and 20'000'000 is 2 s. The 3 is the data
  // length.
  EXPECT_STREQ(SampleText(copy.Get()), "1ms, 3, Preroll, Sync");
  EXPECT_STREQ(SampleTimesText(copy.Get()), "1ms, 2.000s");
  BYTE* bytes = nullptr;
  copy->GetPointer(&bytes);
  EXPECT_EQ(ToText({bytes, 3}), "abc");
  AM_MEDIA_TYPE* copiedType = nullptr;
  ASSERT_EQ(copy->GetMediaType(&copiedType), S_OK);
  // GetMediaType hands out a copy that the caller must free, so MediaTypePtr takes it over.
  EXPECT_EQ(MediaTypePtr(copiedType)->cbFormat, type.cbFormat);

  source->SetActualDataLength(4096);
  EXPECT_EQ(CopySampleProperties(source.Get(), copy.Get(), kCopyData), VFW_E_BUFFER_OVERFLOW);
}

}  // namespace
