#include "common/graph/upstream_search.h"

#include "common/graph/graph_walk.h"

HRESULT FindUpstreamInterface(IPin* pin, LONG* degrees) {
  if (!degrees) return E_POINTER;
  const ComPtr<IPin> output = pin && HasDirection(pin, PINDIR_INPUT) ? PeerOf(pin) : pin;
  if (const auto rotation = ComQuery<IVideoRotation>(output.Get()))
    return rotation->GetRotation(degrees);

  const ComPtr<IBaseFilter> filter = FilterOf(output.Get());
  ComPtr<IEnumPins> pins;
  if (!filter || FAILED(filter->EnumPins(pins.Put())) || !pins) return E_NOINTERFACE;
  while (const ComPtr<IPin> next = NextPin(pins.Get())) {
    if (HasDirection(next.Get(), PINDIR_INPUT) &&
        FindUpstreamInterface(next.Get(), degrees) == S_OK)
      return S_OK;
  }
  return E_NOINTERFACE;
}
