#include "common/persist/registry_values.h"

#include <algorithm>

#include "common/persist/ansi_text.h"
#include "common/registry_key.h"

namespace {

template <class Operation>
HRESULT WithKey(HKEY root, const char* path, Operation operation) {
  RegistryKey key;
  HRESULT hr = key.Create(root, path, KEY_ALL_ACCESS);
  if (SUCCEEDED(hr)) hr = operation(key.Get());
  return SUCCEEDED(hr) || hr == E_OUTOFMEMORY ? hr : E_FAIL;
}

}  // namespace

HRESULT RegReadString(HKEY root, const char* path, const char* name, Bstr* text) {
  CBuffer ansi;
  RETURN_IF_FAILED(
      WithKey(root, path, [&](HKEY key) { return ReadRegistryText(key, name, &ansi); }));
  return ansi.ToBSTR(text->Put(), CP_THREAD_ACP);
}

HRESULT RegReadBinaryExact(HKEY root, const char* path, const char* name, MutableByteView bytes) {
  CBuffer stored;
  RETURN_IF_FAILED(RegReadBinaryAlloc(root, path, name, &stored));
  if (stored.View().size() != bytes.size()) return E_FAIL;
  std::ranges::copy(stored.View(), bytes.begin());
  return S_OK;
}

HRESULT RegReadBinaryAlloc(HKEY root, const char* path, const char* name, CBuffer* bytes) {
  bytes->Free();
  return WithKey(root, path, [&](HKEY key) {
    CBuffer stored;
    DWORD type = 0;
    RETURN_IF_FAILED(ReadRegistryValue(key, name, &type, &stored));
    return type == REG_BINARY ? bytes->Swap(&stored) : E_FAIL;
  });
}

HRESULT RegWriteString(HKEY root, const char* path, const char* name, const WCHAR* text) {
  CBuffer ansi;
  RETURN_IF_FAILED(WideToAnsi(text, &ansi));
  return WithKey(root, path, [&](HKEY key) { return WriteRegistryText(key, name, ansi.Text()); });
}

HRESULT RegWriteBinary(HKEY root, const char* path, const char* name, ByteView bytes) {
  return WithKey(root, path,
                 [&](HKEY key) { return WriteRegistryValue(key, name, REG_BINARY, bytes); });
}
