#include "isomux/shell/about_page.h"

#include "baseclasses/class_factory.h"
#include "isomux/shell/about_text.h"
#include "isomux/shell/product.h"
#include "isomux/shell/resources/ids.h"
#include "platform/format_text.h"

CUnknown* CAboutPage::CreateInstance(IUnknown* outer, HRESULT* result) {
  return CreateUnknown<CAboutPage>(outer, result);
}

CAboutPage::CAboutPage(IUnknown* outer) : CFilterPage(outer, IDD_ABOUT, IDS_ABOUT_TITLE) {}

HRESULT CAboutPage::OnActivate() {
  char format[kAboutTextSize] = {};
  GetDlgItemTextA(Dialog(), IDC_ABOUT_TEXT, format, kAboutTextSize);
  char text[kAboutTextSize];
  FormatText(text, format, VK_PRODUCT_YEAR, VK_WEB_ADDRESS, VK_VERSION_NUMBERS);
  SetDlgItemTextA(Dialog(), IDC_ABOUT_TEXT, text);
  return CFilterPage::OnActivate();
}

INT_PTR CAboutPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_COMMAND) return CFilterPage::OnReceiveMessage(window, message, wParam, lParam);
  if (IsActive()) SetDirty();
  return TRUE;
}
