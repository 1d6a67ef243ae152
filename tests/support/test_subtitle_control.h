// A subtitle control for the filter to find. While an InstalledSubtitleControl lives,
// CoCreateInstance answers its control, and the test speaks for it.
#pragma once

#include <functional>
#include <map>

#include "baseclasses/unknown.h"
#include "common/crit_sec.h"
#include "isomux/subtitle_control.h"
#include "support/test_streams.h"

class TestSubtitleControl : public CUnknown, public IVKMuxSubtitleControl, public IClassFactory {
 public:
  // Null while no filter has given one.
  IVKMuxSubtitleControlCallback* callback = nullptr;
  std::function<HRESULT()> onStart = [] { return S_OK; };
  std::function<HRESULT()> onStop = [] { return S_OK; };

  HRESULT AddStream(DWORD streamId, const char* language = "");
  HRESULT Send(DWORD streamId, const TestSample& text);

  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;
  STDMETHODIMP SetCallback(IVKMuxSubtitleControlCallback* given) override;
  STDMETHODIMP Start() override { return onStart(); }
  STDMETHODIMP Stop() override { return onStop(); }
  STDMETHODIMP SetStreamValue(DWORD streamId, LONGLONG value) override;
  STDMETHODIMP GetStreamValue(DWORD streamId, LONGLONG* value) override;

  // It is its own factory.
  STDMETHODIMP CreateInstance(IUnknown*, REFIID riid, void** object) override {
    return QueryInterface(riid, object);
  }
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  CCritSec m_lock;
  std::map<DWORD, LONGLONG> m_values;
};

class InstalledSubtitleControl {
 public:
  InstalledSubtitleControl();
  ~InstalledSubtitleControl() { CoRevokeClassObject(m_cookie); }

  TestSubtitleControl* operator->() const { return m_control.Get(); }

 private:
  const ComPtr<TestSubtitleControl> m_control = MakeComObject<TestSubtitleControl>();
  DWORD m_cookie = 0;
};
