// The one door to Win32, COM and DirectShow. On Windows it opens onto the toolchain's headers, on
// Linux onto posix/; the build puts the matching target_api.h on the include path.
//
// Code that builds for both writes LONG and ULONG, never long, and spells wide literals OLESTR("").
#pragma once

#include <string>
#include <string_view>

#include "platform/guid_literal.h"
#include "target_api.h"

using WideString = std::basic_string<WCHAR>;
using WideStringView = std::basic_string_view<WCHAR>;
