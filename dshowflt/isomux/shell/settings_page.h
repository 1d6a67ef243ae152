#pragma once

#include "isomux/automation/interfaces.h"
#include "isomux/shell/filter_page.h"

// The page for the output type and the Fast Save flag. Changes reach the filter only through Apply,
// which also stores them for the user's next filters. A line below the controls explains them.
class CPropertiesPage final : public CFilterPage {
 public:
  static CUnknown* CreateInstance(IUnknown* outer, HRESULT* result);
  explicit CPropertiesPage(IUnknown* outer);

 private:
  HRESULT OnConnect(IUnknown* object) override;
  HRESULT OnDisconnect() override;
  HRESULT OnActivate() override;
  HRESULT OnApplyChanges() override;
  INT_PTR OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;

  void OnCommand(WORD control, WORD notification);
  void OnHover(HWND window);
  void ShowOutputTypeHelp() const;
  void ShowControlHoverText(HWND control);

  // While the dialog exists its controls tell, and afterwards what they last held.
  LONG ChosenOutputType() const;
  bool IsFastSaveChosen() const;

  ComPtr<IVKIsoMux> m_filter;
  LONG m_outputType = IsoMux_OutputType_Default;
  LONG m_outputFlags = IsoMux_OutputFlags_Default;  // as read or applied
  bool m_fastSave = false;                          // as last chosen, applied or not
  HWND m_hovered = nullptr;
};
