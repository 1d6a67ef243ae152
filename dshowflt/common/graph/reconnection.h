// Making all connections downstream of a pin anew, after its media type has changed.
#pragma once

#include <span>
#include <vector>

#include "common/com_ptr.h"

// Stops the graph, reconnects, and runs the graph again if it was running, whatever else happens.
// The type, which may be null, is for the first connection. Answers the first failure.
HRESULT ReconnectDownstream(IGraphBuilder* graph, IPin* output, const AM_MEDIA_TYPE* type);
HRESULT ReconnectDownstreamOf(IUnknown* graph, IPin* output, const AM_MEDIA_TYPE* type);
// Does nothing for a pin that is null or not connected.
HRESULT ReconnectFromPin(IUnknown* graph, IPin* output);

struct ConnectionRecord {
  ComPtr<IBaseFilter> upstream;  // in the first record only
  ComPtr<IPin> output;
  ComPtr<IPin> input;
  ComPtr<IBaseFilter> downstream;
};
using ConnectionRecords = std::vector<ConnectionRecord>;

inline constexpr size_t kMaxConnectionRecords = 16'384;

// Both list connections depth first, each of them once, and answer E_OUTOFMEMORY beyond
// kMaxConnectionRecords. The first starts a list with the pin's own connection, which is an empty
// record when it has none; the second adds to a list.
HRESULT CollectDownstreamConnections(IPin* output, ConnectionRecords* records);
HRESULT CollectConnectionsFrom(IBaseFilter* filter, ConnectionRecords* records);
void ReleaseConnectionRecords(std::span<ConnectionRecord> records);

// Both pass over empty records, go on after a failure and answer the first.
HRESULT DisconnectConnections(std::span<const ConnectionRecord> records);
HRESULT ReconnectConnections(IGraphBuilder* graph, const AM_MEDIA_TYPE* type,
                             std::span<const ConnectionRecord> records);
