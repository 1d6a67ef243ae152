// One recording, over and over, with each allocation and each I/O operation going wrong in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "isomux/file_faults.h"
#include "isomux/recording_application.h"
#include "isomux/temp_data_file.h"
#include "support/box_finder.h"
#include "support/memory_box_stream.h"
#include "support/scratch.h"

// Thousands of recordings spend most of their time in page faults unless freed memory is used
// again. This much still covers a whole one.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }

namespace {

// Some samples stay in memory, some move to the spill file and some go straight there.
constexpr int64_t kLowMemoryLimit = 6'000;
// More than one piece of a shift.
constexpr size_t kLargePadding = 600'000;
// After so many of the failures, the same filter has to make a good recording.
constexpr size_t kRepeatEvery = 5;

class MemoryFault : public AllocationFault {
 public:
  MemoryFault(size_t index, FaultKind kind, TestSink&)
      : AllocationFault(index, kind == FaultKind::Lasting) {}
};

class DiskFault : public FileFault {
 public:
  DiskFault(size_t index, FaultKind kind, TestSink&) : FileFault(index, kind) {}
};

class WriterFault {
 public:
  WriterFault(size_t index, FaultKind kind, TestSink& sink) : m_sink(sink) {
    if (kind == FaultKind::Once) sink.FailOperation(index);
    if (kind == FaultKind::Lasting) sink.FailOperationsFrom(index);
    if (kind == FaultKind::Short) sink.ShortenOperation(index);
  }
  ~WriterFault() { m_sink.FailOperation(SIZE_MAX); }

  bool Struck() const { return m_sink.FaultStruck(); }

 private:
  TestSink& m_sink;
};

std::string TrackPath(int track) { return "moov/trak[" + std::to_string(track) + "]"; }

Bytes WithoutCreationTimes(Bytes file) {
  const auto erase = [&file](ByteView part) {
    std::fill_n(&file[part.data() - file.data()], part.size(), 0);
  };
  const auto eraseTimes = [&](const std::string& box) {
    erase(FindPayload(file, box).subspan(4, 8));
  };
  eraseTimes("moov/mvhd");
  for (int track = 0; track < RecordingApplication::kTracks; ++track) {
    eraseTimes(TrackPath(track) + "/tkhd");
    eraseTimes(TrackPath(track) + "/mdia/mdhd");
  }
  erase(FindPayload(file, "moov/uuid").last(52).first(40));  // the date, as text
  return file;
}

// Whether a reader would take the file for a whole one: it finds the movie, and all that the
// tables of its tracks hold inside the file.
bool LooksWhole(const Bytes& bytes) {
  try {
    const RecordedFile file{bytes, ""};
    for (int track = 0; track < RecordingApplication::kTracks; ++track) file.Samples(track);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool IsSubsequence(const std::vector<Bytes>& part, const std::vector<Bytes>& whole) {
  auto next = part.begin();
  for (const Bytes& sample : whole) next += next != part.end() && *next == sample;
  return next == part.end();
}

DWORD OpenHandles() {
  DWORD count = 0;
  EXPECT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &count));
  return count;
}

class Faults : public testing::TestWithParam<std::tuple<FileLayout, Ending>> {
 protected:
  // Files that lost bytes while finishing and kept every sample in their tables.
  mutable size_t m_salvaged = 0;

  void Prepare(int64_t memoryLimit, size_t padding) {
    m_scenario = {std::get<FileLayout>(GetParam()), std::get<Ending>(GetParam()), memoryLimit,
                  padding};
    RecordingApplication application(m_scenario);
    ASSERT_EQ(application.Build(), S_OK);
    const Outcome outcome = application.Record();
    m_faultless.bytes = WithoutCreationTimes(application.Sink().Contents());
    ExpectSuccess(outcome, application.Sink());
    m_calls = application.Sink().Operations();
    const ByteView data = FindPayload(m_faultless.bytes, "mdat");
    m_dataStart = data.data() - m_faultless.bytes.data();
    m_dataEnd = m_dataStart + data.size();
    for (int track = 0; track < RecordingApplication::kTracks; ++track) {
      m_samples.push_back(m_faultless.Samples(track));
      ASSERT_GE(m_samples.back().size(), 3u);
    }
  }

  // The least number of fault points catches a sweep whose faults no longer reach the filter.
  template <class Fault>
  void SweepFailures(size_t least) {
    EXPECT_GE(Sweep<Fault>(FaultKind::Once), least);
    // Stop goes through all that the end of the streams does, and has more to clean up.
    if (m_scenario.ending == Ending::EndOfStream) return;
    EXPECT_GE(Sweep<Fault>(FaultKind::Lasting), least);
  }

  // Answers the number of fault points.
  template <class Fault>
  size_t Sweep(FaultKind kind) {
    constexpr const char* kNames[] = {"failing once", "failing for good", "cut short"};
    const char* name = kNames[static_cast<int>(kind)];
    const DWORD handles = OpenHandles();
    size_t index = 0;
    for (; !HasFailure(); ++index) {
      SCOPED_TRACE("operation " + std::to_string(index) + " " + name);
      bool struck = false;
      EXPECT_NO_THROW(struck = RecordWith<Fault>(index, kind));
      if (!struck) break;
    }
    EXPECT_EQ(OpenHandles(), handles);
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    std::printf("%s: %zu fault points, %s\n", test.name(), index, name);
    return index;
  }

 private:
  // Answers whether the fault struck.
  template <class Fault>
  bool RecordWith(size_t index, FaultKind kind) {
    RecordingApplication application(m_scenario);
    std::optional<Fault> fault(std::in_place, index, kind, application.Sink());
    const HRESULT built = application.Build();
    const Outcome outcome = SUCCEEDED(built) ? application.Record() : Outcome{built};
    {
      const AllocationFaultPause pause;
      EXPECT_EQ(TemporaryFiles(), std::vector<std::string>());
      if (SUCCEEDED(outcome.started) && !outcome.Aborted()) {
        ExpectSuccess(outcome, application.Sink());
      } else {
        EXPECT_TRUE(fault->Struck());
        if (SUCCEEDED(outcome.started)) {
          ExpectSalvage(*fault, index, kind, outcome, application.Sink());
        }
        if (SUCCEEDED(built) && kind == FaultKind::Once && index % kRepeatEvery == 0) {
          SCOPED_TRACE("the next recording");
          fault.reset();
          ExpectSuccess(application.Record(), application.Sink());
        }
      }
    }
    const ULONG references = application.Release();
    const bool struck = !fault || fault->Struck();
    fault.reset();
    EXPECT_EQ(references, 0u);
    return struck;
  }

  void ExpectSuccess(const Outcome& outcome, const TestSink& sink) const {
    ASSERT_EQ(outcome.started, S_OK);
    ASSERT_EQ(outcome.refusal, S_OK) << "and the application was not told";
    EXPECT_EQ(outcome.whileStreaming, GraphEventList());
    EXPECT_EQ(outcome.whileEnding,
              m_scenario.ending == Ending::Stop ? GraphEventList() : GraphEventList{{EC_COMPLETE}});
    EXPECT_TRUE(WithoutCreationTimes(sink.Contents()) == m_faultless.bytes) << "the file differs";
  }

  // Whenever memory runs out, what has been written can still be played.
  void ExpectSalvage(const MemoryFault&, size_t, FaultKind, const Outcome&,
                     const TestSink& sink) const {
    const RecordedFile file{sink.Contents(), ""};
    for (int track = 0; track < RecordingApplication::kTracks; ++track) {
      EXPECT_TRUE(IsSubsequence(file.Samples(track), m_samples[track])) << "track " << track;
    }
  }

  // A passing failure while streaming costs the bytes in hand, and moves no others.
  template <class Fault>
  void ExpectSalvage(const Fault&, size_t index, FaultKind kind, const Outcome& outcome,
                     const TestSink& sink) const {
    if (kind == FaultKind::Lasting) {
      // Once the writer takes nothing more, whatever passes for a whole file is the right one.
      const Bytes bytes = sink.Contents();
      if (std::is_same_v<Fault, WriterFault> && LooksWhole(bytes)) {
        EXPECT_TRUE(WithoutCreationTimes(bytes) == m_faultless.bytes) << "the file differs";
      }
      return;
    }
    if (outcome.whileStreaming.empty()) {
      const bool carriesHeaders = std::is_same_v<Fault, WriterFault> && CarriesHeaders(index, kind);
      return ExpectEveryQueuedSample(sink.Contents(), carriesHeaders);
    }
    const RecordedFile file{sink.Contents(), ""};
    for (int track = 0; track < RecordingApplication::kTracks - 1; ++track) file.Samples(track);
    // The chapters are written last.
    EXPECT_TRUE(IsSubsequence(file.Samples(RecordingApplication::kTracks - 1), m_samples.back()));
  }

  // A passing failure while finishing costs no more than its own bytes: every sample that was
  // queued is in the tables, where it would have been, and the file holds them all. Only one that
  // strikes bytes of the headers, or the room made for them, may leave no movie to be found at all.
  void ExpectEveryQueuedSample(const Bytes& bytes, bool carriesHeaders) const {
    if (carriesHeaders && !LooksWhole(bytes)) return;
    ASSERT_TRUE(LooksWhole(bytes)) << "the movie or some of its samples are lost";
    const Bytes file = WithoutCreationTimes(bytes);
    EXPECT_TRUE(ToBytes(FindBox(file, "moov")) == ToBytes(FindBox(m_faultless.bytes, "moov")))
        << "the tables differ";
    m_salvaged += file != m_faultless.bytes;
  }

  // Whether the operation of the writer that fault `index` strikes carries bytes of the headers,
  // or of the room made for them before the data moves forward.
  bool CarriesHeaders(size_t index, FaultKind kind) const {
    std::vector<SinkCall> calls = m_calls;
    const auto isTransfer = [](const SinkCall& call) {
      return call.kind == SinkCall::Kind::Read || call.kind == SinkCall::Kind::Write;
    };
    if (kind == FaultKind::Short) std::erase_if(calls, std::not_fn(isTransfer));
    // A seek serves the transfer behind it.
    const auto from = calls.begin() + std::min(index, calls.size());
    const auto call = std::find_if(
        from, calls.end(), [](const SinkCall& call) { return call.kind != SinkCall::Kind::Seek; });
    if (call == calls.end()) return false;
    // Reads only move the data; its size and the commit come when everything is in place.
    if (call->kind != SinkCall::Kind::Sample && call->kind != SinkCall::Kind::Write) return false;
    const auto overlaps = [&call](uint64_t begin, uint64_t end) {
      return call->position < end && begin < call->position + call->size;
    };
    const uint64_t size = m_faultless.bytes.size();
    switch (m_scenario.layout) {
      case FileLayout::HeadersFirst: {
        // Until the shift, the data lies at the start and the room for the headers behind it.
        const bool shifting = std::any_of(calls.begin(), call, [](const SinkCall& before) {
          return before.kind == SinkCall::Kind::Read;
        });
        return shifting ? overlaps(0, m_dataStart) : overlaps(size - m_dataStart, size);
      }
      case FileLayout::FastSave:
        return overlaps(0, m_dataStart) || overlaps(m_dataEnd, size);
      case FileLayout::TemporaryFile:
        return overlaps(0, m_dataStart);
    }
    return true;
  }

  Scenario m_scenario{};
  RecordedFile m_faultless;
  // What the sink was asked to do, but the end of stream.
  std::vector<SinkCall> m_calls;
  // Where the media data begins and ends.
  uint64_t m_dataStart = 0;
  uint64_t m_dataEnd = 0;
  std::vector<std::vector<Bytes>> m_samples;  // of each of its tracks
};

INSTANTIATE_TEST_SUITE_P(, Faults,
                         testing::Combine(testing::ValuesIn(kLayouts),
                                          testing::Values(Ending::EndOfStream, Ending::Stop)),
                         [](const auto& info) {
                           const bool stops = std::get<Ending>(info.param) == Ending::Stop;
                           return testing::PrintToString(std::get<FileLayout>(info.param)) +
                                  (stops ? "Stopped" : "Ended");
                         });

TEST_P(Faults, OfMemoryGiveTheRightFileOrAFailure) {
  Prepare(kLowMemoryLimit, 0);
  SweepFailures<MemoryFault>(200);
}

TEST_P(Faults, OfTheWriterGiveTheRightFileOrAFailure) {
  Prepare(kSampleMemoryLimit, kLargePadding);
  SweepFailures<WriterFault>(2);
  const FileLayout layout = std::get<FileLayout>(GetParam());
  // Each operation of the two pieces of a shift, and each delivery of the copy but the first, which
  // holds the headers.
  if (layout != FileLayout::FastSave) {
    EXPECT_GE(m_salvaged, 8u);
  }
  if (layout == FileLayout::TemporaryFile) return;  // has no stream
  EXPECT_GE(Sweep<WriterFault>(FaultKind::Short), 1u);
  // After Stop the samples still queued go through the stream.
  if (std::get<Ending>(GetParam()) == Ending::Stop) {
    EXPECT_GE(m_salvaged, 3u);
  }
}

TEST_P(Faults, OfTheTemporaryFilesGiveTheRightFileOrAFailure) {
  Prepare(kLowMemoryLimit, 0);
  SweepFailures<DiskFault>(50);
  EXPECT_GE(Sweep<DiskFault>(FaultKind::Short), 20u);
  EXPECT_GE(m_salvaged, 50u);
}

TEST(TemporaryDataFile, CopiesEveryPieceFromItsOwnPlacePastOneThatCannotBeRead) {
  CTempDataFile file;
  ASSERT_EQ(file.CreateTempDataFile(), S_OK);
  Bytes data(10);
  std::iota(data.begin(), data.end(), 1);
  ASSERT_EQ(file.WriteToTempFile(data), S_OK);
  Bytes buffer(4);
  size_t index = 0;
  for (;; ++index) {
    SCOPED_TRACE("operation " + std::to_string(index));
    MemoryBoxStream sink;
    std::optional<FileFault> fault(std::in_place, index, FaultKind::Once);
    const HRESULT hr = file.CopyTempDataFile(&sink, buffer);
    const bool struck = fault->Struck();
    fault.reset();
    if (!struck) {
      EXPECT_EQ(hr, S_OK);
      EXPECT_TRUE(sink.bytes == data);
      break;
    }
    EXPECT_TRUE(FAILED(hr));
    ASSERT_EQ(sink.bytes.size(), data.size());
    // Each piece holds its own bytes, or none when it could not be read.
    size_t lost = 0;
    for (size_t at = 0; at < data.size(); at += buffer.size()) {
      const ByteView piece =
          ByteView(sink.bytes).subspan(at, std::min(buffer.size(), data.size() - at));
      if (std::ranges::all_of(piece, [](uint8_t byte) { return byte == 0; })) {
        ++lost;
      } else {
        EXPECT_TRUE(std::ranges::equal(piece, ByteView(data).subspan(at, piece.size())))
            << "at " << at;
      }
    }
    EXPECT_LE(lost, 1u);
  }
  EXPECT_GE(index, 4u);  // a seek and three reads
}

}  // namespace
