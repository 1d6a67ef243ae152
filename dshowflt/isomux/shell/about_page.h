#pragma once

#include "isomux/shell/filter_page.h"

// The page with the product's picture, year, web address and version. It connects to any object and
// has nothing to apply.
class CAboutPage final : public CFilterPage {
 public:
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);
  explicit CAboutPage(IUnknown* outer);

 private:
  HRESULT OnActivate() override;
  INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
};
