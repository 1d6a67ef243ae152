#pragma once

#include "baseclasses/property_page.h"

// What the filter's pages share: they know its name, and open its help for F1, in the page or in
// the frame, and for the frame's Help button. A derived page's hooks call these.
class CFilterPage : public CBasePropertyPage {
 public:
  STDMETHODIMP GetPageInfo(PROPPAGEINFO* info) override;
  STDMETHODIMP Help(LPCOLESTR directory) override;

 protected:
  using CBasePropertyPage::CBasePropertyPage;
  ~CFilterPage() override;

  HRESULT OnConnect(IUnknown* object) override;
  HRESULT OnActivate() override;
  HRESULT OnDeactivate() override;
  INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  // From OnActivate to OnDeactivate: the controls hold their values, and what happens to them is
  // the user's doing.
  bool IsActive() const { return m_active; }

 private:
  char m_filterName[MAX_PATH] = {};
  bool m_active = false;
};
