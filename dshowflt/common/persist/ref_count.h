// Reference counting for objects that are not COM objects. ComPtr holds them all the same.
#pragma once

#include <atomic>

#include "platform/platform.h"

// Both operations answer the new count; at 0 the object has deleted itself.
struct IRefCount {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
};

// The count starts at 0: the first holder takes the first reference.
template <class Interface>
class CRefCountImpl : public Interface {
 public:
  virtual ~CRefCountImpl() = default;

  ULONG AddRef() override { return ++m_count; }
  ULONG Release() override {
    const ULONG count = --m_count;
    if (count == 0) delete this;
    return count;
  }

 private:
  std::atomic<ULONG> m_count = 0;
};
