/*
 * Converts a VARIANT between an integer type and decimal text in a BSTR, in either direction.
 * VariantChangeType has Convert fill a local VARIANT and replaces the target only on success, so a
 * failure leaves the target as it was. One table gives the width and signedness that drive both
 * formatting and range checks. Other pairs, integer to integer included, answer DISP_E_BADVARTYPE.
 */
#include <algorithm>

#include "platform/format_text.h"
#include "platform/platform.h"

namespace {

constexpr struct IntegerType {
  VARTYPE vt;
  int bits;
  bool isSigned;
} kIntegerTypes[] = {
    {VT_I1, 8, true},  {VT_UI1, 8, false},  {VT_I2, 16, true},  {VT_UI2, 16, false},
    {VT_I4, 32, true}, {VT_UI4, 32, false}, {VT_INT, 32, true}, {VT_UINT, 32, false},
    {VT_I8, 64, true}, {VT_UI8, 64, false},
};

const IntegerType* FindIntegerType(VARTYPE vt) {
  const auto* type = std::ranges::find(kIntegerTypes, vt, &IntegerType::vt);
  return type == std::end(kIntegerTypes) ? nullptr : type;
}

HRESULT FormatInteger(const VARIANT& number, const IntegerType& type, BSTR* text) {
  const int unused = 64 - type.bits;
  // Shifting up and back drops the bits above the type and extends the sign: 0xFFFF as VT_I2 moves
  // by 48 and prints -1, as VT_UI2 65535.
  const uint64_t topAligned = number.ullVal << unused;
  char digits[24];
  const size_t length =
      type.isSigned ? FormatText(digits, "%I64d", static_cast<int64_t>(topAligned) >> unused)
                    : FormatText(digits, "%I64u", topAligned >> unused);
  *text = SysAllocStringLen(nullptr, length);
  if (!*text) return E_OUTOFMEMORY;
  std::copy_n(digits, length, *text);
  return S_OK;
}

HRESULT ParseInteger(WideStringView text, const IntegerType& type, ULONGLONG* number) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.find_first_not_of(OLESTR("0123456789")) != text.npos) {
    return DISP_E_TYPEMISMATCH;
  }
  uint64_t magnitude = 0;
  for (const WCHAR character : text) {
    const unsigned digit = character - '0';
    if (magnitude > (UINT64_MAX - digit) / 10) return DISP_E_OVERFLOW;
    magnitude = magnitude * 10 + digit;
  }
  const uint64_t mask = UINT64_MAX >> (64 - type.bits);
  // A signed type reaches one further below zero: with 8 bits the mask is 255 and the limit 127,
  // or 128 behind a minus. An unsigned type takes a minus only before zero.
  const uint64_t limit = type.isSigned ? mask / 2 + negative : negative ? 0 : mask;
  if (magnitude > limit) return DISP_E_OVERFLOW;
  *number = (negative ? -magnitude : magnitude) & mask;
  return S_OK;
}

HRESULT Convert(const VARIANT& source, VARIANT* result) {
  if (const IntegerType* from = FindIntegerType(source.vt); from && result->vt == VT_BSTR) {
    return FormatInteger(source, *from, &result->bstrVal);
  }
  if (const IntegerType* to = FindIntegerType(result->vt); to && source.vt == VT_BSTR) {
    return ParseInteger({source.bstrVal, SysStringLen(source.bstrVal)}, *to, &result->ullVal);
  }
  return DISP_E_BADVARTYPE;
}

}  // namespace

HRESULT VariantChangeType(VARIANT* target, VARIANT* source, USHORT /*flags*/, VARTYPE vt) {
  VARIANT result{};
  result.vt = vt;
  const HRESULT hr = Convert(*source, &result);
  if (FAILED(hr)) return hr;
  // Cleared only after the conversion, so target and source may be the same VARIANT.
  VariantClear(target);
  *target = result;
  return S_OK;
}
