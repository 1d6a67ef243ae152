/*
 * Drives a DirectShow filter graph for tests. Connecting and changing state stay open to injected
 * allocation faults, while creating the graph, adding filters, looking for pins, draining events
 * and teardown pause them. Each state change passes through Settle, which waits for the graph to
 * get there.
 */
#include "support/test_graph.h"

#include <stdexcept>

std::ostream& operator<<(std::ostream& out, const GraphEvent& event) {
  return out << "event " << event.code << " (0x" << std::hex << event.result << std::dec << ", "
             << event.second << ")";
}

// Null also means that the pins could not be enumerated.
ComPtr<IPin> FreePin(IBaseFilter* filter, PIN_DIRECTION direction) {
  const AllocationFaultPause pause;
  ComPtr<IEnumPins> pins;
  if (FAILED(filter->EnumPins(pins.Put()))) return nullptr;
  for (ComPtr<IPin> pin; pins->Next(1, pin.Put(), nullptr) == S_OK;) {
    PIN_DIRECTION found;
    ComPtr<IPin> peer;
    if (SUCCEEDED(pin->QueryDirection(&found)) && found == direction &&
        pin->ConnectedTo(peer.Put()) == VFW_E_NOT_CONNECTED) {
      return pin;
    }
  }
  return nullptr;
}

TestGraph::TestGraph() {
  const AllocationFaultPause pause;
  if (FAILED(m_graph.CreateInstance(CLSID_FilterGraph)) || FAILED(m_control.QueryFrom(Get())) ||
      FAILED(m_events.QueryFrom(Get()))) {
    throw std::runtime_error("cannot create a filter graph");
  }
}

TestGraph::~TestGraph() {
  const AllocationFaultPause pause;
  // The filters come to rest first; then the interfaces queried from the graph go before the graph
  // itself.
  m_control->Stop();
  m_events.Reset();
  m_control.Reset();
  m_graph.Reset();
}

void TestGraph::Add(IBaseFilter* filter, const WCHAR* name) {
  const AllocationFaultPause pause;
  if (FAILED(m_graph->AddFilter(filter, name))) throw std::runtime_error("cannot add a filter");
}

HRESULT TestGraph::Connect(IPin* output, IPin* input, const AM_MEDIA_TYPE* type) {
  return m_graph->ConnectDirect(output, input, type);
}

HRESULT TestGraph::Connect(IBaseFilter* upstream, IBaseFilter* downstream) {
  const ComPtr<IPin> output = FreePin(upstream, PINDIR_OUTPUT);
  const ComPtr<IPin> input = FreePin(downstream, PINDIR_INPUT);
  return output && input ? Connect(output.Get(), input.Get()) : VFW_E_NOT_FOUND;
}

HRESULT TestGraph::Pause() { return Settle(m_control->Pause()); }

HRESULT TestGraph::Run() {
  OAFilterState state;
  // A timeout of 0 asks without waiting. A graph that is paused already goes straight to Run.
  RETURN_IF_FAILED(m_control->GetState(0, &state));
  // Pausing first gives every platform's graph the same order of calls, and the same failures.
  if (state == State_Stopped) RETURN_IF_FAILED(Pause());
  return Settle(m_control->Run());
}

HRESULT TestGraph::Stop() { return Settle(m_control->Stop()); }

// A request may succeed before the filters have changed state, so GetState waits up to 5000 ms and
// its answer is the result. A refused request stops the graph, but the first failure is what the
// caller gets.
HRESULT TestGraph::Settle(HRESULT transition) {
  OAFilterState state;
  if (SUCCEEDED(transition)) return m_control->GetState(5000, &state);
  m_control->Stop();
  return transition;
}

GraphEventList TestGraph::DrainEvents(LONG milliseconds) {
  const AllocationFaultPause pause;
  GraphEventList events;
  LONG code;
  LONG_PTR first, second;
  // The timeout applies until an event has been kept; after that the queue is only emptied. An
  // event of another kind leaves the list empty, so the next wait has the full time again.
  while (m_events->GetEvent(&code, &first, &second, events.empty() ? milliseconds : 0) == S_OK) {
    if (code == EC_COMPLETE || code == EC_USERABORT || code == EC_ERRORABORT) {
      events.push_back({code, static_cast<HRESULT>(first), second});
    }
    // Events that are not kept need this too, since their parameters may own memory or references.
    m_events->FreeEventParams(code, first, second);
  }
  return events;
}
