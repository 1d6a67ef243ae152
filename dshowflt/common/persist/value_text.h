// The text form of values, which the registry, XML and ini back ends share.
// A function that fails leaves `data` as it was.
#pragma once

#include "common/persist/archive.h"

// A variant, by the conversion rules of OLE Automation. With VT_BSTR the value is the BSTR itself,
// and TextToValue hands out a new one.
HRESULT ValueToText(const void* data, uint32_t size, VARTYPE vt, Bstr* text);
HRESULT TextToValue(const Bstr& text, void* data, uint32_t size, VARTYPE vt);

// Copies a text into a string value as terminated ANSI text; E_FAIL when there is no room.
HRESULT TextToString(const WCHAR* text, void* data, uint32_t size);

// A variant or a string. Only a string may be empty: any other empty text is E_FAIL.
HRESULT FormatValue(const void* data, uint32_t size, ValueKind kind, VARTYPE vt, Bstr* text);
HRESULT ParseValue(const Bstr& text, void* data, uint32_t size, ValueKind kind, VARTYPE vt);
