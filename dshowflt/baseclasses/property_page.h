// A property page made from a dialog and a title among the module's resources.
#pragma once

#include "baseclasses/unknown.h"

// A page edits one object at a time. All of it runs on the thread of the frame that shows it.
class CBasePropertyPage : public CUnknown, public IPropertyPage {
 public:
  DECLARE_IUNKNOWN
  STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** object) override;

  STDMETHODIMP SetPageSite(IPropertyPageSite* site) override;
  // One object connects the page and none disconnects it.
  STDMETHODIMP SetObjects(ULONG count, IUnknown** objects) override;
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
  STDMETHODIMP Activate(HWND parent, LPCRECT place, BOOL modal) override;
  STDMETHODIMP Deactivate() override;
  STDMETHODIMP Show(UINT command) override;
  STDMETHODIMP Move(LPCRECT place) override;
  STDMETHODIMP IsPageDirty() override { return m_dirty ? S_OK : S_FALSE; }
  // A page stays dirty until its changes have been applied with success.
  STDMETHODIMP Apply() override;
  STDMETHODIMP Help(LPCOLESTR /*directory*/) override { return E_NOTIMPL; }
  STDMETHODIMP TranslateAccelerator(MSG* /*message*/) override { return E_NOTIMPL; }

 protected:
  CBasePropertyPage(IUnknown* outer, UINT dialogId, UINT titleId)
      : CUnknown(outer), m_dialogId(dialogId), m_titleId(titleId) {}
  ~CBasePropertyPage() override { DestroyDialog(); }

  virtual HRESULT OnConnect(IUnknown* /*object*/) { return S_OK; }
  virtual HRESULT OnDisconnect() { return S_OK; }
  // The dialog exists during both.
  virtual HRESULT OnActivate() { return S_OK; }
  virtual HRESULT OnDeactivate() { return S_OK; }
  // Only for a dirty page, which need not be active.
  virtual HRESULT OnApplyChanges() { return S_OK; }
  // Answers as a dialog procedure does.
  virtual INT_PTR OnReceiveMessage(HWND /*window*/, UINT /*message*/, WPARAM, LPARAM) {
    return FALSE;
  }

  // Null unless the page is activated.
  HWND Dialog() const { return m_dialog; }
  // Notes a change and tells the frame.
  void SetDirty();

 private:
  static INT_PTR CALLBACK DialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HRESULT Disconnect();
  void DestroyDialog();

  const UINT m_dialogId;
  const UINT m_titleId;
  ComPtr<IPropertyPageSite> m_site;
  HWND m_dialog = nullptr;
  bool m_connected = false;
  bool m_dirty = false;
};
