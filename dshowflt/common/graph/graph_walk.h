// The steps from pin to pin and from filter to filter, with every reference owned.
#pragma once

#include "common/com_ptr.h"

// PIN_INFO and FILTER_INFO that release the reference they carry.
struct PinInfo : PIN_INFO {
  PinInfo() : PIN_INFO{} {}
  PinInfo(const PinInfo&) = delete;
  ~PinInfo() { ComPtr<IBaseFilter>::Adopt(pFilter); }
};

struct FilterInfo : FILTER_INFO {
  FilterInfo() : FILTER_INFO{} {}
  FilterInfo(const FilterInfo&) = delete;
  ~FilterInfo() { ComPtr<IFilterGraph>::Adopt(pGraph); }
};

// Both answer null when there is none.
inline ComPtr<IBaseFilter> FilterOf(IPin* pin) {
  PinInfo info;
  return pin && SUCCEEDED(pin->QueryPinInfo(&info)) ? info.pFilter : nullptr;
}

inline ComPtr<IPin> PeerOf(IPin* pin) {
  ComPtr<IPin> peer;
  return pin && SUCCEEDED(pin->ConnectedTo(peer.Put())) ? peer : nullptr;
}

inline bool HasDirection(IPin* pin, PIN_DIRECTION wanted) {
  PIN_DIRECTION direction{};
  return SUCCEEDED(pin->QueryDirection(&direction)) && direction == wanted;
}

// The next item of an enumeration; null at its end and after a failure.
inline ComPtr<IPin> NextPin(IEnumPins* pins) {
  ComPtr<IPin> pin;
  ULONG fetched = 0;
  return pins->Next(1, pin.Put(), &fetched) == S_OK ? pin : nullptr;
}

inline ComPtr<IBaseFilter> NextFilter(IEnumFilters* filters) {
  ComPtr<IBaseFilter> filter;
  ULONG fetched = 0;
  return filters->Next(1, filter.Put(), &fetched) == S_OK ? filter : nullptr;
}
