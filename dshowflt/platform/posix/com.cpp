/*
 * Provides the parts of the COM runtime that work inside one process: task memory, GUIDs as text,
 * and the making of objects by class. Creation looks in a constant table of built-in classes first
 * and then among the factories registered at run time, which sit in a fixed array behind one lock.
 * A used slot owns a reference to its factory until it is revoked.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "platform/format_text.h"
#include "platform/platform.h"
#include "platform/posix/filter_graph.h"
#include "platform/posix/memory_allocator.h"

namespace {

struct RegisteredClass {
  CLSID clsid;
  IUnknown* factory;  // null in a free slot
};

struct BuiltInClass {
  CLSID clsid;
  HRESULT (*create)(REFIID riid, void** object);
};

constexpr BuiltInClass kBuiltInClasses[] = {
    {CLSID_FilterGraph, CreateFilterGraph},
    {CLSID_MemoryAllocator, CreateMemoryAllocator},
};

std::mutex g_classLock;
std::array<RegisteredClass, 16> g_classes;

HRESULT FindClassFactory(REFCLSID clsid, IClassFactory** factory) {
  const std::lock_guard lock(g_classLock);
  for (const RegisteredClass& entry : g_classes) {
    if (entry.factory && entry.clsid == clsid) {
      // Done under the lock, so that the new reference is taken before a revocation can release
      // the factory.
      return entry.factory->QueryInterface(IID_IClassFactory, reinterpret_cast<void**>(factory));
    }
  }
  return REGDB_E_CLASSNOTREG;
}

}  // namespace

void* CoTaskMemAlloc(SIZE_T size) { return std::malloc(size); }
void CoTaskMemFree(void* block) { std::free(block); }

int StringFromGUID2(REFGUID guid, LPOLESTR text, int capacity) {
  char narrow[39];
  const uint8_t* tail = guid.Data4;
  FormatText(narrow, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
             guid.Data3, tail[0], tail[1], tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
  // The 39 characters are 32 digits, 4 hyphens, 2 braces and the terminator, which the answer
  // counts too.
  if (capacity < std::ssize(narrow)) return 0;
  std::ranges::copy(narrow, text);
  return std::ssize(narrow);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD /*context*/, REFIID riid,
                         void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (const BuiltInClass& entry : kBuiltInClasses) {
    if (entry.clsid == clsid) return outer ? CLASS_E_NOAGGREGATION : entry.create(riid, object);
  }
  IClassFactory* factory = nullptr;
  HRESULT hr = FindClassFactory(clsid, &factory);
  if (FAILED(hr)) return hr;
  // The lock is free again by now, so the factory may itself create or register classes.
  hr = factory->CreateInstance(outer, riid, object);
  factory->Release();
  return hr;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD /*context*/, DWORD /*flags*/,
                              DWORD* cookie) {
  if (!factory || !cookie) return E_INVALIDARG;
  const std::lock_guard lock(g_classLock);
  // A null factory marks a free slot. The cookie is the index plus 1, so that 0 is never a valid
  // one.
  const auto slot = std::ranges::find(g_classes, nullptr, &RegisteredClass::factory);
  if (slot == g_classes.end()) return E_OUTOFMEMORY;
  factory->AddRef();
  *slot = {clsid, factory};
  *cookie = static_cast<DWORD>(slot - g_classes.begin()) + 1;
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  const std::lock_guard lock(g_classLock);
  // A cookie that was already revoked is refused too, as long as its slot has not been taken
  // again.
  if (cookie == 0 || cookie > g_classes.size() || !g_classes[cookie - 1].factory) {
    return E_INVALIDARG;
  }
  g_classes[cookie - 1].factory->Release();
  g_classes[cookie - 1] = {};
  return S_OK;
}
