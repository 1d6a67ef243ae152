/*
 * Builds BSTRs as single heap blocks: a 32-bit byte count, the text, then a terminator. Callers
 * hold a pointer to the text, not to the block, so only SysFreeString can free it.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/platform.h"

namespace {

// A BSTR points just behind its length in bytes.
uint32_t* LengthPrefix(BSTR text) { return reinterpret_cast<uint32_t*>(text) - 1; }

}  // namespace

BSTR SysAllocString(const OLECHAR* text) {
  return text ? SysAllocStringLen(text, WideStringView(text).size()) : nullptr;
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
  // Keeps the byte count, terminator included, within 31 bits.
  if (length >= INT32_MAX / sizeof(OLECHAR)) return nullptr;
  const size_t bytes = length * sizeof(OLECHAR);
  // Zeroed memory supplies the terminator, and the whole content when the text is null.
  auto* prefix = static_cast<uint32_t*>(std::calloc(1, sizeof(uint32_t) + bytes + sizeof(OLECHAR)));
  if (!prefix) return nullptr;
  *prefix = bytes;
  const auto copy = reinterpret_cast<BSTR>(prefix + 1);
  if (text) std::copy_n(text, length, copy);
  return copy;
}

void SysFreeString(BSTR text) {
  if (text) std::free(LengthPrefix(text));
}

UINT SysStringLen(BSTR text) { return text ? *LengthPrefix(text) / sizeof(OLECHAR) : 0; }

void VariantInit(VARIANT* variant) { *variant = {}; }

HRESULT VariantClear(VARIANT* variant) {
  if (variant->vt == VT_BSTR) SysFreeString(variant->bstrVal);
  if (variant->vt == VT_UNKNOWN && variant->punkVal) variant->punkVal->Release();
  VariantInit(variant);
  return S_OK;
}
