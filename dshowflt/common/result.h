// How failures travel: as HRESULTs. A function that answers one never throws.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "platform/platform.h"

#define RETURN_IF_FAILED(expression)                               \
  do {                                                             \
    const HRESULT returnIfFailedResult = (expression);             \
    if (FAILED(returnIfFailedResult)) return returnIfFailedResult; \
  } while (false)

inline constexpr HRESULT QXMM_S_LOW_MEMORY_MODE = 0x0005001E;
inline constexpr HRESULT QXMM_E_INVALID_DATA = 0x80050013;
inline constexpr HRESULT QXMM_E_ITEM_NOT_FOUND = 0x80050040;
inline constexpr HRESULT E_ABORTED_BY_THIS_FILTER = 0xFEDCBA97;
inline constexpr HRESULT E_ABORTED_BY_DOWNSTREAM_FILTER = 0xFEDCBA98;

// A read or write that moved fewer bytes than it was asked to.
inline constexpr HRESULT kShortRead = 0x8007001E;
inline constexpr HRESULT kShortWrite = 0x8007001D;

// For steps that all go on after a failure: `first` keeps the first one.
inline void KeepFirstFailure(HRESULT* first, HRESULT next) {
  if (SUCCEEDED(*first) && FAILED(next)) *first = next;
}

inline HRESULT HresultFromLastError() { return HRESULT_FROM_WIN32(GetLastError()); }

// The answer to a Win32 call that has just failed: a failure even if it left no error code.
inline HRESULT FailureFromLastError() {
  const HRESULT hr = HresultFromLastError();
  return FAILED(hr) ? hr : E_FAIL;
}

// Runs code that uses the standard containers. Answers its HRESULT (S_OK if it returns nothing), or
// E_OUTOFMEMORY when it runs out of memory.
template <class Operation>
HRESULT CatchOutOfMemory(Operation&& operation) {
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Operation>>) {
      operation();
      return S_OK;
    } else {
      return operation();
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
}

// std::make_unique that answers null when memory runs out, also inside the constructor.
template <class T, class... Arguments>
std::unique_ptr<T> TryMakeUnique(Arguments&&... arguments) {
  try {
    return std::make_unique<T>(std::forward<Arguments>(arguments)...);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
