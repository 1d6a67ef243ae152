// What can be learnt about a stream from the filters that it has come through.
#pragma once

#include "platform/platform.h"

// Offered by the output pin of a source whose pictures are to be shown turned.
struct IVideoRotation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetRotation(LONG* degrees) = 0;
};
DEFINE_INTERFACE_ID(IVideoRotation, "EF4E6D1C-32A2-4946-AB2D-6A1986B25DCC")

// Asks the first IVideoRotation upstream of a pin, searching depth first. E_NOINTERFACE when none
// answers. Each input pin is followed once, so a graph with loops is searched to its end.
HRESULT FindUpstreamInterface(IPin* pin, LONG* degrees);

enum class StreamKind { None, Video, Audio, Other };
StreamKind PinStreamKind(IPin* pin);

// The frames per second of the nearest video connection that states any, at a pin or before a
// filter. S_FALSE, with a rate of 0, when the search ends at a source without having found one.
// Each input pin is followed once, and one reached again gives the answer that it gave before.
HRESULT GetPinFrameRate(IPin* pin, double* rate);
HRESULT GetUpstreamFrameRate(IBaseFilter* filter, double* rate);
