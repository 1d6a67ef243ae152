// Owners of what COM hands out: interface references, BSTRs and task memory.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "common/result.h"
#include "platform/platform.h"

// One counted reference to a COM interface.
template <class Interface>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  ComPtr(Interface* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
  ComPtr(ComPtr&& other) noexcept : m_object(other.Detach()) {}
  ~ComPtr() { Reset(); }

  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }

  // Takes over a reference that the caller holds.
  static ComPtr Adopt(Interface* object) {
    ComPtr owner;
    owner.m_object = object;
    return owner;
  }

  Interface* Get() const { return m_object; }
  Interface* operator->() const { return m_object; }
  Interface& operator*() const { return *m_object; }
  explicit operator bool() const { return m_object != nullptr; }

  void Reset() {
    if (Interface* object = Detach()) object->Release();
  }
  [[nodiscard]] Interface* Detach() { return std::exchange(m_object, nullptr); }

  // For out parameters: drops the present reference and takes over the one stored.
  Interface** Put() {
    Reset();
    return &m_object;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // Asks `object` for this interface; a null object has none.
  HRESULT QueryFrom(IUnknown* object) {
    return object ? object->QueryInterface(InterfaceId<Interface>(), PutVoid()) : E_NOINTERFACE;
  }

  HRESULT CreateInstance(REFCLSID clsid) {
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, InterfaceId<Interface>(),
                            PutVoid());
  }

 private:
  Interface* m_object = nullptr;
};

// The interface of an object, or null when it has none.
template <class Interface>
ComPtr<Interface> ComQuery(IUnknown* object) {
  ComPtr<Interface> result;
  if (FAILED(result.QueryFrom(object))) return nullptr;
  return result;
}

// A new object that nobody aggregates, with its first reference; null when memory runs out.
template <class T, class... Arguments>
ComPtr<T> MakeComObject(Arguments&&... arguments) {
  return TryMakeUnique<T>(std::forward<Arguments>(arguments)...).release();
}

// An owned BSTR; null when empty or when it could not be allocated.
class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(WideStringView text)
      : m_text(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
  Bstr(Bstr&& other) noexcept : m_text(other.Detach()) {}
  ~Bstr() { SysFreeString(m_text); }

  Bstr& operator=(Bstr other) noexcept {
    std::swap(m_text, other.m_text);
    return *this;
  }

  BSTR Get() const { return m_text; }
  WideStringView View() const { return {m_text, SysStringLen(m_text)}; }
  explicit operator bool() const { return m_text != nullptr; }

  [[nodiscard]] BSTR Detach() { return std::exchange(m_text, nullptr); }
  BSTR* Put() {
    SysFreeString(Detach());
    return &m_text;
  }

 private:
  BSTR m_text = nullptr;
};

struct CoTaskMemDeleter {
  void operator()(void* block) const { CoTaskMemFree(block); }
};

template <class T>
using CoTaskMemPtr = std::unique_ptr<T, CoTaskMemDeleter>;

// A terminated copy of a text in task memory; null when memory runs out.
inline CoTaskMemPtr<WCHAR[]> CopyToTaskMemory(WideStringView text) {
  CoTaskMemPtr<WCHAR[]> copy(
      static_cast<WCHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR))));
  if (copy) copy[text.copy(copy.get(), text.size())] = 0;
  return copy;
}
