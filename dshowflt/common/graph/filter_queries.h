// Questions about a filter: its class, its name and its times.
#pragma once

#include <span>

#include "common/com_ptr.h"

// Offered by components that know the name under which they are to be shown.
struct IVKComponentInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetName(BSTR* name) = 0;
};
DEFINE_INTERFACE_ID(IVKComponentInfo, "E2B7DED4-38C5-11D5-91F6-00104BDB8FF9")

// E_POINTER, null and false when the pin has no filter.
HRESULT GetPinFilterClsid(IPin* pin, CLSID* clsid);
Bstr GetPinFilterName(IPin* pin);
bool IsPinOfFilterNamed(IPin* pin, const WCHAR* name);

bool GraphHasFilterClass(IFilterGraph* graph, const CLSID& clsid);
bool GraphHasFamilyFilter(IFilterGraph* graph);

enum class RendererKind { None, VideoMixing7, Enhanced, OverlayMixer, Plain };
RendererKind VideoRendererKind(IPin* pin);

// The name that the filter gives itself, else that of its class, else the one it has in its graph,
// else a general one: in the thread's ANSI code page, cut to fit.
void GetFilterDisplayName(IBaseFilter* filter, std::span<char> out);
HRESULT GetObjectDisplayName(IUnknown* object, std::span<char> out);

// Converts through the object's IMediaSeeking.
HRESULT MediaTimeToFrame(IUnknown* object, REFERENCE_TIME time, LONG* frame);
