/*
 * Records test streams through the muxer in a filter graph and reads the resulting file back. The
 * constructor connects the muxer to the sink, AddInput connects a source for each stream, and
 * after Run the samples go out either in order of time (SendUntil) or from one thread per input
 * (SendOnThreads). Record performs the whole sequence and accepts nothing but a clean completion.
 * RecordedFile::Samples then follows the file's own tables to the data and checks that they agree.
 */
#include "support/recording.h"

#include <gtest/gtest.h>

#include <thread>

#include "common/byte_cursor.h"
#include "support/allocation_faults.h"
#include "support/box_finder.h"
#include "support/scratch.h"

namespace {

void Require(HRESULT hr, const std::string& what) {
  // Other success codes, such as S_FALSE, count as failures too.
  if (hr != S_OK) throw std::runtime_error(what + " answered " + testing::PrintToString(hr));
}

SinkOptions SinkFor(FileLayout layout, SinkOptions options) {
  options.offersStream = layout != FileLayout::TemporaryFile;
  return options;
}

// `count` is the number of samples that the chunks hold. A table that is absent is passed over,
// since not every track needs all of them.
void RequireTablesToCount(ByteView file, int track, uint64_t count) {
  const std::string present = ChildTypes(file, TablePath(track));
  const auto require = [&](const std::string& box, auto agrees) {
    if (present.find(box) == present.npos || agrees(BoxWords(file, TablePath(track, box)))) return;
    throw std::runtime_error(TablePath(track, box) + " disagrees with the chunks");
  };
  const auto runsAddUp = [count](const std::vector<uint32_t>& words) {
    uint64_t sum = 0;
    // Words 0 and 1 are the version and the number of rows; then each row starts with a sample
    // count. {0, 2, 3, 100, 1, 50} describes 3 + 1 = 4 samples.
    for (size_t row = 2; row < words.size(); row += 2) sum += words[row];
    return sum == count;
  };
  require("stts", runsAddUp);
  require("ctts", runsAddUp);
  require("stsz", [count](const std::vector<uint32_t>& words) { return words.at(2) == count; });
  require("stss", [count](const std::vector<uint32_t>& words) {
    const auto numbers = std::span(words).subspan(2);
    // Sample numbers must strictly rise, so checking the last against the count bounds them all.
    return std::ranges::adjacent_find(numbers, std::greater_equal()) == numbers.end() &&
           (numbers.empty() || numbers.back() <= count);
  });
}

}  // namespace

std::ostream& operator<<(std::ostream& out, FileLayout layout) {
  // Indexed by the enum's value, so the names must keep the order of its members.
  constexpr const char* kNames[] = {"HeadersFirst", "FastSave", "TemporaryFile"};
  return out << kNames[static_cast<int>(layout)];
}

std::string TablePath(int track, const std::string& box) {
  // An empty `box` gives the path of the table container itself, as ChildTypes needs it.
  return "moov/trak[" + std::to_string(track) + "]/mdia/minf/stbl" + (box.empty() ? "" : "/" + box);
}

// A whole chunk of PCM counts as one sample here.
std::vector<Bytes> RecordedFile::Samples(int track) const {
  const std::vector<uint32_t> offsets = BoxWords(bytes, TablePath(track, "stco"));
  const std::vector<uint32_t> runs = BoxWords(bytes, TablePath(track, "stsc"));
  const std::vector<uint32_t> sizes = BoxWords(bytes, TablePath(track, "stsz"));
  ByteCursor entry(FindPayload(bytes, TablePath(track, "stsd")));
  // Skips 8 bytes of 'stsd' fields, the entry's 8-byte header and 16 bytes of its fields, to reach
  // the channel count and the bits per sample.
  entry.Skip(32);
  // A fixed sample size of 1 marks PCM here. Two channels of 16 bits make 2 * 16 / 8 = 4 bytes per
  // frame; 0 means that the sound or picture has ordinary samples.
  const uint32_t pcmFrameSize = sizes.at(1) == 1 ? entry.ReadU16() * entry.ReadU16() / 8 : 0;

  std::vector<Bytes> samples;
  uint64_t total = 0;
  size_t run = 2;
  for (uint32_t chunk = 1; chunk <= offsets.at(1); ++chunk) {
    // Rows of 'stsc' are first chunk, samples per chunk and description, and hold until the next
    // row's first chunk. With {1, 5, 1} and {3, 2, 1}, chunks 1 and 2 have 5 samples and chunk 3
    // has 2.
    if (run + 3 < runs.size() && runs[run + 3] == chunk) run += 3;
    ByteCursor data(bytes);
    data.Skip(offsets.at(1 + chunk));
    const uint32_t count = runs.at(run + 1);
    total += count;
    for (uint32_t i = 0; i < (pcmFrameSize ? 1 : count); ++i) {
      // Individual sizes start at word 3 of 'stsz', and the samples gathered so far give the index
      // of the next.
      const size_t size = pcmFrameSize ? count * pcmFrameSize : sizes.at(3 + samples.size());
      samples.push_back(ToBytes(data.ReadBytes(size)));
    }
    if (!data.Ok()) throw std::runtime_error("a chunk lies outside the file");
  }
  RequireTablesToCount(bytes, track, total);
  return samples;
}

ComPtr<CMux> MakeMux(int64_t memoryLimit) {
  HRESULT hr = S_OK;
  ComPtr<CMux> mux = MakeComObject<CMux>(nullptr, &hr, memoryLimit);
  // Without an object there is no constructor result to trust, so null is reported as lack of
  // memory.
  Require(mux ? hr : E_OUTOFMEMORY, "the constructor");
  mux->ResetToDefaultsEx(IsoMux_APILEVEL_1);
  return mux;
}

Recording::Recording(FileLayout layout, SinkOptions sinkOptions, int64_t memoryLimit)
    : mux(MakeMux(memoryLimit)),
      sink(graph.Add<TestSink>(SinkFor(layout, std::move(sinkOptions)))) {
  graph.Add(mux.Get());
  mux->put_OutputFlags(layout == FileLayout::FastSave);
  Require(graph.Connect(mux.Get(), sink.Get()), "connecting the sink");
}

TestSource& Recording::AddInput(const TestStream& stream, std::optional<LONG> rotation) {
  // The source is told the size of its largest sample, but never less than 4,096.
  size_t largest = 4'096;
  for (const TestSample& sample : stream.samples) largest = std::max(largest, sample.data.size());
  const auto source = graph.Add<TestSource>(stream.type, static_cast<LONG>(largest));
  if (rotation) source->SetRotation(*rotation);
  Require(graph.Connect(source.Get(), mux.Get()), "connecting a source");
  m_inputs.push_back({source, stream.samples});
  // Refers to the source object and not to its entry in m_inputs, so adding further inputs does
  // not disturb it.
  return *source;
}

HRESULT Recording::Input::SendNext() {
  // The sample counts as sent even if the source refuses it, so a later call goes on with the next
  // one. Callers check HasMore first.
  const TestSample& sample = samples[sent++];
  return source->Send(sample.data, sample.start, sample.stop, sample.sync);
}

// Merges the inputs by start time and leaves off before `end`, so a later call can continue. With
// starts 0 and 10 on one input and 5 on another, an end of 10 sends 0 and 5. On a tie the input
// added first goes first.
HRESULT Recording::SendUntil(REFERENCE_TIME end) {
  while (true) {
    Input* next = nullptr;
    for (Input& input : m_inputs) {
      if (input.HasMore() && input.NextStart() < (next ? next->NextStart() : end)) next = &input;
    }
    if (!next) return S_OK;
    if (const HRESULT hr = next->SendNext(); hr != S_OK) return hr;
  }
}

void Recording::SendOnThreads() {
  // The threads join when this vector is destroyed, so the method returns once each input has
  // ended. They hold references into m_inputs, which must not grow meanwhile.
  std::vector<std::jthread> threads;
  for (Input& input : m_inputs) {
    threads.emplace_back([&input] {
      while (input.HasMore() && input.SendNext() == S_OK) std::this_thread::yield();
      // Reached after a refused sample as well, so that the stream still ends.
      input.source->EndOfStream();
    });
  }
}

void Recording::EndStreams() {
  for (Input& input : m_inputs) input.source->EndOfStream();
}

bool Recording::EndStreamsFailingAllocation(size_t index) {
  // The fault belongs to this thread, which is why the streams are ended here and not on threads
  // of their own. False means that `index` lay beyond the allocations made, so a caller can count
  // up until then.
  const AllocationFault fault(index);
  EndStreams();
  return fault.Struck();
}

HRESULT Recording::Run() {
  // Starts the streams over, so one recording can be run repeatedly.
  for (Input& input : m_inputs) input.sent = 0;
  return graph.Run();
}

RecordedFile Recording::File() const {
  RecordedFile file{sink->Contents(), ScratchPath("recording.mp4")};
  SaveFile(file.path, file.bytes);
  return file;
}

RecordedFile Recording::Record() {
  Require(Run(), "Run");
  SendOnThreads();
  GraphEventList events = graph.DrainEvents(10'000);
  Require(graph.Stop(), "Stop");
  // Stopping can raise events of its own, and an error among them must fail the recording too. The
  // file is read only after that.
  for (const GraphEvent& late : graph.DrainEvents()) events.push_back(late);
  if (events != GraphEventList{{EC_COMPLETE}}) {
    throw std::runtime_error("the graph reported " + testing::PrintToString(events));
  }
  return File();
}

RecordedFile Record(std::initializer_list<std::reference_wrapper<const TestStream>> streams,
                    FileLayout layout) {
  Recording recording(layout);
  for (const TestStream& stream : streams) recording.AddInput(stream);
  return recording.Record();
}
