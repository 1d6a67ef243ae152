// The type library that this module carries as its resource TYPELIB 1.
#pragma once

#include <atomic>

#include "platform/platform.h"

// Loads the description of one interface from the module's file.
HRESULT LoadModuleTypeInfo(REFIID interfaceId, ITypeInfo** info);

// The description of one interface, loaded when first asked for and then shared by all threads.
// A failed load is tried again by the next call.
class CTypeInfoCache {
 public:
  explicit CTypeInfoCache(REFIID interfaceId) : m_interfaceId(interfaceId) {}
  ~CTypeInfoCache();

  // Hands out a reference of the caller's own.
  HRESULT Get(ITypeInfo** info);

 private:
  const IID m_interfaceId;
  std::atomic<ITypeInfo*> m_info = nullptr;
};
