#include "common/persist/value_text.h"

#include <cstring>

#include "common/persist/ansi_text.h"

namespace {

HRESULT CheckVariantSize(uint32_t size, VARTYPE vt) {
  const bool cutsPointer = vt == VT_BSTR && size < sizeof(BSTR);
  return IsOversizedVariant(ValueKind::Variant, size) || cutsPointer ? E_INVALIDARG : S_OK;
}

// Neither variant is ever cleared: `source` owns nothing, and the caller takes over `result`.
HRESULT ConvertVariant(VARIANT source, VARTYPE vt, VARIANT* result) {
  if (source.vt != VT_BSTR || vt != VT_BSTR) return VariantChangeType(result, &source, 0, vt);
  result->bstrVal = SysAllocStringLen(source.bstrVal, SysStringLen(source.bstrVal));
  return result->bstrVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT CheckNotEmpty(const Bstr& text, ValueKind kind) {
  return text.View().empty() && kind != ValueKind::String ? E_FAIL : S_OK;
}

}  // namespace

HRESULT ValueToText(const void* data, uint32_t size, VARTYPE vt, Bstr* text) {
  RETURN_IF_FAILED(CheckVariantSize(size, vt));
  VARIANT value{}, result{};
  value.vt = vt;
  std::memcpy(&value.llVal, data, size);
  RETURN_IF_FAILED(ConvertVariant(value, VT_BSTR, &result));
  *text->Put() = result.bstrVal;
  return S_OK;
}

HRESULT TextToValue(const Bstr& text, void* data, uint32_t size, VARTYPE vt) {
  RETURN_IF_FAILED(CheckVariantSize(size, vt));
  VARIANT source{}, value{};
  source.vt = VT_BSTR;
  source.bstrVal = text.Get();
  RETURN_IF_FAILED(ConvertVariant(source, vt, &value));
  std::memcpy(data, &value.llVal, size);
  return S_OK;
}

HRESULT TextToString(const WCHAR* text, void* data, uint32_t size) {
  CBuffer ansi;
  RETURN_IF_FAILED(WideToAnsi(text, &ansi));
  if (ansi.View().size() > size) return E_FAIL;
  std::memcpy(data, ansi.Data(), ansi.Used());
  return S_OK;
}

HRESULT FormatValue(const void* data, uint32_t size, ValueKind kind, VARTYPE vt, Bstr* text) {
  if (kind == ValueKind::String) return AnsiToBstr(static_cast<const char*>(data), text->Put());
  if (kind != ValueKind::Variant) return E_FAIL;
  RETURN_IF_FAILED(ValueToText(data, size, vt, text));
  return CheckNotEmpty(*text, kind);
}

HRESULT ParseValue(const Bstr& text, void* data, uint32_t size, ValueKind kind, VARTYPE vt) {
  RETURN_IF_FAILED(CheckNotEmpty(text, kind));
  if (kind == ValueKind::String) return TextToString(text.Get(), data, size);
  return kind == ValueKind::Variant ? TextToValue(text, data, size, vt) : S_OK;
}
