// Win32, COM and DirectShow as the toolchain declares them.
#pragma once

#include <windows.h>

#include <dshow.h>
#include <dvdmedia.h>
#include <mmreg.h>
#include <ocidl.h>
#include <servprov.h>
