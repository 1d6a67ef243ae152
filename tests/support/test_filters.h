// A graph and the two ends of a stream, for testing the filters in between:
//
//   TestGraph graph;
//   const auto source = graph.Add<TestSource>(type);
//   const auto sink = graph.Add<TestSink>();
//   graph.Connect(source.Get(), sink.Get());
//   graph.Run();
//   source->Send(bytes, 0, 400'000);
#pragma once

#include "support/test_graph.h"
#include "support/test_sink.h"
#include "support/test_source.h"
