// What can be learnt about a stream from the filters that it has come through.
#pragma once

#include "platform/platform.h"

// Offered by the output pin of a source whose pictures are to be shown turned.
struct IVideoRotation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetRotation(LONG* degrees) = 0;
};
DEFINE_INTERFACE_ID(IVideoRotation, "EF4E6D1C-32A2-4946-AB2D-6A1986B25DCC")

// Asks the first IVideoRotation upstream of a pin, searching depth first. E_NOINTERFACE when none
// answers.
HRESULT FindUpstreamInterface(IPin* pin, LONG* degrees);
