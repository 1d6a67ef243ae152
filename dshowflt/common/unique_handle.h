/*
 * Ties a Win32 handle to one owner, which closes it on destruction; a move empties the source, so
 * no handle is closed twice.
 */
#pragma once

#include <utility>

#include "platform/platform.h"

// An owned Win32 handle. Null and INVALID_HANDLE_VALUE both mean none.
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(HANDLE handle)
      : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Detach()) {}
  ~UniqueHandle() { Reset(); }

  // The parameter already owns the new handle; after the swap it holds the old one and closes it
  // on return.
  UniqueHandle& operator=(UniqueHandle other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
  }

  HANDLE Get() const { return m_handle; }
  explicit operator bool() const { return m_handle != nullptr; }

  [[nodiscard]] HANDLE Detach() { return std::exchange(m_handle, nullptr); }
  void Reset() {
    if (m_handle) CloseHandle(Detach());
  }

 private:
  HANDLE m_handle = nullptr;
};
