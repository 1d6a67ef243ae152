#include "common/graph/reconnection.h"

#include <algorithm>
#include <set>

#include "common/graph/graph_walk.h"
#include "common/result.h"

namespace {

constexpr LONG kStateTimeoutMs = 1000;
// How often a filter's pins may change while they are being listed.
constexpr int kMaxEnumerationRestarts = 16;

// Adds the filter's output pins to a stack, so that its first one comes off first.
HRESULT PushOutputs(IBaseFilter* filter, std::vector<ComPtr<IPin>>* stack) {
  ComPtr<IEnumPins> pins;
  if (FAILED(filter->EnumPins(pins.Put())) || !pins) return E_OUTOFMEMORY;
  std::vector<ComPtr<IPin>> outputs;
  for (int restarts = 0; restarts <= kMaxEnumerationRestarts;) {
    ComPtr<IPin> pin;
    ULONG fetched = 0;
    const HRESULT hr = pins->Next(1, pin.Put(), &fetched);
    if (hr == VFW_E_ENUM_OUT_OF_SYNC) {
      pins->Reset();
      ++restarts;
    } else if (hr != S_OK) {
      break;
    } else if (HasDirection(pin.Get(), PINDIR_OUTPUT)) {
      outputs.push_back(pin);
    }
  }
  stack->insert(stack->end(), outputs.rbegin(), outputs.rend());
  return S_OK;
}

ConnectionRecord ConnectionOf(IPin* output) {
  const ComPtr<IPin> input = PeerOf(output);
  return {nullptr, output, input, FilterOf(input.Get())};
}

HRESULT WalkDownstream(IBaseFilter* filter, ConnectionRecords& records) {
  // Branches that part may meet again, and what lies behind that place is reached twice.
  std::set<IPin*> listed;
  for (const ConnectionRecord& record : records) listed.insert(record.output.Get());

  std::vector<ComPtr<IPin>> stack;
  RETURN_IF_FAILED(PushOutputs(filter, &stack));
  while (!stack.empty()) {
    const ConnectionRecord record = ConnectionOf(stack.back().Get());
    stack.pop_back();
    if (!record.downstream || !listed.insert(record.output.Get()).second) continue;
    if (records.size() >= kMaxConnectionRecords) return E_OUTOFMEMORY;
    records.push_back(record);
    RETURN_IF_FAILED(PushOutputs(record.downstream.Get(), &stack));
  }
  return S_OK;
}

OAFilterState StateOf(IMediaControl* control) {
  OAFilterState state = State_Paused;  // when the graph does not tell: neither stopped nor running
  control->GetState(kStateTimeoutMs, &state);
  return state;
}

HRESULT ReconnectStopped(IGraphBuilder* graph, IPin* output, const AM_MEDIA_TYPE* type) {
  ConnectionRecords records;
  RETURN_IF_FAILED(CollectDownstreamConnections(output, &records));
  HRESULT hr = DisconnectConnections(records);
  KeepFirstFailure(&hr, ReconnectConnections(graph, type, records));
  return hr;
}

HRESULT CheckRecords(std::span<const ConnectionRecord> records) {
  if (!records.data()) return E_POINTER;
  return records.empty() ? E_INVALIDARG : S_OK;
}

}  // namespace

HRESULT ReconnectDownstream(IGraphBuilder* graph, IPin* output, const AM_MEDIA_TYPE* type) {
  if (!graph || !output) return E_POINTER;
  const auto control = ComQuery<IMediaControl>(graph);
  if (!control) return E_NOINTERFACE;

  const OAFilterState before = StateOf(control.Get());
  if (before != State_Stopped) control->Stop();
  HRESULT hr = StateOf(control.Get()) == State_Stopped ? ReconnectStopped(graph, output, type)
                                                       : VFW_E_NOT_STOPPED;
  if (before == State_Running) KeepFirstFailure(&hr, control->Run());
  return hr;
}

HRESULT ReconnectDownstreamOf(IUnknown* graph, IPin* output, const AM_MEDIA_TYPE* type) {
  ComPtr<IGraphBuilder> builder;
  RETURN_IF_FAILED(builder.QueryFrom(graph));
  return ReconnectDownstream(builder.Get(), output, type);
}

HRESULT ReconnectFromPin(IUnknown* graph, IPin* output) {
  if (!PeerOf(output)) return S_OK;
  const auto builder = ComQuery<IGraphBuilder>(graph);
  return builder ? ReconnectDownstream(builder.Get(), output, nullptr) : E_UNEXPECTED;
}

HRESULT CollectDownstreamConnections(IPin* output, ConnectionRecords* records) {
  if (!output || !records) return E_POINTER;
  ConnectionRecord first = ConnectionOf(output);
  first.upstream = FilterOf(output);
  if (!first.upstream) return E_FAIL;
  if (!first.downstream) first = {};
  RETURN_IF_FAILED(CatchOutOfMemory([&] { records->assign(1, first); }));
  return first.downstream ? CollectConnectionsFrom(first.downstream.Get(), records) : S_OK;
}

HRESULT CollectConnectionsFrom(IBaseFilter* filter, ConnectionRecords* records) {
  if (!filter || !records) return E_POINTER;
  return CatchOutOfMemory([&] { return WalkDownstream(filter, *records); });
}

void ReleaseConnectionRecords(std::span<ConnectionRecord> records) {
  std::ranges::fill(records, ConnectionRecord());
}

HRESULT DisconnectConnections(std::span<const ConnectionRecord> records) {
  RETURN_IF_FAILED(CheckRecords(records));
  HRESULT result = S_OK;
  for (const ConnectionRecord& record : records) {
    if (!record.output || !record.input) continue;
    KeepFirstFailure(&result, record.output->Disconnect());
    KeepFirstFailure(&result, record.input->Disconnect());
  }
  return result;
}

HRESULT ReconnectConnections(IGraphBuilder* graph, const AM_MEDIA_TYPE* type,
                             std::span<const ConnectionRecord> records) {
  RETURN_IF_FAILED(graph ? CheckRecords(records) : E_POINTER);
  HRESULT result = S_OK;
  for (const ConnectionRecord& record : records) {
    const AM_MEDIA_TYPE* wanted = std::exchange(type, nullptr);
    if (!record.output || !record.input) continue;
    if (FAILED(graph->ConnectDirect(record.output.Get(), record.input.Get(), wanted))) {
      KeepFirstFailure(&result, graph->Connect(record.output.Get(), record.input.Get()));
    }
  }
  return result;
}
