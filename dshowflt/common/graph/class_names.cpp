/*
 * Finds the display name of a COM class by reading the default value of its key below
 * HKEY_CLASSES_ROOT\CLSID. The name is handled as wide text, and GetClsidFriendlyName passes it on
 * to CopyAsAnsi, which shortens it to fit a narrow buffer.
 */
#include "common/graph/class_names.h"

#include "common/com_ptr.h"
#include "common/registry_key.h"
#include "common/text_ring.h"

bool ReadClsidRegistryName(const WCHAR* clsid, std::span<WCHAR> out) {
  char path[MAX_PATH];
  FormatText(path, "CLSID\\%S", clsid);
  RegistryKey key;
  CBuffer name;
  Bstr wide;
  if (out.empty() || FAILED(key.Open(HKEY_CLASSES_ROOT, path, KEY_QUERY_VALUE)) ||
      FAILED(ReadRegistryText(key.Get(), nullptr, &name)) ||
      FAILED(name.ToBSTR(wide.Put(), CP_ACP))) {
    return false;
  }
  // One unit is kept for the terminator. The check for an empty span above must come first, or
  // size() - 1 would wrap around.
  out[wide.View().copy(out.data(), out.size() - 1)] = 0;
  return true;
}

const WCHAR* ClsidRegistryName(const WCHAR* clsid) {
  thread_local TextRing<4, MAX_PATH, WCHAR> ring;
  const std::span<WCHAR> slot = ring.NextSlot();
  return ReadClsidRegistryName(clsid, slot) ? slot.data() : nullptr;
}

bool GetClsidFriendlyName(const CLSID& clsid, std::span<char> out) {
  // The registry form has 38 characters with its braces and hyphens, plus the terminator.
  WCHAR registryForm[39];
  StringFromGUID2(clsid, registryForm, std::size(registryForm));
  WCHAR name[MAX_PATH];
  return ReadClsidRegistryName(registryForm, name) && CopyAsAnsi(name, out);
}

bool CopyAsAnsi(WideStringView text, std::span<char> out) {
  // No character is shorter than its units, and cutting whole ones keeps the end readable.
  text = text.substr(0, out.size());
  CBuffer ansi;
  while (true) {
    if (FAILED(ansi.SetWide(text.data(), static_cast<int32_t>(text.size()), CP_THREAD_ACP)))
      return false;
    if (text.empty() || ansi.View().size() <= out.size()) break;
    // A surrogate pair goes as a whole, since half of one is no character. The text is converted
    // again after each cut, as the ANSI length of a character varies.
    text.remove_suffix(text.size() > 1 && IS_LOW_SURROGATE(text.back()) ? 2 : 1);
  }
  FormatText(out, "%s", ansi.Text());
  return true;
}
