#include "baseclasses/property_page.h"

#include "common/module_handle.h"

namespace {

constexpr int kMaxTitleLength = 256;

// Dialog units depend on the font and the display, so only a real dialog knows its pixels. A
// page needs a parent, and the desktop is the one window that is always there.
HRESULT MeasureDialog(UINT id, SIZE* size) {
  const HWND dialog =
      CreateDialogW(g_moduleHandle, MAKEINTRESOURCEW(id), GetDesktopWindow(), nullptr);
  if (!dialog) return FailureFromLastError();
  RECT bounds{};
  GetWindowRect(dialog, &bounds);
  DestroyWindow(dialog);
  *size = {bounds.right - bounds.left, bounds.bottom - bounds.top};
  return S_OK;
}

}  // namespace

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** object) {
  if (riid == IID_IPropertyPage) return GetInterface<IPropertyPage>(this, object);
  return CUnknown::NonDelegatingQueryInterface(riid, object);
}

STDMETHODIMP CBasePropertyPage::SetPageSite(IPropertyPageSite* site) {
  if (site && m_site) return E_UNEXPECTED;
  m_site = site;
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG count, IUnknown** objects) {
  if (count > 1) return E_UNEXPECTED;
  if (count == 0) return Disconnect();
  if (!objects || !objects[0]) return E_POINTER;
  if (m_connected) RETURN_IF_FAILED(Disconnect());
  RETURN_IF_FAILED(OnConnect(objects[0]));
  m_connected = true;
  return S_OK;
}

HRESULT CBasePropertyPage::Disconnect() {
  m_connected = m_dirty = false;
  return OnDisconnect();
}

STDMETHODIMP CBasePropertyPage::GetPageInfo(PROPPAGEINFO* info) {
  if (!info) return E_POINTER;
  *info = {};
  info->cb = sizeof *info;
  RETURN_IF_FAILED(MeasureDialog(m_dialogId, &info->size));
  WCHAR title[kMaxTitleLength] = {};
  LoadStringW(g_moduleHandle, m_titleId, title, kMaxTitleLength);
  info->pszTitle = CopyToTaskMemory(title).release();
  return info->pszTitle ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CBasePropertyPage::Activate(HWND parent, LPCRECT place, BOOL /*modal*/) {
  if (!place) return E_POINTER;
  if (!m_connected || m_dialog) return E_UNEXPECTED;
  m_dialog = CreateDialogW(g_moduleHandle, MAKEINTRESOURCEW(m_dialogId), parent, DialogProcedure);
  if (!m_dialog) return FailureFromLastError();
  SetWindowLongPtrW(m_dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(this));
  if (const HRESULT hr = OnActivate(); FAILED(hr)) {
    DestroyDialog();
    return hr;
  }
  RETURN_IF_FAILED(Move(place));
  return Show(SW_SHOWNORMAL);
}

STDMETHODIMP CBasePropertyPage::Deactivate() {
  if (!m_dialog) return E_UNEXPECTED;
  const HRESULT hr = OnDeactivate();
  DestroyDialog();
  return hr;
}

void CBasePropertyPage::DestroyDialog() {
  if (!m_dialog) return;
  SetWindowLongPtrW(m_dialog, DWLP_USER, 0);
  DestroyWindow(std::exchange(m_dialog, nullptr));
}

STDMETHODIMP CBasePropertyPage::Show(UINT command) {
  if (!m_dialog) return E_UNEXPECTED;
  if (command != SW_SHOW && command != SW_SHOWNORMAL && command != SW_HIDE) return E_INVALIDARG;
  ShowWindow(m_dialog, static_cast<int>(command));
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::Move(LPCRECT place) {
  if (!place) return E_POINTER;
  if (!m_dialog) return E_UNEXPECTED;
  MoveWindow(m_dialog, place->left, place->top, place->right - place->left,
             place->bottom - place->top, TRUE);
  return S_OK;
}

STDMETHODIMP CBasePropertyPage::Apply() {
  if (!m_connected) return E_UNEXPECTED;
  if (m_dirty) RETURN_IF_FAILED(OnApplyChanges());
  m_dirty = false;
  return S_OK;
}

void CBasePropertyPage::SetDirty() {
  m_dirty = true;
  if (m_site) m_site->OnStatusChange(PROPPAGESTATUS_DIRTY);
}

INT_PTR CALLBACK CBasePropertyPage::DialogProcedure(HWND window, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
  auto* page = reinterpret_cast<CBasePropertyPage*>(GetWindowLongPtrW(window, DWLP_USER));
  if (!page) return FALSE;
  // A frame may close, and take the dialog with it, without deactivating the page.
  if (message == WM_DESTROY) {
    page->OnDeactivate();
    page->m_dialog = nullptr;
    SetWindowLongPtrW(window, DWLP_USER, 0);
    return FALSE;
  }
  // The frame can be closed, and let go of the page, while the page shows a message box.
  const ComPtr<IPropertyPage> held = page;
  return page->OnReceiveMessage(window, message, wParam, lParam);
}
