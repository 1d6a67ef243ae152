// The multiplexer between test sources and a test sink:
//
//   Recording recording(FileLayout::FastSave);
//   recording.AddInput(EncodedStream(Codec::H264));
//   const RecordedFile file = recording.Record();
#pragma once

#include <ostream>

#include "isomux/file_writer.h"
#include "isomux/mux.h"
#include "support/test_filters.h"
#include "support/test_streams.h"

inline constexpr FileLayout kLayouts[] = {FileLayout::HeadersFirst, FileLayout::FastSave,
                                          FileLayout::TemporaryFile};
std::ostream& operator<<(std::ostream& out, FileLayout layout);

struct RecordedFile {
  Bytes bytes;
  std::string path;  // of a scratch file with the same bytes

  // The samples of a track, counted from 0, as its tables place them. Throws unless the tables
  // agree on how many there are.
  std::vector<Bytes> Samples(int track) const;
};

// The path of a box in a track's sample table, or of the table itself.
std::string TablePath(int track, const std::string& box = "");

// A new filter with the default settings, whatever the registry holds.
ComPtr<CMux> MakeMux(int64_t memoryLimit = kSampleMemoryLimit);

class Recording {
 public:
  explicit Recording(FileLayout layout = FileLayout::HeadersFirst, SinkOptions sinkOptions = {},
                     int64_t memoryLimit = kSampleMemoryLimit);

  // Connects a source for the stream to the next pin. Throws when the filter refuses it.
  TestSource& AddInput(const TestStream& stream, std::optional<LONG> rotation = {});

  // Sends, on the caller's thread and in order of time, what starts before `end` and has not been
  // sent since the graph last ran. Answers the first refusal.
  HRESULT SendUntil(REFERENCE_TIME end = INT64_MAX);
  // Sends the rest of each stream from a thread of its own, as far as it is taken, and ends it.
  void SendOnThreads();
  void EndStreams();
  // The same, with allocation `index` failing while the file is finished; whether it was reached.
  bool EndStreamsFailingAllocation(size_t index);

  HRESULT Run();
  RecordedFile File() const;
  // Runs, sends on threads, stops. Throws unless the graph reports completion and nothing else.
  RecordedFile Record();

  TestGraph graph;
  const ComPtr<CMux> mux;
  const ComPtr<TestSink> sink;

 private:
  struct Input {
    ComPtr<TestSource> source;
    std::vector<TestSample> samples;
    size_t sent = 0;

    bool HasMore() const { return sent < samples.size(); }
    REFERENCE_TIME NextStart() const { return samples[sent].start.value_or(0); }
    HRESULT SendNext();
  };

  std::vector<Input> m_inputs;
};

// The file that a recording of these streams makes with the default settings.
RecordedFile Record(std::initializer_list<std::reference_wrapper<const TestStream>> streams,
                    FileLayout layout = FileLayout::HeadersFirst);
