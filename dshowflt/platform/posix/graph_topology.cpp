#include "platform/posix/graph_topology.h"

#include <algorithm>
#include <set>

namespace {

void AppendBehindDownstream(IBaseFilter* filter, std::set<IBaseFilter*>& unvisited,
                            std::vector<IBaseFilter*>& order) {
  if (unvisited.erase(filter) == 0) return;
  for (const Reference<IPin>& pin : PinsOf(*filter)) {
    const Reference<IPin> peer = IsOutput(*pin) ? PeerOf(*pin) : nullptr;
    if (peer) AppendBehindDownstream(FilterOf(*peer).get(), unvisited, order);
  }
  order.push_back(filter);
}

}  // namespace

std::vector<Reference<IPin>> PinsOf(IBaseFilter& filter) {
  IEnumPins* created = nullptr;
  HRESULT hr = filter.EnumPins(&created);
  const Reference<IEnumPins> enumerator(created);
  std::vector<Reference<IPin>> pins;
  IPin* pin = nullptr;
  while (hr == S_OK && (hr = enumerator->Next(1, &pin, nullptr)) == S_OK) {
    pins.push_back(Reference<IPin>(pin));
  }
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  return pins;
}

Reference<IPin> PeerOf(IPin& pin) {
  IPin* peer = nullptr;
  return Reference<IPin>(SUCCEEDED(pin.ConnectedTo(&peer)) ? peer : nullptr);
}

Reference<IBaseFilter> FilterOf(IPin& pin) {
  PIN_INFO info{};
  return Reference<IBaseFilter>(SUCCEEDED(pin.QueryPinInfo(&info)) ? info.pFilter : nullptr);
}

bool IsOutput(IPin& pin) {
  PIN_DIRECTION direction;
  return SUCCEEDED(pin.QueryDirection(&direction)) && direction == PINDIR_OUTPUT;
}

bool IsRenderer(IBaseFilter& filter) {
  if (const auto flags = QueryReference<IAMFilterMiscFlags>(filter)) {
    return flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER;
  }
  return std::ranges::none_of(PinsOf(filter), [](const auto& pin) { return IsOutput(*pin); }) &&
         QueryReference<IMediaSeeking>(filter);
}

std::vector<IBaseFilter*> DownstreamFirst(std::span<IBaseFilter* const> filters) {
  std::set<IBaseFilter*> unvisited(filters.begin(), filters.end());
  std::vector<IBaseFilter*> order;
  for (IBaseFilter* filter : filters) AppendBehindDownstream(filter, unvisited, order);
  return order;
}
