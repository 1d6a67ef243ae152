// HRESULTs and Win32 error codes.
#pragma once

#include "platform/posix/types.h"

// The sign bit marks failure, so S_FALSE and the VFW_S_ codes count as success. Comparing with
// S_OK is a stricter test.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Zero stays S_OK, and a value with the top bit set passes through as the HRESULT it already is,
// so converting twice does no harm. Other codes keep their low 16 bits: 5 becomes 0x80070005,
// which is E_ACCESSDENIED, and 87, or 0x57, becomes E_INVALIDARG.
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  const auto code = static_cast<HRESULT>(error);
  return code <= 0 ? code : static_cast<HRESULT>(0x80070000 | (error & 0xFFFF));
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
// The literals with the top bit set do not fit a signed 32-bit integer and wrap to a negative one,
// here -2147467263, which is what FAILED looks for. Initialising with braces would not compile,
// since braces refuse to narrow.
inline constexpr HRESULT E_NOTIMPL = 0x80004001;
inline constexpr HRESULT E_NOINTERFACE = 0x80004002;
inline constexpr HRESULT E_POINTER = 0x80004003;
inline constexpr HRESULT E_ABORT = 0x80004004;
inline constexpr HRESULT E_FAIL = 0x80004005;
inline constexpr HRESULT E_UNEXPECTED = 0x8000FFFF;
inline constexpr HRESULT E_ACCESSDENIED = 0x80070005;
// Equals the conversion of ERROR_OUTOFMEMORY, 14. ERROR_NOT_ENOUGH_MEMORY, 8, converts to
// 0x80070008 instead, so a test for this value alone misses it.
inline constexpr HRESULT E_OUTOFMEMORY = 0x8007000E;
inline constexpr HRESULT E_INVALIDARG = 0x80070057;

inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = 0x80020001;
inline constexpr HRESULT DISP_E_TYPEMISMATCH = 0x80020005;
inline constexpr HRESULT DISP_E_BADVARTYPE = 0x80020008;
inline constexpr HRESULT DISP_E_OVERFLOW = 0x8002000A;
inline constexpr HRESULT DISP_E_BADINDEX = 0x8002000B;
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = 0x8002802B;
inline constexpr HRESULT TYPE_E_CANTLOADLIBRARY = 0x80029C4A;
inline constexpr HRESULT STG_E_INVALIDFUNCTION = 0x80030001;
// Not what ERROR_DISK_FULL converts to: 112 is 0x70, which gives 0x80070070.
inline constexpr HRESULT STG_E_MEDIUMFULL = 0x80030070;
inline constexpr HRESULT STG_E_INVALIDHEADER = 0x800300FB;
inline constexpr HRESULT CLASS_E_NOAGGREGATION = 0x80040110;
inline constexpr HRESULT REGDB_E_CLASSNOTREG = 0x80040154;

// Shares its low half with ERROR_NO_MORE_ITEMS, 259 or 0x103, but is positive, so SUCCEEDED holds
// for it. A loop has to compare with the value itself to notice the end.
inline constexpr HRESULT VFW_S_NO_MORE_ITEMS = 0x00040103;
inline constexpr HRESULT VFW_S_DUPLICATE_NAME = 0x0004022D;
inline constexpr HRESULT VFW_S_NO_STOP_TIME = 0x00040270;
// Distinct from VFW_E_INVALID_MEDIA_TYPE, 0x80040248, despite the nearly equal name.
inline constexpr HRESULT VFW_E_INVALIDMEDIATYPE = 0x80040200;
inline constexpr HRESULT VFW_E_ENUM_OUT_OF_SYNC = 0x80040203;
inline constexpr HRESULT VFW_E_ALREADY_CONNECTED = 0x80040204;
inline constexpr HRESULT VFW_E_NO_ACCEPTABLE_TYPES = 0x80040207;
inline constexpr HRESULT VFW_E_INVALID_DIRECTION = 0x80040208;
inline constexpr HRESULT VFW_E_NOT_CONNECTED = 0x80040209;
inline constexpr HRESULT VFW_E_NO_ALLOCATOR = 0x8004020A;
inline constexpr HRESULT VFW_E_RUNTIME_ERROR = 0x8004020B;
inline constexpr HRESULT VFW_E_BUFFER_OVERFLOW = 0x8004020D;
inline constexpr HRESULT VFW_E_BADALIGN = 0x8004020E;
inline constexpr HRESULT VFW_E_ALREADY_COMMITTED = 0x8004020F;
inline constexpr HRESULT VFW_E_BUFFERS_OUTSTANDING = 0x80040210;
inline constexpr HRESULT VFW_E_NOT_COMMITTED = 0x80040211;
inline constexpr HRESULT VFW_E_SIZENOTSET = 0x80040212;
inline constexpr HRESULT VFW_E_NO_CLOCK = 0x80040213;
inline constexpr HRESULT VFW_E_NOT_FOUND = 0x80040216;
inline constexpr HRESULT VFW_E_NOT_STOPPED = 0x80040224;
inline constexpr HRESULT VFW_E_WRONG_STATE = 0x80040227;
inline constexpr HRESULT VFW_E_TYPE_NOT_ACCEPTED = 0x8004022A;
inline constexpr HRESULT VFW_E_SAMPLE_REJECTED = 0x8004022B;
inline constexpr HRESULT VFW_E_TIMEOUT = 0x8004022E;
inline constexpr HRESULT VFW_E_INVALID_FILE_FORMAT = 0x8004022F;
inline constexpr HRESULT VFW_E_INVALID_MEDIA_TYPE = 0x80040248;
inline constexpr HRESULT VFW_E_SAMPLE_TIME_NOT_SET = 0x80040249;
inline constexpr HRESULT VFW_E_MEDIA_TIME_NOT_SET = 0x80040251;
inline constexpr HRESULT VFW_E_NOT_IN_GRAPH = 0x8004025F;

// The Win32 codes are not negative, so FAILED is false for every one of them. They have to go
// through HRESULT_FROM_WIN32 before they can serve as an HRESULT.
inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_PATH_NOT_FOUND = 3;
inline constexpr LONG ERROR_TOO_MANY_OPEN_FILES = 4;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_READ_FAULT = 30;
inline constexpr LONG ERROR_GEN_FAILURE = 31;
inline constexpr LONG ERROR_SHARING_VIOLATION = 32;
inline constexpr LONG ERROR_LOCK_VIOLATION = 33;
inline constexpr LONG ERROR_FILE_EXISTS = 80;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BROKEN_PIPE = 109;
inline constexpr LONG ERROR_BUFFER_OVERFLOW = 111;
inline constexpr LONG ERROR_DISK_FULL = 112;
inline constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
inline constexpr LONG ERROR_SEEK_ON_DEVICE = 132;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
// The registry file answers this for an errno other than EACCES and EROFS.
inline constexpr LONG ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr LONG ERROR_KEY_DELETED = 1018;
inline constexpr LONG ERROR_UNSUPPORTED_TYPE = 1630;
