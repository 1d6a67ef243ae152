// Chapters and subtitles.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <thread>

#include "support/box_finder.h"
#include "support/recording.h"
#include "support/scratch.h"
#include "support/test_subtitle_control.h"

namespace {

// "text:duration " for each sample of a text track, in seconds.
std::string Timeline(const RecordedFile& file, int track) {
  const auto header = BoxWords(file.bytes, "moov/trak[" + std::to_string(track) + "]/mdia/mdhd");
  const double timescale = header.at(header[0] == 0 ? 3 : 5);
  const std::vector<uint32_t> rows = BoxWords(file.bytes, TablePath(track, "stts"));
  const std::vector<Bytes> samples = file.Samples(track);
  std::ostringstream timeline;
  size_t index = 0;
  for (size_t row = 2; row < rows.size(); row += 2) {
    for (uint32_t i = 0; i < rows[row]; ++i) {
      const Bytes& sample = samples.at(index++);
      timeline << ToText(ByteView(sample).subspan(2, sample[1])) << ":" << rows[row + 1] / timescale
               << " ";
    }
  }
  EXPECT_EQ(index, samples.size());
  return timeline.str();
}

TEST(Markers, BecomeTextSamplesCutBetweenCharacters) {
  CMarker marker;
  ASSERT_EQ(marker.Init(0, 1.23456789, OLESTR("Intro")), S_OK);
  EXPECT_EQ(marker.Time(), 12'345'678);
  EXPECT_EQ(ToBytes(marker.View()), Hex("0005 'Intro' 0000000C 'encd' 00000100"));

  ASSERT_EQ(marker.Init(0, 0, WideString(30'000, 0x20AC).c_str()), S_OK);
  EXPECT_EQ(marker.Used(), 2 + 65'532 + 12);
  EXPECT_EQ(ToBytes(marker.View().first(2)), Hex("FFFC"));

  for (const double time : {std::nan(""), HUGE_VAL, 1e12, -1e12}) {
    EXPECT_EQ(marker.Init(0, time, nullptr), E_INVALIDARG) << time;
  }
}

TEST(Chapters, CoverTheMovieFromItsStartToItsEnd) {
  const struct {
    std::vector<double> times;
    const char* timeline;
  } cases[] = {{{0, 2}, "a:2 b:8 "},
               {{5, 1, 5, 20}, ":1 b:4 a:0 c:5 "},
               {{-3, 4}, "a:4 b:6 "},
               {{10}, ":10 a:0 "},
               {{11}, ""}};
  for (const auto& c : cases) {
    Recording recording(FileLayout::TemporaryFile);
    recording.AddInput(PlainVideo(4 * kSecond));
    recording.AddInput(PlainSound(kSecond).Delayed(9 * kSecond));
    WCHAR name[] = OLESTR("a");
    for (const double time : c.times) {
      ASSERT_EQ(recording.mux->AddMarker(name, time, 0), S_OK);
      ++name[0];
    }
    EXPECT_EQ(Timeline(recording.Record(), 2), c.timeline);
  }
}

TEST(Chapters, AreThoseInTheListWhenTheFileIsFinished) {
  Recording recording;
  recording.AddInput(PlainVideo(kSecond));
  recording.mux->AddMarker(Bstr(OLESTR("old")).Get(), 0, 0);
  ASSERT_EQ(recording.Run(), S_OK);
  ASSERT_EQ(recording.SendUntil(), S_OK);
  recording.mux->RemoveMarkers();
  recording.mux->AddMarker(Bstr(OLESTR("new")).Get(), 0, 0);
  recording.EndStreams();
  EXPECT_EQ(Timeline(recording.File(), 1), "new:1 ");
}

// The track has no edit: a chapter that cannot be written would move those behind it.
TEST(Chapters, KeepTheirTimesWhateverMemoryRunsOutAtTheEnd) {
  const std::string whole = ":1 a:1 b:1 c:1 ";
  // Or without one chapter, whose time goes to the one before it or, for the first, behind it.
  const std::string untitledLost = "a:2 b:1 c:1 ";
  const std::set<std::string> timelines = {whole, untitledLost, ":2 b:1 c:1 ", ":1 a:2 c:1 ",
                                           ":1 a:1 b:2 "};
  std::set<std::string> seen;
  for (size_t index = 0;; ++index) {
    SCOPED_TRACE(index);
    Recording recording;
    recording.AddInput(PlainVideo(4 * kSecond));
    WCHAR name[] = OLESTR("a");
    for (const double time : {1, 2, 3}) {
      ASSERT_EQ(recording.mux->AddMarker(name, time, 0), S_OK);
      ++name[0];
    }
    ASSERT_EQ(recording.Run(), S_OK);
    ASSERT_EQ(recording.SendUntil(), S_OK);
    const bool struck = recording.EndStreamsFailingAllocation(index);
    ASSERT_EQ(recording.graph.Stop(), S_OK);
    const GraphEventList events = recording.graph.DrainEvents();
    const std::string timeline = Timeline(recording.File(), 1);
    EXPECT_TRUE(timelines.contains(timeline)) << timeline;
    if (timeline != whole) {
      EXPECT_EQ(events, (GraphEventList{{EC_ERRORABORT, E_OUTOFMEMORY}, {EC_COMPLETE}}));
    }
    seen.insert(timeline);
    if (!struck || HasFailure()) break;
  }
  // The memory of the untitled chapter in front of the first is among the faults.
  EXPECT_TRUE(seen.contains(untitledLost));
}

TEST(SubtitlesOnAPin, HaveTheTimeBetweenThemFilled) {
  const auto text = [](const char* words, int start, std::optional<int> stop) {
    return Text(words, start * kSecond, stop ? TestSource::Time(*stop * kSecond) : std::nullopt);
  };
  const struct {
    std::vector<TestSample> texts;
    const char* timeline;
  } cases[] = {
      {{text("a", 2, 3), text("b", 5, 6), text("c", 6, 8)}, ":2 a:1 :2 b:1 c:2 "},
      {{text("overlapping", 0, 5), text("b", 3, 4)}, "overlapping:3 b:1 "},
      {{text("a", 2, 5), text("with a", 2, 6), text("b", 8, 9)}, ":2 a:3 with a:1 :2 b:1 "},
      {{text("a", 2, 3), text("late", 1, 4), text("b", 8, 9)}, ":2 a:1 late:1 :4 b:1 "},
      {{text("open", 0, {}), text("b", 3, 4)}, "open:3 b:1 "},
      {{text("a", 0, 1), text("b", 5'001, 5'002)}, "a:1 :2147 :2147 :706 b:1 "},
      {{text("long", 0, 3'000), text("b", 3'001, 3'002)}, "long:2147 long:853 :1 b:1 "},
      {{text("a", 0, 1), text("last", 2, 3'002)}, "a:1 :1 last:2147 last:853 "},
      {{text("for years", 0, 200'000'000)}, "for years:2147.48 "},
  };
  for (const auto& c : cases) {
    const TestStream stream{SubtitleType(), c.texts};
    EXPECT_EQ(Timeline(Record({stream}), 0), c.timeline);
  }
}

class SubtitleControl : public testing::Test {
 protected:
  SubtitleControl() { m_recording.AddInput(PlainVideo(4 * kSecond)); }

  HRESULT Send(DWORD stream, const char* text = "a") {
    return m_control->Send(stream, Text(text, kSecond, 2 * kSecond));
  }

  InstalledSubtitleControl m_control;
  Recording m_recording{FileLayout::FastSave};
};

TEST_F(SubtitleControl, IsRefusedWhatHasNoPlaceInAFile) {
  CMediaType formless = SubtitleType();
  formless.SetFormatType(FORMAT_None);
  EXPECT_EQ(m_control->callback->OnAddStream(&formless, 1), VFW_E_INVALIDMEDIATYPE);
  EXPECT_EQ(m_control->callback->OnAddStream(nullptr, 1), E_POINTER);
  EXPECT_EQ(Send(1), E_POINTER);
  EXPECT_EQ(m_control->callback->OnEndOfStream(1), E_POINTER);

  ASSERT_EQ(m_control->AddStream(1), S_OK);
  EXPECT_EQ(Send(1), VFW_E_WRONG_STATE);
  ASSERT_EQ(m_recording.Run(), S_OK);
  EXPECT_EQ(m_control->Send(1, Text("a", INT64_MAX - 1, INT64_MAX)), E_INVALIDARG);
  ASSERT_EQ(m_recording.graph.Stop(), S_OK);
  EXPECT_EQ(Send(1), VFW_E_WRONG_STATE);

  EXPECT_EQ(m_control->callback->OnRemoveAllStreams(), S_OK);
  EXPECT_EQ(m_control->callback->OnRemoveStream(1), E_POINTER);
  EXPECT_EQ(ChildTypes(m_recording.Record().bytes, "moov"), "mvhd trak");
}

TEST_F(SubtitleControl, RemovingTheLastOpenStreamFinishesTheFileWithItsText) {
  ASSERT_EQ(m_control->AddStream(1), S_OK);
  ASSERT_EQ(m_recording.Run(), S_OK);
  ASSERT_EQ(Send(1), S_OK);
  m_recording.EndStreams();
  EXPECT_EQ(m_recording.graph.DrainEvents(), GraphEventList());
  EXPECT_EQ(m_control->callback->OnRemoveStream(1), S_OK);
  EXPECT_EQ(m_recording.graph.DrainEvents(10'000), GraphEventList{{EC_COMPLETE}});
  EXPECT_EQ(Send(1), E_POINTER);
  EXPECT_EQ(Timeline(m_recording.File(), 1), ":1 a:1 ");
}

TEST_F(SubtitleControl, KeepsTheLastTextUntilItsStopWhenTheStreamEndsOrIsRemoved) {
  for (const DWORD stream : {1, 2}) ASSERT_EQ(m_control->AddStream(stream), S_OK);
  ASSERT_EQ(m_recording.Run(), S_OK);
  for (const DWORD stream : {1, 2}) {
    ASSERT_EQ(m_control->Send(stream, Text("long", kSecond, 3'001 * kSecond)), S_OK);
  }
  ASSERT_EQ(m_control->callback->OnEndOfStream(1), S_OK);
  ASSERT_EQ(m_control->callback->OnRemoveStream(2), S_OK);
  m_recording.EndStreams();
  EXPECT_EQ(m_recording.graph.DrainEvents(10'000), GraphEventList{{EC_COMPLETE}});
  for (const int track : {1, 2}) {
    EXPECT_EQ(Timeline(m_recording.File(), track), ":1 long:2147 long:853 ") << track;
  }
}

// Until a picture comes, nothing of the file has been written. A writer that has stopped takes no
// samples, and this one has no stream the first time that it is asked either.
TEST_F(SubtitleControl, TextsAloneAreRecordedWhenTheFileTypeGoesOnTheSecondTry) {
  ASSERT_EQ(m_control->AddStream(1), S_OK);
  ASSERT_EQ(m_recording.Run(), S_OK);
  ASSERT_EQ(Send(1), S_OK);
  ASSERT_EQ(m_recording.sink->Stop(), S_OK);
  m_recording.sink->RefuseStreamOnce();
  m_recording.EndStreams();
  EXPECT_EQ(m_control->callback->OnEndOfStream(1), E_NOTIMPL);
  EXPECT_EQ(m_recording.graph.DrainEvents(), (GraphEventList{{EC_ERRORABORT, E_NOTIMPL}}));
  ASSERT_EQ(m_recording.mux->Stop(), S_OK);
  const RecordedFile file = m_recording.File();
  EXPECT_EQ(ChildTypes(file.bytes), "ftyp mdat moov");
  EXPECT_EQ(Timeline(file, 1), ":1 a:1 ");
}

TEST_F(SubtitleControl, AStreamAddedWhileStreamingWaitsForTheNextFile) {
  ASSERT_EQ(m_recording.Run(), S_OK);
  ASSERT_EQ(m_control->AddStream(1), S_OK);
  EXPECT_EQ(Send(1), VFW_E_WRONG_STATE);
  m_recording.SendOnThreads();
  EXPECT_EQ(m_recording.graph.DrainEvents(10'000), GraphEventList{{EC_COMPLETE}});
  EXPECT_EQ(ChildTypes(m_recording.File().bytes, "moov"), "mvhd trak");
  ASSERT_EQ(m_recording.graph.Stop(), S_OK);

  ASSERT_EQ(m_recording.Run(), S_OK);
  EXPECT_EQ(Send(1, "next"), S_OK);
  ASSERT_EQ(m_recording.graph.Stop(), S_OK);
  EXPECT_EQ(Timeline(m_recording.File(), 1), ":1 next:1 ");
}

TEST_F(SubtitleControl, MayWaitInStopForItsOwnThread) {
  ASSERT_EQ(m_control->AddStream(1), S_OK);
  HRESULT ended = E_FAIL;
  m_control->onStop = [&] {
    std::jthread([&] { ended = m_control->callback->OnEndOfStream(1); });
    return S_OK;
  };
  ASSERT_EQ(m_recording.Run(), S_OK);
  ASSERT_EQ(m_recording.graph.Stop(), S_OK);
  EXPECT_EQ(ended, S_OK);
}

TEST(SubtitleControlThatCannotStart, FailsTheStartAndIsLetGoWithTheFilter) {
  const InstalledSubtitleControl control;
  control->onStart = [] { return E_ACCESSDENIED; };
  {
    Recording recording(FileLayout::TemporaryFile);
    recording.AddInput(PlainVideo(0));
    EXPECT_EQ(recording.mux->Pause(), E_ACCESSDENIED);
    EXPECT_TRUE(TemporaryFiles().empty());
  }
  EXPECT_EQ(control->callback, nullptr);
}

}  // namespace
