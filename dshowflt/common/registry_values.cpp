#include "common/registry_values.h"

#include <optional>

#include "common/registry_key.h"
#include "common/result.h"

namespace {

template <class Number>
std::optional<Number> QueryNumber(HKEY key, const char* name) {
  Number number{};
  DWORD size = sizeof number;
  const LSTATUS status =
      RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&number), &size);
  return status == ERROR_SUCCESS && size == sizeof number ? std::optional(number) : std::nullopt;
}

}  // namespace

DWORD RegQueryDword(HKEY key, const char* name, DWORD fallback) {
  return QueryNumber<DWORD>(key, name).value_or(fallback);
}

double RegQueryDouble(HKEY key, const char* name, double fallback) {
  return QueryNumber<double>(key, name).value_or(fallback);
}

double RegReadDouble(HKEY root, const char* path, const char* name, double fallback) {
  RegistryKey key;
  return SUCCEEDED(key.Open(root, path)) ? RegQueryDouble(key.Get(), name, fallback) : fallback;
}

bool RegWriteDouble(HKEY root, const char* path, const char* name, double number) {
  char keyClass[] = "lpClass";
  RegistryKey key;
  return RegCreateKeyExA(root, path, 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                         key.Put(), nullptr) == ERROR_SUCCESS &&
         SUCCEEDED(WriteRegistryValue(key.Get(), name, REG_BINARY, BytesOfObject(number)));
}

bool RegSetStringW(HKEY root, const WCHAR* path, const WCHAR* name, const WCHAR* text) {
  const DWORD size = (WideStringView(text).size() + 1) * sizeof(WCHAR);
  RegistryKey key;
  return RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                         key.Put(), nullptr) == ERROR_SUCCESS &&
         RegSetValueExW(key.Get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), size) ==
             ERROR_SUCCESS;
}

DWORD ReadDwordMigrating(HKEY key, const char* oldName, const char* newName, HKEY root,
                         const char* path, DWORD fallback) {
  const std::optional<DWORD> current = QueryNumber<DWORD>(key, newName);
  const std::optional<DWORD> old = QueryNumber<DWORD>(key, oldName);
  RegistryKey writable;
  // The old value goes only once the new one is there.
  if (old && SUCCEEDED(writable.Open(root, path, KEY_ALL_ACCESS)) &&
      (current || SUCCEEDED(WriteRegistryDword(writable.Get(), newName, *old)))) {
    RegDeleteValueA(writable.Get(), oldName);
  }
  return current.value_or(old.value_or(fallback));
}

HRESULT RemoveVersionValues(const char* path) {
  RegistryKey key;
  RETURN_IF_FAILED(key.Open(HKEY_CURRENT_USER, path, KEY_SET_VALUE));
  for (const char* name : {"Version", "VersionNumber"}) RegDeleteValueA(key.Get(), name);
  return S_OK;
}

HRESULT DeleteKeyEverywhere(const char* path) {
  DeleteKeyRecursive(HKEY_LOCAL_MACHINE, path);
  return DeleteKeyRecursive(HKEY_CURRENT_USER, path);
}

HRESULT DeleteClassesKeyW(const WCHAR* path) {
  CBuffer narrow;
  if (path) RETURN_IF_FAILED(narrow.SetWide(path, -1, CP_THREAD_ACP));
  return DeleteKeyRecursive(HKEY_CLASSES_ROOT, narrow.Text());
}
