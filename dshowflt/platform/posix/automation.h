// OLE Automation: BSTR, VARIANT and IDispatch.
#pragma once

#include "platform/posix/com.h"

using BSTR = OLECHAR*;

// Copies up to the terminator; null gives null.
BSTR SysAllocString(const OLECHAR* text);
// Copies exactly this many characters, zeros among them, so the text must be that long or null.
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
// Counts characters, not bytes, from the stored length, so zeros inside the text count too. Null
// has length 0.
UINT SysStringLen(BSTR text);

using VARIANT_BOOL = int16_t;

using VARTYPE = uint16_t;
// The numbers are those of Windows and must not be renumbered.
enum VARENUM {
  VT_EMPTY = 0,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_BOOL = 11,
  VT_UNKNOWN = 13,
  VT_I1 = 16,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_UI8 = 21,
  VT_INT = 22,
  VT_UINT = 23,
};

// The type in vt tells which member of the union counts. A VT_BSTR owns its string and a
// VT_UNKNOWN a reference, and VariantClear gives up both.
struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    // An 8-byte member comes first because empty braces initialize the first member, which clears
    // the whole value.
    LONGLONG llVal;
    ULONGLONG ullVal;
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    UINT uintVal;
    SHORT iVal;
    USHORT uiVal;
    char cVal;
    BYTE bVal;
    float fltVal;
    double dblVal;
    VARIANT_BOOL boolVal;
    BSTR bstrVal;
    IUnknown* punkVal;
  };
};

// Releases nothing, so a variant that owns something needs VariantClear.
void VariantInit(VARIANT* variant);
HRESULT VariantClear(VARIANT* variant);
// Converts between the integer types and decimal text; anything else is DISP_E_BADVARTYPE.
HRESULT VariantChangeType(VARIANT* target, VARIANT* source, USHORT flags, VARTYPE vt);

using LCID = DWORD;
using DISPID = LONG;
struct DISPPARAMS;
struct EXCEPINFO;

// Nothing here makes one: there are no type libraries.
struct ITypeInfo : IUnknown {
  virtual HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) = 0;
  virtual HRESULT Invoke(void* instance, DISPID id, WORD flags, DISPPARAMS* parameters,
                         VARIANT* result, EXCEPINFO* exception, UINT* badArgument) = 0;
};

// The order of the methods is their order in the vtable, which COM fixes.
struct IDispatch : IUnknown {
  virtual HRESULT GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* parameters,
                         VARIANT* result, EXCEPINFO* exception, UINT* badArgument) = 0;
};
DEFINE_INTERFACE_ID(IDispatch, "00020400-0000-0000-C000-000000000046")
