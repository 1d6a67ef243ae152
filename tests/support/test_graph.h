// The platform's filter graph, as tests drive it.
#pragma once

#include <ostream>
#include <vector>

#include "baseclasses/unknown.h"
#include "support/allocation_faults.h"

struct GraphEvent {
  LONG code = 0;
  HRESULT result = S_OK;  // the first parameter
  LONG_PTR second = 0;

  bool operator==(const GraphEvent&) const = default;
};
std::ostream& operator<<(std::ostream& out, const GraphEvent& event);

using GraphEventList = std::vector<GraphEvent>;

// The first pin of that direction that is not connected, or null.
ComPtr<IPin> FreePin(IBaseFilter* filter, PIN_DIRECTION direction);

// What answers no HRESULT is beyond the reach of an AllocationFault, and throws when it fails.
// The rest is within its reach, which Wine's graph may not survive: a test that fails allocations
// there connects the pins and starts the filters itself.
class TestGraph {
 public:
  TestGraph();
  // Stops the graph and takes it apart.
  ~TestGraph();

  IGraphBuilder* Get() const { return m_graph.Get(); }

  void Add(IBaseFilter* filter, const WCHAR* name = nullptr);
  template <class Filter, class... Arguments>
  ComPtr<Filter> Add(Arguments&&... arguments) {
    const AllocationFaultPause pause;
    ComPtr<Filter> filter = MakeComObject<Filter>(std::forward<Arguments>(arguments)...);
    Add(filter.Get());
    return filter;
  }

  HRESULT Connect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type = nullptr);
  // Connects the first free pins of the two; VFW_E_NOT_FOUND when one has none.
  HRESULT Connect(IBaseFilter* upstream, IBaseFilter* downstream);

  // Each answers S_OK once the state is reached. After a failure the graph is stopped.
  HRESULT Pause();
  HRESULT Run();
  HRESULT Stop();

  // The EC_COMPLETE, EC_USERABORT and EC_ERRORABORT events since the last call. Waits that long for
  // the first.
  GraphEventList DrainEvents(LONG milliseconds = 0);

 private:
  HRESULT Settle(HRESULT transition);

  ComPtr<IGraphBuilder> m_graph;
  ComPtr<IMediaControl> m_control;
  ComPtr<IMediaEvent> m_events;
};
