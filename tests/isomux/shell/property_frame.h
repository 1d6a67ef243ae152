// A host's window that shows property pages, and a filter that is not ours to show them for.
#pragma once

#include <string>

#include "baseclasses/unknown.h"
#include "common/graph/filter_queries.h"
#include "isomux/automation/filter_dispatch.h"
#include "isomux/automation/interfaces.h"

class PropertyFrame final : public CUnknown, public IPropertyPageSite {
 public:
  // The frame's own procedure answers this message with its user data.
  static constexpr UINT kAskUserData = WM_APP;
  // No address: a page that follows it crashes.
  static constexpr LONG_PTR kUserData = 0x1234;

  static HWND Window();
  int DirtyNotices() const { return m_dirtyNotices; }

  // Connects the page to the object and activates it. Both answer the page's dialog.
  HWND Open(IPropertyPage* page, IUnknown* object);
  HWND Activate(IPropertyPage* page);

  DECLARE_IUNKNOWN
  STDMETHODIMP OnStatusChange(DWORD flags) override {
    m_dirtyNotices += flags == PROPPAGESTATUS_DIRTY;
    return S_OK;
  }
  STDMETHODIMP GetLocaleID(LCID*) override { return E_NOTIMPL; }
  STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

 private:
  int m_dirtyNotices = 0;
};

std::string WindowText(HWND window);

// Has a name of its own and no IVKMCommon, and answers puts as it is told to.
class ForeignFilter final : public CUnknown,
                            public CFilterDispatchImpl<IVKIsoMux>,
                            public IVKComponentInfo {
 public:
  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override {
    if (riid == IID_IVKIsoMux) return GetInterface<IVKIsoMux>(this, object);
    if (riid == IID_IVKComponentInfo) return GetInterface<IVKComponentInfo>(this, object);
    return CUnknown::NonDelegatingQueryInterface(riid, object);
  }
  STDMETHODIMP GetName(BSTR* out) override {
    *out = name.empty() ? nullptr : Bstr(name).Detach();
    return S_OK;
  }
  STDMETHODIMP get_OutputType(LONG* out) override {
    *out = type;
    return S_OK;
  }
  STDMETHODIMP put_OutputType(LONG) override { return typeAnswer; }
  STDMETHODIMP put_OutputFlags(LONG) override { return flagsAnswer; }
  STDMETHODIMP get_OutputFlags(LONG*) override { return E_NOTIMPL; }
  STDMETHODIMP get_Title(BSTR*) override { return E_NOTIMPL; }
  STDMETHODIMP put_Title(BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP ResetToDefaultsEx(IsoMux_APILEVEL) override { return E_NOTIMPL; }
  STDMETHODIMP AddMarker(BSTR, double, LONG) override { return E_NOTIMPL; }
  STDMETHODIMP RemoveMarkers() override { return E_NOTIMPL; }

  WideString name;
  LONG type = 0;
  HRESULT typeAnswer = S_OK;
  HRESULT flagsAnswer = S_OK;
};
