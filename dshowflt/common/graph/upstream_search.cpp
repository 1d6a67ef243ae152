#include "common/graph/upstream_search.h"

#include <map>
#include <set>

#include "common/graph/graph_walk.h"
#include "common/media/video_format.h"
#include "common/result.h"

namespace {

// Branches that part may meet again, and a graph may even feed a filter with its own output: each
// input pin is followed upstream once, or the search would double with every meeting place and
// never end on a loop.
using VisitedPins = std::set<IPin*>;

HRESULT FindRotation(IPin* pin, LONG* degrees, VisitedPins& visited) {
  const ComPtr<IPin> output = pin && HasDirection(pin, PINDIR_INPUT) ? PeerOf(pin) : pin;
  if (const auto rotation = ComQuery<IVideoRotation>(output.Get()))
    return rotation->GetRotation(degrees);

  const ComPtr<IBaseFilter> filter = FilterOf(output.Get());
  ComPtr<IEnumPins> pins;
  if (!filter || FAILED(filter->EnumPins(pins.Put())) || !pins) return E_NOINTERFACE;
  while (const ComPtr<IPin> next = NextPin(pins.Get())) {
    // A pin followed before answered no rotation, or its search is still going on.
    if (HasDirection(next.Get(), PINDIR_INPUT) && visited.insert(next.Get()).second &&
        FindRotation(next.Get(), degrees, visited) == S_OK)
      return S_OK;
  }
  return E_NOINTERFACE;
}

// What the search from an input pin answered, which it answers again when the pin is reached once
// more. A pin whose own search is still going on lies on a loop, and adds nothing.
struct FrameRateAnswer {
  HRESULT hr = S_FALSE;
  double rate = 0;
};
using FrameRateAnswers = std::map<IPin*, FrameRateAnswer>;

HRESULT FilterFrameRate(IBaseFilter* filter, double* rate, FrameRateAnswers& answers);

HRESULT PinFrameRate(IPin* pin, double* rate, FrameRateAnswers& answers) {
  if (!pin || !rate) return E_POINTER;
  CMediaType type;
  RETURN_IF_FAILED(pin->ConnectionMediaType(&type));
  *rate = GetVideoFrameRate(type);
  if (*rate > 0) return S_OK;
  return HasDirection(pin, PINDIR_OUTPUT) ? FilterFrameRate(FilterOf(pin).Get(), rate, answers)
                                          : PinFrameRate(PeerOf(pin).Get(), rate, answers);
}

HRESULT FilterFrameRate(IBaseFilter* filter, double* rate, FrameRateAnswers& answers) {
  if (!filter || !rate) return E_POINTER;
  *rate = 0;
  ComPtr<IEnumPins> pins;
  RETURN_IF_FAILED(filter->EnumPins(pins.Put()));
  HRESULT hr = S_FALSE;
  while (const ComPtr<IPin> pin = NextPin(pins.Get())) {
    if (!HasDirection(pin.Get(), PINDIR_INPUT) || PinStreamKind(pin.Get()) != StreamKind::Video)
      continue;
    const auto [answer, first] = answers.try_emplace(pin.Get());
    if (first) {
      hr = PinFrameRate(pin.Get(), rate, answers);
      answer->second = {hr, *rate};
    } else {
      hr = answer->second.hr;
      *rate = answer->second.rate;
    }
    if (hr == S_OK) break;
  }
  return hr;
}

}  // namespace

HRESULT FindUpstreamInterface(IPin* pin, LONG* degrees) {
  if (!degrees) return E_POINTER;
  return CatchOutOfMemory([&] {
    VisitedPins visited = {pin};
    return FindRotation(pin, degrees, visited);
  });
}

StreamKind PinStreamKind(IPin* pin) {
  CMediaType type;
  if (!pin || FAILED(pin->ConnectionMediaType(&type))) return StreamKind::None;
  if (type.majortype == MEDIATYPE_Video) return StreamKind::Video;
  return type.majortype == MEDIATYPE_Audio ? StreamKind::Audio : StreamKind::Other;
}

HRESULT GetPinFrameRate(IPin* pin, double* rate) {
  if (!pin || !rate) return E_POINTER;
  return CatchOutOfMemory([&] {
    FrameRateAnswers answers;
    answers.try_emplace(pin);
    return PinFrameRate(pin, rate, answers);
  });
}

HRESULT GetUpstreamFrameRate(IBaseFilter* filter, double* rate) {
  if (!filter || !rate) return E_POINTER;
  return CatchOutOfMemory([&] {
    FrameRateAnswers answers;
    return FilterFrameRate(filter, rate, answers);
  });
}
