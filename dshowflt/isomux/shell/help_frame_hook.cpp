#include "isomux/shell/help_frame_hook.h"

#include <commctrl.h>

#include "common/result.h"
#include "isomux/shell/filter_help.h"
#include "platform/format_text.h"

namespace {

// The property of a hooked frame that owns its HelpFrameHook.
constexpr WCHAR kHookProperty[] = L"VORN.VKIsoMux.HelpFrameHook";

struct HelpFrameHook {
  char name[MAX_PATH];
  bool transform;
};

void Unhook(HWND frame);

LRESULT CALLBACK HelpFrameWndProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR /*id*/, DWORD_PTR record) {
  if (message == WM_HELP) {
    // A copy, because the frame can be closed while a message box is up.
    const HelpFrameHook hook = *reinterpret_cast<const HelpFrameHook*>(record);
    if (OpenFilterHelp(hook.name, hook.transform) != kHelpShown) {
      MessageBoxA(nullptr, "Can't find help file.", hook.name, MB_OK);
    }
    return TRUE;
  }
  if (message == WM_NCDESTROY) Unhook(frame);
  return DefSubclassProc(frame, message, wParam, lParam);
}

void Unhook(HWND frame) {
  if (!GetPropW(frame, kHookProperty) || !RemoveWindowSubclass(frame, HelpFrameWndProc, 0)) return;
  const std::unique_ptr<HelpFrameHook> hook(
      static_cast<HelpFrameHook*>(RemovePropW(frame, kHookProperty)));
}

}  // namespace

HRESULT InstallHelpFrameHook(HWND page, const char* name, bool transform) {
  const HWND frame = GetParent(page);
  if (GetPropW(frame, kHookProperty)) return S_OK;
  auto hook = TryMakeUnique<HelpFrameHook>();
  if (!hook) return E_OUTOFMEMORY;
  FormatText(hook->name, "%s", name);
  hook->transform = transform;

  if (!SetPropW(frame, kHookProperty, hook.get())) return FailureFromLastError();
  // Unlike a swap of window procedures, this can be undone after others have subclassed too.
  if (!SetWindowSubclass(frame, HelpFrameWndProc, 0, reinterpret_cast<DWORD_PTR>(hook.get()))) {
    RemovePropW(frame, kHookProperty);
    return E_FAIL;
  }
  hook.release();
  return S_OK;
}

void RemoveHelpFrameHook(HWND page) { Unhook(GetParent(page)); }
