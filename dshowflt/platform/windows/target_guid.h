#pragma once

#include <windows.h>

// The identifier of a COM interface.
template <class Interface>
const GUID& InterfaceId() {
  return __uuidof(Interface);
}
