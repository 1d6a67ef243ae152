#include "isomux/shell/filter_page.h"

#include "common/graph/filter_queries.h"
#include "common/persist/ansi_text.h"
#include "isomux/shell/filter_help.h"
#include "isomux/shell/help_frame_hook.h"
#include "isomux/shell/product.h"
#include "platform/format_text.h"

// A frame that lets go of an active page must not be left with a hook into an unloaded module.
CFilterPage::~CFilterPage() {
  if (m_active) RemoveHelpFrameHook(Dialog());
}

STDMETHODIMP CFilterPage::GetPageInfo(PROPPAGEINFO* info) {
  RETURN_IF_FAILED(CBasePropertyPage::GetPageInfo(info));
  return GetPageHelpFile(info, m_filterName);
}

STDMETHODIMP CFilterPage::Help(LPCOLESTR /*directory*/) {
  OpenFilterHelp(m_filterName, /*transform=*/false);
  return S_OK;
}

HRESULT CFilterPage::OnConnect(IUnknown* object) {
  const auto component = ComQuery<IVKComponentInfo>(object);
  Bstr wideName;
  CBuffer name;
  const bool named = component && SUCCEEDED(component->GetName(wideName.Put())) &&
                     SUCCEEDED(WideToAnsi(wideName.Get(), &name)) && *name.Text();
  FormatText(m_filterName, "%s", named ? name.Text() : VK_PRODUCT_NAME);
  return S_OK;
}

HRESULT CFilterPage::OnActivate() {
  // Without the hook the page still works, and so does F1 inside it.
  InstallHelpFrameHook(Dialog(), m_filterName, /*transform=*/false);
  m_active = true;
  return S_OK;
}

HRESULT CFilterPage::OnDeactivate() {
  RemoveHelpFrameHook(Dialog());
  m_active = false;
  return S_OK;
}

INT_PTR CFilterPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_HELP) {
    return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
  }
  if (m_active) Help(nullptr);
  return TRUE;
}
