// An application that makes one small recording with all that a file can hold: H.264 with B
// pictures, AAC, subtitles from a pin and from the control, chapters and a title.
//
// It knows only what a real one would: the answers to its own calls, and the graph's events. Like
// real ones, its sources and its subtitle control give up in silence when they are refused. From
// Build to Release, every allocation is the filter's or the platform's.
#pragma once

#include "support/recording.h"
#include "support/test_subtitle_control.h"

enum class Ending { EndOfStream, Stop };

struct Scenario {
  FileLayout layout;
  Ending ending;
  int64_t memoryLimit;
  // Filler behind the first picture, for a file that takes many deliveries and transfers.
  size_t padding;
};

struct Outcome {
  HRESULT started = S_OK;  // the first failure up to and including Run
  HRESULT refusal = S_OK;  // what a source or the control was answered
  GraphEventList whileStreaming = {};
  GraphEventList whileEnding = {};

  bool Aborted() const;
};

class RecordingApplication {
 public:
  static constexpr int kTracks = 5;

  explicit RecordingApplication(const Scenario& scenario);

  // Creates the filter, connects it and sets it up.
  HRESULT Build();
  // From Run to Stop.
  Outcome Record();
  // Takes the filter out of the graph, and answers how many references to it are left.
  ULONG Release();

  TestSink& Sink() const { return *m_sink; }

 private:
  HRESULT Connect();
  HRESULT Configure();
  HRESULT Stream();
  void EndStreams();

  const Scenario m_scenario;
  InstalledSubtitleControl m_control;
  TestGraph m_graph;
  const ComPtr<TestSink> m_sink;
  std::vector<ComPtr<TestSource>> m_sources;
  ComPtr<CMux> m_mux;
  const Bstr m_title{OLESTR("Rehearsal")};
  const Bstr m_chapter{OLESTR("Chapter")};
};
