/*
 * Plays the subtitle control: a filter leaves its callback through SetCallback, and AddStream and
 * Send then call it on the test's thread, so neither may run before. InstalledSubtitleControl
 * registers the object as its own class factory, so every creation request reaches this one object
 * and its state.
 */
#include "support/test_subtitle_control.h"

#include "support/allocation_faults.h"

HRESULT TestSubtitleControl::AddStream(DWORD streamId, const char* language) {
  // The lambda ends the pause before the callback runs, so it does not cover the filter's own
  // work.
  const CMediaType type = [language] {
    const AllocationFaultPause pause;
    return SubtitleType(language);
  }();
  return callback->OnAddStream(&type, streamId);
}

HRESULT TestSubtitleControl::Send(DWORD streamId, const TestSample& text) {
  // Both times must be set; a text without a stop cannot go this way.
  return callback->OnSample(streamId, *text.start, *text.stop, text.data.data(), text.data.size());
}

STDMETHODIMP TestSubtitleControl::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IVKMuxSubtitleControl) return GetInterface<IVKMuxSubtitleControl>(this, object);
  if (riid == IID_IClassFactory) return GetInterface<IClassFactory>(this, object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP TestSubtitleControl::SetCallback(IVKMuxSubtitleControlCallback* given) {
  callback = given;
  return S_OK;
}

STDMETHODIMP TestSubtitleControl::SetStreamValue(DWORD streamId, LONGLONG value) {
  const AllocationFaultPause pause;
  const CAutoLock lock(&m_lock);
  m_values[streamId] = value;
  return S_OK;
}

// Like a careless control, it remembers the values of streams that it has removed.
STDMETHODIMP TestSubtitleControl::GetStreamValue(DWORD streamId, LONGLONG* value) {
  const CAutoLock lock(&m_lock);
  // For an unknown stream the caller's value stays as it was, and the result is still S_OK.
  if (m_values.contains(streamId)) *value = m_values[streamId];
  return S_OK;
}

InstalledSubtitleControl::InstalledSubtitleControl() {
  if (FAILED(CoRegisterClassObject(CLSID_VKMuxSubtitleControl, m_control->GetOwner(),
                                   CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie))) {
    throw std::runtime_error("cannot register the subtitle control");
  }
}
