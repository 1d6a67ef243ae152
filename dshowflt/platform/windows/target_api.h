// Win32, COM and DirectShow as the toolchain declares them.
#pragma once

#include <windows.h>

#include <dshow.h>
#include <dvdmedia.h>
#include <mmreg.h>
#include <ocidl.h>
#include <servprov.h>

// The toolchain has no __uuidof for these.
template <>
inline const GUID& InterfaceId<IDvdInfo2>() {
  return IID_IDvdInfo2;
}

template <>
inline const GUID& InterfaceId<IMediaEvent>() {
  return IID_IMediaEvent;
}

template <>
inline const GUID& InterfaceId<IMediaPosition>() {
  return IID_IMediaPosition;
}
