/*
 * Plays the host of property pages with one real window that all tests share. Open gives a page
 * its site and its object before it activates it, while Activate alone brings back a page that is
 * already connected. The dialog is then looked up among the window's children, because the page
 * does not hand it out.
 */
#include "isomux/shell/property_frame.h"

#include <gtest/gtest.h>

namespace {

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A page that puts its own procedure in front must pass this message on for the answer to
  // arrive.
  if (message == PropertyFrame::kAskUserData) return GetWindowLongPtrA(window, GWLP_USERDATA);
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND OpenFrameWindow() {
  WNDCLASSA frameClass{};
  frameClass.lpfnWndProc = FrameProcedure;
  frameClass.lpszClassName = "PropertyFrame";
  RegisterClassA(&frameClass);
  const HWND window =
      CreateWindowA(frameClass.lpszClassName, "Properties", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                    500, 260, nullptr, nullptr, nullptr, nullptr);
  if (!window) throw std::runtime_error("cannot open a window");
  SetWindowLongPtrA(window, GWLP_USERDATA, PropertyFrame::kUserData);
  return window;
}

}  // namespace

// All tests share one, because closing a window takes seconds without a window manager.
HWND PropertyFrame::Window() {
  // Opened at the first call; if that throws, the next call tries again.
  static const HWND window = OpenFrameWindow();
  return window;
}

HWND PropertyFrame::Open(IPropertyPage* page, IUnknown* object) {
  EXPECT_EQ(page->SetPageSite(this), S_OK);
  EXPECT_EQ(page->SetObjects(1, &object), S_OK);
  return Activate(page);
}

HWND PropertyFrame::Activate(IPropertyPage* page) {
  RECT place{};
  GetClientRect(Window(), &place);
  EXPECT_EQ(page->Activate(Window(), &place, FALSE), S_OK);
  // Dialogs of other pages may still be in the frame, and the newest is expected last among them.
  const HWND dialog = GetWindow(GetWindow(Window(), GW_CHILD), GW_HWNDLAST);
  EXPECT_TRUE(IsWindowVisible(dialog));
  return dialog;
}

std::string WindowText(HWND window) {
  char text[512] = {};
  // Longer texts are cut to 511 characters.
  GetWindowTextA(window, text, sizeof text);
  return text;
}
