// Help from the pages and their frame. The shell, the help viewer and message boxes are stood in
// for, and write down what the module asks of them.

#include <cstring>
#include <filesystem>
#include <functional>

#include "isomux/shell/built_module.h"
#include "isomux/shell/product.h"
#include "isomux/shell/property_frame.h"
#include "support/registry_sandbox.h"
#include "support/scratch.h"

namespace {

using Requests = std::vector<std::string>;
Requests g_requests;
bool g_online = false;
// Lets a test act as the host in the middle of the module's call to the shell.
std::function<void()> g_whileTheShellWorks;  // once

const std::string kOnline =
    "open " VK_WEB_ADDRESS "/help/sdk/v23/multimedia/filters/VORN-ISO-Multiplexer.html";
const std::string kCannotFind = "VORN ISO Multiplexer: Can't find help file.";

INT_PTR WINAPI ShellStandIn(HWND, LPCSTR verb, LPCSTR target, LPCSTR, LPCSTR, INT) {
  g_requests.push_back(std::string(verb) + " " + target);
  // ShellExecute reports success by a value above 32, so 33 and 32 lie on either side of the
  // border. Web addresses fail unless g_online is set, which sends the module on to its local
  // files. The callback is taken out before it runs, so a request made meanwhile cannot start it
  // again.
  if (const auto meanwhile = std::exchange(g_whileTheShellWorks, {})) meanwhile();
  return g_online || !std::string_view(target).starts_with("https:") ? 33 : 32;
}

HWND WINAPI ViewerStandIn(HWND, LPCSTR topic, UINT, DWORD_PTR) {
  g_requests.push_back(std::string("view ") + topic);
  // Answers no window, yet the tests expect the module to look no further once it has asked the
  // viewer.
  return nullptr;
}

// The viewer is reached through GetProcAddress, so that is the call to divert. Every other name
// gets its real address, and a viewer that is missing stays missing.
void* WINAPI LookUpStandIn(HMODULE module, LPCSTR name) {
  void* found = reinterpret_cast<void*>(GetProcAddress(module, name));
  const bool isViewer = found && std::strcmp(name, "HtmlHelpA") == 0;
  return isViewer ? reinterpret_cast<void*>(ViewerStandIn) : found;
}

int WINAPI MessageBoxStandIn(HWND, LPCSTR text, LPCSTR caption, UINT) {
  g_requests.push_back(std::string(caption) + ": " + text);
  return IDOK;
}

Requests PressF1(HWND window) {
  HELPINFO info{};
  // SendMessage returns after the window has handled the key, so by then the list is complete.
  SendMessageA(window, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  return std::exchange(g_requests, {});
}

void SetHelpPath(const std::string& path) {
  RegistryKey key;
  ASSERT_EQ(key.Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\VORN Technologies, Inc.\\DShow\\Help"), S_OK);
  ASSERT_EQ(WriteRegistryText(key.Get(), "Path", path.c_str()), S_OK);
}

void MakeFile(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  SaveFile(path, {});
}

// m_module is declared first and therefore destroyed last, after the pages are released. Its
// destructor expects nothing of the module to be alive any more.
class Help : public testing::Test {
 protected:
  Help() {
    g_online = false;
    m_module.Divert("ShellExecuteA", reinterpret_cast<void*>(ShellStandIn));
    m_module.Divert("GetProcAddress", reinterpret_cast<void*>(LookUpStandIn));
    m_module.Divert("MessageBoxA", reinterpret_cast<void*>(MessageBoxStandIn));
  }

  const LoadedModule m_module;
  const ComPtr<PropertyFrame> m_frame = MakeComObject<PropertyFrame>();
  const ComPtr<ForeignFilter> m_filter = MakeComObject<ForeignFilter>();
  ComPtr<IPropertyPage> m_settings = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxSettingsPage);
  ComPtr<IPropertyPage> m_about = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxAboutPage);
  const RegistrySandbox m_registry{{HKEY_LOCAL_MACHINE}};
};

TEST_F(Help, TriesItsSourcesInOrder) {
  const std::string first = WindowsPath(ScratchPath("a")), second = WindowsPath(ScratchPath("b"));
  const std::string page = "\\Filters\\VORNISOMultiplexer.htm";
  const std::string uiPage = "\\Filters\\VORNISOMultiplexer_UI.htm";
  // In the order of the search: for each directory of the help path the compiled file, the page
  // and the UI page, then the two pages beside the module.
  const std::string files[] = {first + "\\qxfilters.chm",
                               first + page,
                               first + uiPage,
                               second + "\\qxfilters.chm",
                               second + page,
                               second + uiPage,
                               m_module.Directory() + page,
                               m_module.Directory() + uiPage};
  for (const std::string& file : files) MakeFile(file);
  MakeFile(m_module.Directory() + "\\qxfilters.chm");  // never looked for there
  const HWND dialog = m_frame->Open(m_settings.Get(), m_filter->GetOwner());

  // All the files exist by now, even those beside the module, but without a help path none of them
  // is opened.
  EXPECT_EQ(PressF1(PropertyFrame::Window()), (Requests{kOnline, kCannotFind}))
      << "without a help path";
  // The path also holds an entry too long for any file name, an empty one, and one that ends in a
  // backslash. None may stop the search, and the backslash must not be doubled in the requests.
  SetHelpPath(std::string(3000, 'x') + ";;" + first + ";" + second + "\\;");
  g_online = true;
  // Once the web page opens, no local file is tried.
  EXPECT_EQ(PressF1(dialog), Requests{kOnline});
  g_online = false;

  // Each file is deleted after it was opened, which uncovers the next one. A wrong order fails at
  // the first file that is out of turn.
  for (const std::string& file : files) {
    const std::string request = file.ends_with(".chm")
                                    ? "view " + file + "::/Filters/VORNISOMultiplexer.htm"
                                    : "open " + file;
    EXPECT_EQ(PressF1(dialog), (Requests{kOnline, request}));
    ASSERT_TRUE(DeleteFileA(file.c_str()));
  }
  const std::string missing =
      "VORN ISO Multiplexer: The following help files were not found in the help path(s): \n\n"
      "- ..." +
      page + "\n- ..." + uiPage + "\n- ...\\qxfilters.chm\n";
  EXPECT_EQ(PressF1(dialog), (Requests{kOnline, missing}));
  // Through the frame, a further message follows the list of missing files.
  EXPECT_EQ(PressF1(PropertyFrame::Window()), (Requests{kOnline, missing, kCannotFind}));
}

TEST_F(Help, BothPagesAnswerF1AndTheHelpButton) {
  for (IPropertyPage* page : {m_settings.Get(), m_about.Get()}) {
    EXPECT_EQ(PressF1(m_frame->Open(page, m_filter->GetOwner())), Requests{kOnline});
    EXPECT_EQ(page->Help(nullptr), S_OK);
    EXPECT_EQ(std::exchange(g_requests, {}), Requests{kOnline});
    // Without this the first page would still be active in the shared frame when the second one
    // opens.
    EXPECT_EQ(page->Deactivate(), S_OK);
  }
}

TEST_F(Help, TheModuleStaysLoadedWhenTheHostLetsGoOfThePageWhileHelpIsOpening) {
  g_online = true;
  // Another living page would keep the module loaded by itself and hide what is tested here.
  m_about.Reset();
  for (const bool inFrame : {false, true}) {
    m_settings = m_module.Create<IPropertyPage>(CLSID_VKIsoMuxSettingsPage);
    const HWND dialog = m_frame->Open(m_settings.Get(), m_filter->GetOwner());
    // Runs inside ShellStandIn, while the module's own code waits for the call to return. The last
    // page is gone by then, so only a hold kept for the duration of the help call can make
    // DllCanUnloadNow answer S_FALSE.
    g_whileTheShellWorks = [&] {
      m_settings->Deactivate();
      m_settings.Reset();
      EXPECT_EQ(m_module.Call("DllCanUnloadNow"), S_FALSE) << inFrame;
    };
    EXPECT_EQ(PressF1(inFrame ? PropertyFrame::Window() : dialog), Requests{kOnline});
    // That hold has to end with the call, or the module could never be unloaded.
    EXPECT_EQ(m_module.Call("DllCanUnloadNow"), S_OK);
  }
}

TEST_F(Help, AnOverLongNameIsShortenedEverywhere) {
  m_filter->name.assign(1000, 'n');
  // A help path without the files brings up the list of missing ones as well, which makes three
  // requests instead of two.
  SetHelpPath("C:\\windows");
  m_frame->Open(m_about.Get(), m_filter->GetOwner());
  const Requests requests = PressF1(PropertyFrame::Window());
  ASSERT_EQ(requests.size(), 3u);
  // 259 characters are MAX_PATH less the terminator. Here the limit applies to the whole address,
  // below to the name.
  EXPECT_EQ(requests[0].size(), std::strlen("open ") + 259);
  EXPECT_EQ(requests[2], std::string(259, 'n') + ": Can't find help file.");
}

TEST_F(Help, TheFrameIsHookedOnceKeepsWorkingAndIsLetGoHoweverThePageEnds) {
  g_online = true;
  const HWND frame = PropertyFrame::Window();
  // Kept to compare at the end, when the frame must have its own procedure back.
  const LONG_PTR procedure = GetWindowLongPtrA(frame, GWLP_WNDPROC);
  m_frame->Open(m_settings.Get(), m_filter->GetOwner());
  m_filter->name = L"Another";
  m_frame->Open(m_about.Get(), m_filter->GetOwner());
  // Two pages are open in the frame, but one press must give one request.
  EXPECT_EQ(PressF1(frame), Requests{kOnline});
  // The message still reaches the frame's own procedure, and the user data was not used for the
  // hook.
  EXPECT_EQ(SendMessageA(frame, PropertyFrame::kAskUserData, 0, 0), PropertyFrame::kUserData);

  EXPECT_EQ(m_about->Deactivate(), S_OK);
  // The settings page is still active, but the frame's F1 went to the page opened last.
  EXPECT_EQ(PressF1(frame), Requests{});
  EXPECT_EQ(m_settings->Deactivate(), S_OK);

  // Two more endings follow the orderly Deactivate: the host destroys the dialog itself, and then
  // it releases the page without deactivating it. Each must unhook the frame, or F1 would reach a
  // page that is gone.
  DestroyWindow(m_frame->Activate(m_settings.Get()));
  EXPECT_EQ(PressF1(frame), Requests{});
  m_frame->Activate(m_settings.Get());
  m_settings.Reset();
  EXPECT_EQ(PressF1(frame), Requests{});
  EXPECT_EQ(GetWindow(frame, GW_CHILD), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(frame, GWLP_WNDPROC), procedure);
}

}  // namespace
