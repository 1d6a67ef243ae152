#include "common/graph/upstream_search.h"

#include "common/graph/graph_walk.h"
#include "common/media/video_format.h"
#include "common/result.h"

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

StreamKind PinStreamKind(IPin* pin) {
  CMediaType type;
  if (!pin || FAILED(pin->ConnectionMediaType(&type))) return StreamKind::None;
  if (type.majortype == MEDIATYPE_Video) return StreamKind::Video;
  return type.majortype == MEDIATYPE_Audio ? StreamKind::Audio : StreamKind::Other;
}

HRESULT GetPinFrameRate(IPin* pin, double* rate) {
  if (!pin || !rate) return E_POINTER;
  CMediaType type;
  RETURN_IF_FAILED(pin->ConnectionMediaType(&type));
  *rate = GetVideoFrameRate(type);
  if (*rate > 0) return S_OK;
  return HasDirection(pin, PINDIR_OUTPUT) ? GetUpstreamFrameRate(FilterOf(pin).Get(), rate)
                                          : GetPinFrameRate(PeerOf(pin).Get(), rate);
}

HRESULT GetUpstreamFrameRate(IBaseFilter* filter, double* rate) {
  if (!filter || !rate) return E_POINTER;
  *rate = 0;
  ComPtr<IEnumPins> pins;
  RETURN_IF_FAILED(filter->EnumPins(pins.Put()));
  HRESULT hr = S_FALSE;
  while (const ComPtr<IPin> pin = NextPin(pins.Get())) {
    if (!HasDirection(pin.Get(), PINDIR_INPUT) || PinStreamKind(pin.Get()) != StreamKind::Video)
      continue;
    hr = GetPinFrameRate(pin.Get(), rate);
    if (hr == S_OK) break;
  }
  return hr;
}
