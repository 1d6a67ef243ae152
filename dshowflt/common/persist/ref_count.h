// Reference counting for objects that are not COM objects. ComPtr holds them all the same.
#pragma once

#include <atomic>

#include "common/com_ptr.h"
#include "common/result.h"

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

// A new object and its first reference; null when memory runs out.
template <class T, class... Arguments>
ComPtr<T> TryMakeCounted(Arguments&&... arguments) {
  return TryMakeUnique<T>(std::forward<Arguments>(arguments)...).release();
}
