// Registry keys and their values. Names and texts are in the ANSI code page, a null value name is
// the key's default value, and a Win32 error is answered as its HRESULT.
#pragma once

#include <utility>

#include "common/buffer.h"

// HRESULT_FROM_WIN32 may be a macro that evaluates its argument more than once.
constexpr HRESULT HresultFromStatus(LSTATUS status) { return HRESULT_FROM_WIN32(status); }

// An owned key. After a failure to open or create one it owns none.
class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(RegistryKey&& other) noexcept : m_key(std::exchange(other.m_key, nullptr)) {}
  ~RegistryKey() { Close(); }

  RegistryKey& operator=(RegistryKey other) noexcept {
    std::swap(m_key, other.m_key);
    return *this;
  }

  HRESULT Open(HKEY parent, const char* path, REGSAM access = KEY_READ);
  // Opens the key, making it and those above it when they are missing.
  HRESULT Create(HKEY parent, const char* path, REGSAM access = KEY_WRITE, bool* existed = nullptr);
  void Close() {
    if (m_key) RegCloseKey(std::exchange(m_key, nullptr));
  }

  HKEY Get() const { return m_key; }
  explicit operator bool() const { return m_key != nullptr; }
  // For out parameters: closes the present key and takes over the one stored.
  HKEY* Put() {
    Close();
    return &m_key;
  }

 private:
  HKEY m_key = nullptr;
};

// A value of any length and type.
HRESULT ReadRegistryValue(HKEY key, const char* name, DWORD* type, CBuffer* data);
// A REG_SZ value up to its first NUL, terminated even when it is stored without one. Another type
// is ERROR_UNSUPPORTED_TYPE.
HRESULT ReadRegistryText(HKEY key, const char* name, CBuffer* text);

HRESULT WriteRegistryValue(HKEY key, const char* name, DWORD type, ByteView data);
HRESULT WriteRegistryText(HKEY key, const char* name, const char* text);
HRESULT WriteRegistryDword(HKEY key, const char* name, DWORD number);

// Deletes a key that has no sub-keys.
HRESULT RegDeleteKeyA2W(HKEY parent, const char* path);
// Deletes a key and all below it. An empty path, which would name `parent` itself, is E_INVALIDARG.
HRESULT DeleteKeyRecursive(HKEY parent, const char* path);
