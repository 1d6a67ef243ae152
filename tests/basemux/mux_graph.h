// A recording multiplexer in a graph, between test sources and a sink.
#pragma once

#include "basemux/recording_mux.h"
#include "basemux/stream_formats.h"
#include "support/test_filters.h"

struct MuxGraph {
  explicit MuxGraph(int64_t memoryLimit = kSampleMemoryLimit, int maxInputs = 16)
      : mux(graph.Add<RecordingMux>(memoryLimit, maxInputs)) {}

  // Connects a new source to the first free input.
  template <class Source = TestSource>
  ComPtr<Source> AddSource(const AM_MEDIA_TYPE& type = AudioAtRate(0)) {
    const auto source = graph.Add<Source>(type, 16'384);
    EXPECT_EQ(graph.Connect(source.Get(), mux.Get()), S_OK);
    return source;
  }

  ComPtr<TestSink> AddSink(const SinkOptions& options = {}) {
    const auto sink = graph.Add<TestSink>(options);
    EXPECT_EQ(graph.Connect(mux.Get(), sink.Get()), S_OK);
    return sink;
  }

  void Start() {
    mux->hooks.clear();
    ASSERT_EQ(graph.Run(), S_OK);
  }

  TestGraph graph;
  const ComPtr<RecordingMux> mux;
};
