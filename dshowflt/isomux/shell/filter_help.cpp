#include "isomux/shell/filter_help.h"

#include <htmlhelp.h>
#include <shellapi.h>

#include <cstring>

#include "common/com_ptr.h"
#include "common/file_io.h"
#include "common/module_handle.h"
#include "common/registry_key.h"
#include "isomux/shell/help_names.h"
#include "isomux/shell/product.h"
#include "platform/format_text.h"

namespace {

// Below HKEY_LOCAL_MACHINE. Its value "Path" lists directories between semicolons.
constexpr char kHelpKey[] = "SOFTWARE\\VORN Technologies, Inc.\\DShow\\Help";

bool ShellOpen(const char* target) {
  constexpr INT_PTR kLastErrorCode = 32;
  const HINSTANCE answer = ShellExecuteA(nullptr, "open", target, "", "", SW_SHOW);
  return reinterpret_cast<INT_PTR>(answer) > kLastErrorCode;
}

// The viewer is loaded on demand, so that the filter also records on a system without one, and is
// never freed, because its window runs on in this process after the module has been unloaded.
void ShowInViewer(const char* topic) {
  const HMODULE viewer = LoadLibraryExW(L"hhctrl.ocx", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!viewer) return;
  const auto show = reinterpret_cast<decltype(&HtmlHelpA)>(
      reinterpret_cast<void*>(GetProcAddress(viewer, "HtmlHelpA")));
  if (show) show(GetDesktopWindow(), topic, HH_DISPLAY_TOPIC, 0);
}

bool IsPath(const char* path) { return path && std::strlen(path) >= 4; }

void CopyTopicName(const char* name, bool transform, HelpName& topic) {
  FormatText(topic, "%s", name);
  if (transform) ReplaceMFMarker(topic, topic);
}

// Whether a directory holds a file. One whose path does not fit cannot be opened either.
bool Locate(const char* directory, const char* folder, const char* file, char (&path)[MAX_PATH]) {
  const char* separator = std::string_view(directory).ends_with('\\') ? "" : "\\";
  return FormatText(path, "%s%s%s%s", directory, separator, folder, file) < MAX_PATH &&
         FileExistsA(path);
}

// The files that may hold one filter's help.
class LocalHelp {
 public:
  LocalHelp(const char* name, bool transform)
      : m_compiledFile(transform ? "QxTransforms.chm" : "qxfilters.chm") {
    HelpName topic;
    CopyTopicName(name, transform, topic);
    MakeTopicFileName(topic, m_pages[0], /*userInterface=*/false);
    MakeTopicFileName(topic, m_pages[1], /*userInterface=*/true);
  }

  bool OpenAlong(const char* helpPath) const {
    int count = 0;
    CountFields(helpPath, ';', &count);
    for (int i = 0; i < count; ++i) {
      char directory[MAX_PATH];
      GetField(helpPath, i, ';', directory);
      // An empty entry would stand for the root of whichever drive is the current one.
      if (*directory && (OpenCompiled(directory) || OpenPage(directory))) return true;
    }
    return false;
  }

  bool OpenBesideModule() const {
    char directory[MAX_PATH];
    const DWORD length = GetModuleFileNameA(g_moduleHandle, directory, MAX_PATH);
    char* end = length > 0 && length < MAX_PATH ? std::strrchr(directory, '\\') : nullptr;
    if (!end) return false;
    *end = 0;
    return OpenPage(directory);
  }

  void ListMissingFiles(const char* caption) const {
    char text[3 * sizeof(HelpName)];
    FormatText(text,
               "The following help files were not found in the help path(s): \n\n"
               "- ...\\Filters\\%s\n- ...\\Filters\\%s\n- ...\\qxfilters.chm\n",
               m_pages[0], m_pages[1]);
    MessageBoxA(nullptr, text, caption, MB_OK);
  }

 private:
  bool OpenCompiled(const char* directory) const {
    char path[MAX_PATH];
    if (!Locate(directory, "", m_compiledFile, path)) return false;
    char topic[sizeof path + sizeof "::/Filters/" + sizeof(HelpName)];
    FormatText(topic, "%s::/Filters/%s", path, m_pages[0]);
    return OpenHtmlHelpTopic(topic) == kHelpShown;
  }

  bool OpenPage(const char* directory) const {
    for (const char* page : m_pages) {
      char path[MAX_PATH];
      if (Locate(directory, "Filters\\", page, path)) return OpenHelpDocument(path) == kHelpShown;
    }
    return false;
  }

  const char* const m_compiledFile;
  HelpName m_pages[2];
};

}  // namespace

int OpenFilterHelp(const char* name, bool transform) {
  // Message boxes and the shell pump messages, during which the owner of the name may go away.
  char ownName[kMaxHelpNameLength + 1];
  if (FormatText(ownName, "%s", name) > kMaxHelpNameLength) return kHelpNameTooLong;
  if (OpenOnlineHelp(ownName, transform) == kHelpShown) return kHelpShown;

  RegistryKey key;
  CBuffer helpPath;
  if (FAILED(key.Open(HKEY_LOCAL_MACHINE, kHelpKey)) ||
      FAILED(ReadRegistryText(key.Get(), "Path", &helpPath))) {
    return kHelpNotInstalled;
  }
  const LocalHelp help(ownName, transform);
  if (help.OpenAlong(helpPath.Text()) || help.OpenBesideModule()) return kHelpShown;
  help.ListMissingFiles(ownName);
  return kHelpNotFound;
}

int OpenOnlineHelp(const char* name, bool transform) {
  if (std::strlen(name) > kMaxHelpNameLength) return kHelpNameTooLong;
  HelpName topic;
  CopyTopicName(name, transform, topic);
  RemoveInvalidNameChars(topic, topic);
  CleanTopicName(topic);
  char address[MAX_PATH];
  FormatText(address, VK_WEB_ADDRESS "/help/sdk/v23/multimedia/%s/%s.html",
             transform ? "transforms" : "filters", topic);
  return ShellOpen(address) ? kHelpShown : kHelpNotFound;
}

int OpenHelpDocument(const char* path) {
  if (!IsPath(path)) return kHelpNotFound;
  ShellOpen(path);
  return kHelpShown;
}

int OpenHtmlHelpTopic(const char* path) {
  if (!IsPath(path)) return kHelpNotFound;
  ShowInViewer(path);
  return kHelpShown;
}

HRESULT GetPageHelpFile(PROPPAGEINFO* info, const char* name) {
  char file[MAX_PATH] = {};
  MakeTopicFileName(name, file, /*userInterface=*/false);
  WCHAR wideFile[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, file, -1, wideFile, MAX_PATH);
  info->pszDocString = nullptr;
  // When memory runs out the page goes without a help file, which frames allow for.
  info->pszHelpFile = CopyToTaskMemory(wideFile).release();
  info->dwHelpContext = 0;
  return S_OK;
}
