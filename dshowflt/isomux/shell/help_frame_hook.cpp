#include "isomux/shell/help_frame_hook.h"

#include <commctrl.h>

#include "baseclasses/unknown.h"
#include "isomux/shell/filter_help.h"
#include "platform/format_text.h"

namespace {

// The property of a hooked frame that holds a reference to its HelpFrameHook.
constexpr WCHAR kHookProperty[] = L"VORN.VKIsoMux.HelpFrameHook";

// A counted object, so that the module stays loaded for as long as a frame calls into it.
struct HelpFrameHook final : CUnknown, IUnknown {
  DECLARE_IUNKNOWN

  char name[MAX_PATH] = {};
  bool transform = false;
};

void Unhook(HWND frame);

LRESULT CALLBACK HelpFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR /*id*/, DWORD_PTR record) {
  // The frame can be closed, and its pages released, in the middle of any message.
  const ComPtr<HelpFrameHook> hook = reinterpret_cast<HelpFrameHook*>(record);
  if (message == WM_HELP) {
    if (OpenFilterHelp(hook->name, hook->transform) != kHelpShown) {
      MessageBoxA(nullptr, "Can't find help file.", hook->name, MB_OK);
    }
    return TRUE;
  }
  if (message == WM_NCDESTROY) Unhook(frame);
  return DefSubclassProc(frame, message, wParam, lParam);
}

void Unhook(HWND frame) {
  if (!GetPropW(frame, kHookProperty) || !RemoveWindowSubclass(frame, HelpFrameWndProc, 0)) return;
  ComPtr<HelpFrameHook>::Adopt(static_cast<HelpFrameHook*>(RemovePropW(frame, kHookProperty)));
}

}  // namespace

HRESULT InstallHelpFrameHook(HWND page, const char* name, bool transform) {
  const HWND frame = GetParent(page);
  if (GetPropW(frame, kHookProperty)) return S_OK;
  auto hook = MakeComObject<HelpFrameHook>();
  if (!hook) return E_OUTOFMEMORY;
  FormatText(hook->name, "%s", name);
  hook->transform = transform;

  if (!SetPropW(frame, kHookProperty, hook.Get())) return FailureFromLastError();
  // Unlike a swap of window procedures, this can be undone after others have subclassed too.
  if (!SetWindowSubclass(frame, HelpFrameWndProc, 0, reinterpret_cast<DWORD_PTR>(hook.Get()))) {
    RemovePropW(frame, kHookProperty);
    return E_FAIL;
  }
  static_cast<void>(hook.Detach());  // the property has the reference now
  return S_OK;
}

void RemoveHelpFrameHook(HWND page) { Unhook(GetParent(page)); }
