/*
 * Shows the filter's settings in a dialog and writes them back on Apply. OnConnect reads the
 * filter into members, OnActivate fills the controls from those, and OnApplyChanges sends the
 * result to the filter. While the dialog is up, OnReceiveMessage passes commands to OnCommand,
 * which keeps the members in step with the controls, and mouse movement to OnHover, which changes
 * the explanatory line.
 */
#include "isomux/shell/settings_page.h"

#include "baseclasses/class_factory.h"
#include "common/module_handle.h"
#include "isomux/shell/resources/ids.h"

namespace {

struct OutputTypeEntry {
  const WCHAR* name;
  UINT description;
};

// In the order of IsoMux_OutputType, so that a place in the list is the value.
constexpr OutputTypeEntry kOutputTypes[] = {
    {L"Default", IDS_TYPE_DEFAULT},       {L"MP4", IDS_TYPE_MP4}, {L"PSP", IDS_TYPE_PSP},
    {L"iPod/iPhone/iPad", IDS_TYPE_IPOD}, {L"3GP", IDS_TYPE_3GP},
};

constexpr COLORREF kDescriptionColour = RGB(0, 0, 0xE6);

// Also turns down -1, which a list without a selection answers. With five entries, 0 to 4 pass.
bool IsOutputType(LONG type) { return type >= 0 && type < std::ssize(kOutputTypes); }

// Empties the window when there is no such string.
void SetTextFromStringResource(HWND window, UINT id) {
  WCHAR text[512] = {};
  // A string of more than 511 characters is cut to fit, with its terminator.
  LoadStringW(g_moduleHandle, id, text, std::size(text));
  SetWindowTextW(window, text);
}

}  // namespace

CUnknown* CPropertiesPage::CreateInstance(IUnknown* outer, HRESULT* result) {
  return CreateUnknown<CPropertiesPage>(outer, result);
}

CPropertiesPage::CPropertiesPage(IUnknown* outer)
    : CFilterPage(outer, IDD_SETTINGS, IDS_SETTINGS_TITLE) {}

HRESULT CPropertiesPage::OnConnect(IUnknown* object) {
  // Without this interface there is nothing to edit, so the page refuses the object before any
  // member changes.
  if (FAILED(m_filter.QueryFrom(object))) return E_NOINTERFACE;
  m_filter->get_OutputType(&m_outputType);
  m_filter->get_OutputFlags(&m_outputFlags);
  m_fastSave = m_outputFlags & IsoMux_OutputFlags_FastSave;
  return CFilterPage::OnConnect(object);
}

HRESULT CPropertiesPage::OnDisconnect() {
  // A second disconnect, or one without a successful connect, ends here.
  if (!m_filter) return E_UNEXPECTED;
  m_filter.Reset();
  return S_OK;
}

HRESULT CPropertiesPage::OnActivate() {
  const HWND list = GetDlgItem(Dialog(), IDC_OUTPUT_TYPE);
  // The index of an entry serves as the output type, so the list must keep the order of insertion.
  // A sorting style on the control would break that.
  for (const OutputTypeEntry& type : kOutputTypes) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(type.name));
  }
  // What the user chose on an earlier visit, applied or not.
  SendMessageW(list, CB_SETCURSEL, m_outputType, 0);
  CheckDlgButton(Dialog(), IDC_FAST_SAVE, m_fastSave ? BST_CHECKED : BST_UNCHECKED);
  // A new dialog has new windows, so a handle kept from the last one means nothing here.
  m_hovered = nullptr;
  return CFilterPage::OnActivate();
}

HRESULT CPropertiesPage::OnApplyChanges() {
  m_outputType = ChosenOutputType();
  // Checked before the filter is touched, so a list without a selection (-1) changes nothing
  // there.
  if (!m_filter || !IsOutputType(m_outputType)) return E_UNEXPECTED;
  RETURN_IF_FAILED(m_filter->put_OutputType(m_outputType));
  m_outputFlags = IsFastSaveChosen() ? IsoMux_OutputFlags_FastSave : IsoMux_OutputFlags_Default;
  RETURN_IF_FAILED(m_filter->put_OutputFlags(m_outputFlags));
  // Reached once the filter has taken both values, so a refused setting is not stored. A filter
  // without this interface still counts as applied.
  const auto common = ComQuery<IVKMCommon>(m_filter.Get());
  return common ? common->CommitSettings() : S_OK;
}

INT_PTR CPropertiesPage::OnReceiveMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): an inactive page does not even answer for help
  if (!IsActive()) return CBasePropertyPage::OnReceiveMessage(window, message, wParam, lParam);
  switch (message) {
    case WM_COMMAND:
      // The low word names the control, the high word what happened to it.
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return FALSE;
    case WM_SETCURSOR:
      OnHover(reinterpret_cast<HWND>(wParam));
      // TRUE keeps the dialog's default handling from following OnHover.
      return TRUE;
    case WM_CTLCOLORSTATIC:
      // lParam is the control about to be painted and wParam its device context. Other static
      // texts leave the switch and get the base class's treatment.
      if (reinterpret_cast<HWND>(lParam) != GetDlgItem(window, IDC_DESCRIPTION)) break;
      SetTextColor(reinterpret_cast<HDC>(wParam), kDescriptionColour);
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      // The brush fills the background behind the text, which the transparent mode leaves visible.
      // It belongs to the system and must not be deleted.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return CFilterPage::OnReceiveMessage(window, message, wParam, lParam);
}

void CPropertiesPage::OnCommand(WORD control, WORD notification) {
  // Choosing the same entry again also notifies, so the comparison keeps an unchanged page from
  // becoming dirty.
  if (control == IDC_OUTPUT_TYPE && notification == CBN_SELCHANGE &&
      ChosenOutputType() != m_outputType) {
    m_outputType = ChosenOutputType();
    ShowOutputTypeHelp();
    SetDirty();
  } else if (control == IDC_FAST_SAVE && IsFastSaveChosen() != m_fastSave) {
    // No notification code is checked. A changed state of the box is what counts.
    m_fastSave = IsFastSaveChosen();
    SetDirty();
  }
}

void CPropertiesPage::OnHover(HWND window) {
  // The text for the list depends on its selection as well as on the control, so it goes by
  // another way than the fixed descriptions.
  if (window == GetDlgItem(Dialog(), IDC_OUTPUT_TYPE)) {
    ShowOutputTypeHelp();
  } else {
    ShowControlHoverText(window);
  }
  // Controls go on to set their own cursor. The page would keep that of the frame's sizing border.
  if (window == Dialog()) SetCursor(LoadCursor(nullptr, IDC_ARROW));
}

void CPropertiesPage::ShowOutputTypeHelp() const {
  const LONG type = ChosenOutputType();
  // Without a selection the index would be -1, so the first entry, Default, is explained instead.
  SetTextFromStringResource(GetDlgItem(Dialog(), IDC_DESCRIPTION),
                            kOutputTypes[IsOutputType(type) ? type : 0].description);
}

// A control's description is the string that has its identifier.
void CPropertiesPage::ShowControlHoverText(HWND control) {
  // Cursor messages keep coming as the mouse moves. While it stays on one control, the string is
  // loaded just once.
  if (std::exchange(m_hovered, control) == control) return;
  SetTextFromStringResource(GetDlgItem(Dialog(), IDC_DESCRIPTION), GetDlgCtrlID(control));
}

LONG CPropertiesPage::ChosenOutputType() const {
  if (!Dialog()) return m_outputType;
  // Answers -1 when nothing is selected, so callers check the value with IsOutputType before using
  // it as an index.
  return static_cast<LONG>(SendDlgItemMessageW(Dialog(), IDC_OUTPUT_TYPE, CB_GETCURSEL, 0, 0));
}

bool CPropertiesPage::IsFastSaveChosen() const {
  return Dialog() ? IsDlgButtonChecked(Dialog(), IDC_FAST_SAVE) == BST_CHECKED : m_fastSave;
}
