// How the filters of a graph are connected. All of these throw std::bad_alloc.
#pragma once

#include <span>
#include <vector>

#include "platform/posix/com_object.h"

std::vector<Reference<IPin>> PinsOf(IBaseFilter& filter);
// Null when the pin is not connected.
Reference<IPin> PeerOf(IPin& pin);
Reference<IBaseFilter> FilterOf(IPin& pin);
bool IsOutput(IPin& pin);

// Whether a filter sends EC_COMPLETE at the end of its streams: it says that it is a renderer, or
// it seeks and has no output.
bool IsRenderer(IBaseFilter& filter);

// The filters, each one behind all that it feeds.
std::vector<IBaseFilter*> DownstreamFirst(std::span<IBaseFilter* const> filters);
