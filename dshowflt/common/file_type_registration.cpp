/*
 * Writes the registry entries that link media types and file extensions to a source filter, and
 * that make the media player offer and play the files. Media type keys carry a usage count, which
 * registering raises and unregistering lowers until the key is deleted. For extensions,
 * RegisterMediaPlayerExtensions runs four steps per file type: source filter, open dialog,
 * permission to play and thumbnail handler. The two player steps do nothing if the player's keys
 * cannot be opened.
 */
#include "common/file_type_registration.h"

#include <algorithm>
#include <cstdlib>

#include "common/guid_names.h"
#include "common/guid_text.h"
#include "common/registry_list.h"
#include "common/registry_values.h"
#include "common/result.h"

namespace {

constexpr char kUsageCount[] = "Usage Count";
constexpr char kSourceFilter[] = "Source Filter";
constexpr char kPlayerLists[] = "SOFTWARE\\Microsoft\\MediaPlayer\\Player\\Extensions\\%s";
constexpr char kPlayerExtensions[] = "SOFTWARE\\Microsoft\\Multimedia\\WMPlayer\\Extensions";
constexpr char kThumbnailHandlerKey[] = "%s\\ShellEx\\{BB2E617C-0920-11d1-9A0B-00C04FC2D6C1}";
constexpr char kThumbnailHandler[] = "{c5a40261-cd64-4ccf-84cb-c394da41d590}";

HRESULT FormatMediaTypePath(const GUID& majorType, const GUID& subtype, CBuffer* path) {
  return path->Format("Media Type\\%s\\%s", GuidRegistryForm(majorType), GuidRegistryForm(subtype));
}

HRESULT WriteGuid(const RegistryKey& key, const char* name, const GUID& guid) {
  return WriteRegistryText(key.Get(), name, GuidRegistryForm(guid));
}

HRESULT CreateFormattedKey(HKEY root, const char* format, const char* argument, RegistryKey* key) {
  CBuffer path;
  RETURN_IF_FAILED(path.Format(format, argument));
  return key->Create(root, path.Text());
}

// The key is created if need be, and existing values are replaced, so registering again is
// harmless. A failure midway leaves the values already written.
HRESULT RegisterSourceFilter(const char* extension, const GUID& majorType, const GUID& subtype,
                             const CLSID& sourceFilter) {
  RegistryKey key;
  RETURN_IF_FAILED(
      CreateFormattedKey(HKEY_CLASSES_ROOT, "Media Type\\Extensions\\%s", extension, &key));
  RETURN_IF_FAILED(WriteGuid(key, kSourceFilter, sourceFilter));
  RETURN_IF_FAILED(WriteGuid(key, "Media Type", majorType));
  WriteGuid(key, "Subtype", subtype);  // the filter is found without it
  return S_OK;
}

// The number after the last one listed. The values need not be in order, so it may be taken.
HRESULT FormatNextName(const std::vector<std::string>& names, CBuffer* name) {
  // A last name that is not a number reads as 0, and the search then starts at 1. With the names
  // 1, 3, 2 it starts after 2, finds 3 taken and settles on 4.
  DWORD number = names.empty() ? 0 : std::strtoul(names.back().c_str(), nullptr, 10);
  do {
    RETURN_IF_FAILED(name->Format("%lu", ++number));
  } while (std::ranges::find(names, name->Text()) != names.end());
  return S_OK;
}

HRESULT AddToOpenDialog(const FileExtension& file) {
  CBuffer path;
  RETURN_IF_FAILED(path.Format(kPlayerLists, "Types"));
  RegistryKey types;
  // A key that cannot be opened counts as a missing player, which is no failure.
  if (FAILED(types.Open(HKEY_LOCAL_MACHINE, path.Text(), KEY_ALL_ACCESS))) return S_OK;

  std::vector<std::string> names;
  RETURN_IF_FAILED(ListValueNames(types.Get(), &names));
  for (const std::string& name : names) {
    CBuffer typeList;
    DWORD type = 0;
    const HRESULT hr = ReadRegistryValue(types.Get(), name.c_str(), &type, &typeList);
    // Other read failures do not end the search, so one unreadable value does not keep the file
    // type from being added.
    if (hr == E_OUTOFMEMORY) return hr;
    const std::string_view listed(typeList.Text(), typeList.Used());
    // The list is searched as text: ".mp4" is found in "*.mp4;*.m4v", and the lists stay as they
    // are.
    if (listed.find(file.extension) != std::string_view::npos) return S_OK;
  }

  CBuffer name;
  // The number is chosen from the names in Types, and the same one is then used in all three
  // lists, so that the type, its description and its multilingual description belong together.
  RETURN_IF_FAILED(FormatNextName(names, &name));
  const struct {
    const char *list, *text;
  } entries[] = {{"Types", file.typeList},
                 {"Descriptions", file.description},
                 {"MUIDescriptions", file.multilingualDescription}};
  for (const auto& entry : entries) {
    RegistryKey list;
    RETURN_IF_FAILED(CreateFormattedKey(HKEY_LOCAL_MACHINE, kPlayerLists, entry.list, &list));
    RETURN_IF_FAILED(WriteRegistryText(list.Get(), name.Text(), entry.text));
  }
  return S_OK;
}

HRESULT PermitPlaying(const char* extension) {
  RegistryKey extensions, key;
  // As in AddToOpenDialog, no key means no player. The parent key is never created here, just the
  // extension's key below it.
  if (FAILED(extensions.Open(HKEY_LOCAL_MACHINE, kPlayerExtensions, KEY_ALL_ACCESS))) return S_OK;
  RETURN_IF_FAILED(key.Create(extensions.Get(), extension));
  RETURN_IF_FAILED(WriteRegistryDword(key.Get(), "Runtime", 7));
  return WriteRegistryDword(key.Get(), "Permissions", 15);
}

HRESULT RegisterThumbnailHandler(const char* extension) {
  RegistryKey key;
  RETURN_IF_FAILED(CreateFormattedKey(HKEY_CLASSES_ROOT, kThumbnailHandlerKey, extension, &key));
  // A null name stands for the key's default value, where the shell looks for a handler's class.
  return WriteRegistryText(key.Get(), nullptr, kThumbnailHandler);
}

}  // namespace

HRESULT RegisterMediaTypeKey(const GUID& majorType, const GUID& subtype, const CLSID& sourceFilter,
                             RegistryKey* key) {
  CBuffer path;
  RETURN_IF_FAILED(FormatMediaTypePath(majorType, subtype, &path));
  RegistryKey created;
  bool existed = false;
  RETURN_IF_FAILED(created.Create(HKEY_CLASSES_ROOT, path.Text(), KEY_ALL_ACCESS, &existed));
  // A key that exists without a count is taken to have one user. So a new key gets 0 + 1 = 1, one
  // without a count gets 2, and one that counts 2 gets 3.
  const DWORD earlierUsers = existed ? RegQueryDword(created.Get(), kUsageCount, 1) : 0;
  RETURN_IF_FAILED(WriteRegistryDword(created.Get(), kUsageCount, earlierUsers + 1));
  RETURN_IF_FAILED(WriteGuid(created, kSourceFilter, sourceFilter));
  *key = std::move(created);
  return S_OK;
}

HRESULT UnregisterMediaTypeKey(const GUID& majorType, const GUID& subtype) {
  CBuffer path;
  RETURN_IF_FAILED(FormatMediaTypePath(majorType, subtype, &path));
  RegistryKey key;
  RETURN_IF_FAILED(key.Open(HKEY_CLASSES_ROOT, path.Text()));
  const DWORD users = RegQueryDword(key.Get(), kUsageCount, 1);
  // The handle is closed first because the key may be deleted next, and because the same variable
  // is used to open it again for writing.
  key.Close();
  // A missing count reads as 1, and so goes the same way as the last user: the key is deleted with
  // what is below it. With a count of 3, the lines below write 2.
  if (users <= 1) return DeleteKeyRecursive(HKEY_CLASSES_ROOT, path.Text());
  const bool counted = SUCCEEDED(key.Create(HKEY_CLASSES_ROOT, path.Text())) &&
                       SUCCEEDED(WriteRegistryDword(key.Get(), kUsageCount, users - 1));
  return counted ? S_OK : E_FAIL;
}

// Neither creates the key nor changes its count, and fails when the media type is not registered.
HRESULT OpenMediaTypeKey(const GUID& majorType, const GUID& subtype, RegistryKey* key) {
  CBuffer path;
  RETURN_IF_FAILED(FormatMediaTypePath(majorType, subtype, &path));
  return key->Open(HKEY_CLASSES_ROOT, path.Text(), KEY_ALL_ACCESS);
}

bool SetSourceFilterValue(const WCHAR* path, const CLSID& sourceFilter) {
  WCHAR text[kGuidTextSize];
  // StringFromGUID2 answers 0 when the text does not fit, and then nothing is written.
  return StringFromGUID2(sourceFilter, text, kGuidTextSize) > 0 &&
         RegSetStringW(HKEY_CLASSES_ROOT, path, OLESTR("Source Filter"), text);
}

LSTATUS RegisterMediaPlayerExtensions(std::span<const FileExtension> extensions,
                                      const GUID& majorType, const GUID& subtype,
                                      const CLSID& sourceFilter) {
  HRESULT firstFailure = S_OK;
  const auto note = [&firstFailure](HRESULT hr) {
    // Successes are overwritten until a failure arrives, which then stays. The result is handed
    // back so that the caller can still act on its own step.
    if (SUCCEEDED(firstFailure)) firstFailure = hr;
    return hr;
  };
  for (const FileExtension& file : extensions) {
    // Without a source filter the player could not read the file, so the other steps are skipped
    // for this extension, and the loop goes on to the next.
    if (FAILED(note(RegisterSourceFilter(file.extension, majorType, subtype, sourceFilter))))
      continue;
    note(AddToOpenDialog(file));
    note(PermitPlaying(file.extension));
    note(RegisterThumbnailHandler(file.extension));
  }
  // Keeps the low 16 bits, which hold the Win32 code: 0x80070005 becomes 5, and S_OK becomes 0,
  // which is ERROR_SUCCESS.
  return HRESULT_CODE(firstFailure);
}
