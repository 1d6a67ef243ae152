// The subtitle control: an optional component outside this module that pushes text streams into the
// filter through a callback.
#pragma once

#include "platform/platform.h"

// Also the identifier of the service under which applications reach the control.
inline constexpr GUID CLSID_VKMuxSubtitleControl =
    GuidLiteral("E2B7DF8F-38C5-11D5-91F6-00104BDB8FF9");
inline constexpr GUID CLSID_VKMuxSubtitleControlPage =
    GuidLiteral("E2B7DF91-38C5-11D5-91F6-00104BDB8FF9");

// Called on the control's own threads. Times are in 100 ns units, texts in UTF-8.
struct IVKMuxSubtitleControlCallback : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE OnSample(DWORD streamId, REFERENCE_TIME start,
                                             REFERENCE_TIME stop, const BYTE* text,
                                             DWORD length) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnEndOfStream(DWORD streamId) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnAddStream(const AM_MEDIA_TYPE* type, DWORD streamId) = 0;
  virtual HRESULT STDMETHODCALLTYPE OnRemoveAllStreams() = 0;
  virtual HRESULT STDMETHODCALLTYPE OnRemoveStream(DWORD streamId) = 0;
};
DEFINE_INTERFACE_ID(IVKMuxSubtitleControlCallback, "E2B7DF92-38C5-11D5-91F6-00104BDB8FF9")

struct IVKMuxSubtitleControl : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetCallback(IVKMuxSubtitleControlCallback* callback) = 0;
  virtual HRESULT STDMETHODCALLTYPE Start() = 0;
  virtual HRESULT STDMETHODCALLTYPE Stop() = 0;
  // The control keeps one value of the filter's for each stream; 0 means none.
  virtual HRESULT STDMETHODCALLTYPE SetStreamValue(DWORD streamId, LONGLONG value) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetStreamValue(DWORD streamId, LONGLONG* value) = 0;
};
DEFINE_INTERFACE_ID(IVKMuxSubtitleControl, "E2B7DF93-38C5-11D5-91F6-00104BDB8FF9")
