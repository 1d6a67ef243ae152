#include "common/registry_key.h"

#include <algorithm>
#include <cstring>

#include "common/result.h"

namespace {

// 255 characters of up to three bytes each, and the terminator.
constexpr DWORD kKeyNameCapacity = 255 * 3 + 1;

HRESULT DeleteSubKeys(HKEY parent, const char* path) {
  RegistryKey key;
  RETURN_IF_FAILED(key.Open(parent, path, KEY_ALL_ACCESS));
  for (;;) {
    char name[kKeyNameCapacity];
    DWORD length = sizeof name;
    const LSTATUS status =
        RegEnumKeyExA(key.Get(), 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_NO_MORE_ITEMS) return S_OK;
    RETURN_IF_FAILED(HresultFromStatus(status));
    RETURN_IF_FAILED(DeleteKeyRecursive(key.Get(), name));
  }
}

}  // namespace

HRESULT RegistryKey::Open(HKEY parent, const char* path, REGSAM access) {
  HKEY key = nullptr;
  const HRESULT hr = HresultFromStatus(RegOpenKeyExA(parent, path, 0, access, &key));
  *Put() = SUCCEEDED(hr) ? key : nullptr;
  return hr;
}

HRESULT RegistryKey::Create(HKEY parent, const char* path, REGSAM access, bool* existed) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  const HRESULT hr = HresultFromStatus(RegCreateKeyExA(
      parent, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, &disposition));
  *Put() = SUCCEEDED(hr) ? key : nullptr;
  if (existed) *existed = disposition == REG_OPENED_EXISTING_KEY;
  return hr;
}

HRESULT ReadRegistryValue(HKEY key, const char* name, DWORD* type, CBuffer* data) {
  data->Clear();
  // The value may grow between learning its size and reading it.
  for (DWORD size = 64;;) {
    RETURN_IF_FAILED(data->Reserve(static_cast<int32_t>(size)));
    const LSTATUS status = RegQueryValueExA(key, name, nullptr, type, data->Data(), &size);
    if (status == ERROR_SUCCESS) data->SetUsed(static_cast<int32_t>(size));
    if (status != ERROR_MORE_DATA) return HresultFromStatus(status);
  }
}

HRESULT ReadRegistryText(HKEY key, const char* name, CBuffer* text) {
  CBuffer data;
  DWORD type = 0;
  RETURN_IF_FAILED(ReadRegistryValue(key, name, &type, &data));
  if (type != REG_SZ) return HresultFromStatus(ERROR_UNSUPPORTED_TYPE);
  const ByteView bytes = data.View();
  data.SetUsed(static_cast<int32_t>(std::ranges::find(bytes, 0) - bytes.begin()));
  RETURN_IF_FAILED(data.AppendByte(0));
  *text = std::move(data);
  return S_OK;
}

HRESULT WriteRegistryValue(HKEY key, const char* name, DWORD type, ByteView data) {
  return HresultFromStatus(RegSetValueExA(key, name, 0, type, data.data(), data.size()));
}

HRESULT WriteRegistryText(HKEY key, const char* name, const char* text) {
  return WriteRegistryValue(key, name, REG_SZ, BytesOfText({text, std::strlen(text) + 1}));
}

HRESULT WriteRegistryDword(HKEY key, const char* name, DWORD number) {
  return WriteRegistryValue(key, name, REG_DWORD, BytesOfObject(number));
}

HRESULT RegDeleteKeyA2W(HKEY parent, const char* path) {
  if (!path) return E_INVALIDARG;
  return CatchOutOfMemory([&] {
    WideString wide(std::strlen(path) + 1, 0);
    if (!MultiByteToWideChar(CP_THREAD_ACP, 0, path, -1, wide.data(),
                             static_cast<int>(wide.size()))) {
      return FailureFromLastError();
    }
    return HresultFromStatus(RegDeleteKeyW(parent, wide.c_str()));
  });
}

HRESULT DeleteKeyRecursive(HKEY parent, const char* path) {
  // Separators alone name the parent too.
  if (!path || path[std::strspn(path, "\\")] == 0) return E_INVALIDARG;
  RETURN_IF_FAILED(DeleteSubKeys(parent, path));
  return RegDeleteKeyA2W(parent, path);
}
