// What filters and hosts count on in the platform's graph, on Linux as on Windows.

#include <set>

#include "baseclasses/stream_fixture.h"

namespace {

template <class Filter>
struct Logged : Filter {
  // The arguments arrive as const references, so the log comes in as a pointer and is kept as a
  // reference. The string must outlive the filter, which is why the test declares it ahead of the
  // graph.
  template <class... Arguments>
  Logged(std::string* log, std::string name, const Arguments&... arguments)
      : Filter(arguments...), log(*log), name(std::move(name)) {}

  STDMETHODIMP Pause() override {
    log += " pause " + name;
    return Filter::Pause();
  }
  STDMETHODIMP Stop() override {
    // A stop is logged only on a real change of state, so repeated calls on a stopped filter leave
    // no trace. Pause has no such check and logs each call.
    if (!this->IsStopped()) log += " stop " + name;
    return Filter::Stop();
  }

  std::string& log;
  std::string name;
};

TEST(Graph, ChangesStateDownstreamFirstWhateverTheOrderOfAdding) {
  for (const bool sinkFirst : {false, true}) {
    std::string log;
    TestGraph graph;
    const ComPtr<IBaseFilter> filters[] = {
        MakeComObject<Logged<TestSource>>(&log, "source", StreamType()).Get(),
        MakeComObject<Logged<TestSink>>(&log, "sink").Get()};
    // The bool serves as an index: false adds filters[0], the source, first and the sink second;
    // true swaps them.
    graph.Add(filters[sinkFirst].Get());
    graph.Add(filters[!sinkFirst].Get());
    ASSERT_EQ(graph.Connect(filters[0].Get(), filters[1].Get()), S_OK);
    ASSERT_EQ(graph.Run(), S_OK);
    ASSERT_EQ(graph.Stop(), S_OK);
    // One Run shows up as two rounds of pauses, each with the sink ahead of the source. A sink
    // that is ready first can take whatever the source sends as soon as it starts.
    EXPECT_EQ(log, " pause sink pause source pause sink pause source stop sink stop source");
  }
}

TEST(Graph, NamesFindsListsAndRemovesFilters) {
  Stream stream;
  IGraphBuilder& graph = *stream.graph.Get();
  const auto first = MakeComObject<TestSink>(), second = MakeComObject<TestSink>();
  EXPECT_EQ(graph.AddFilter(first.Get(), OLESTR("Twin")), S_OK);
  // The duplicate name is a success code: the second filter joins the graph all the same and is
  // listed below.
  EXPECT_EQ(graph.AddFilter(second.Get(), OLESTR("Twin")), VFW_S_DUPLICATE_NAME);
  ComPtr<IBaseFilter> found;
  EXPECT_EQ(graph.FindFilterByName(OLESTR("Twin"), found.Put()), S_OK);
  EXPECT_EQ(found.Get(), first.Get());

  EXPECT_EQ(graph.RemoveFilter(stream.sink.Get()), S_OK);
  EXPECT_EQ(stream.sink->GetFilterGraph(), nullptr);
  EXPECT_FALSE(stream.source->Output()->IsConnected() || stream.sink->Input()->IsConnected());

  ComPtr<IEnumFilters> filters;
  ASSERT_EQ(graph.EnumFilters(filters.Put()), S_OK);
  // A multiset, so that a filter listed twice would fail the comparison instead of being merged.
  std::multiset<IBaseFilter*> listed;
  while (filters->Next(1, found.Put(), nullptr) == S_OK) listed.insert(found.Get());
  EXPECT_EQ(listed, (std::multiset<IBaseFilter*>{stream.source.Get(), first.Get(), second.Get()}));
}

TEST(Graph, ItsLastReleaseStopsAndFreesTheFilters) {
  const LONG objects = CUnknown::LiveObjects();
  {
    ComPtr<IGraphBuilder> graph;
    ASSERT_EQ(graph.CreateInstance(CLSID_FilterGraph), S_OK);
    const auto source = MakeComObject<TestSource>(StreamType());
    const auto sink = MakeComObject<TestSink>();
    ASSERT_EQ(graph->AddFilter(source.Get(), nullptr), S_OK);
    ASSERT_EQ(graph->AddFilter(sink.Get(), nullptr), S_OK);
    ASSERT_EQ(graph->Connect(source->Output(), sink->Input()), S_OK);
    ASSERT_EQ(ComQuery<IMediaControl>(graph.Get())->Run(), S_OK);
    // The graph is still running here and this is its last reference, as the queried IMediaControl
    // was a temporary. The filters survive through source and sink, so their state can be read
    // afterwards.
    graph.Reset();
    EXPECT_TRUE(source->IsStopped() && sink->IsStopped());
  }
  // By now the test's own references are gone too, so a higher count would mean that a reference
  // was left behind.
  EXPECT_EQ(CUnknown::LiveObjects(), objects);
}

}  // namespace
