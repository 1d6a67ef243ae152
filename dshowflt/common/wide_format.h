#pragma once

#include <span>

#include "platform/platform.h"

// Windows only: its wide printf, in which %s is a wide text. What does not fit is cut.
void WideFormat(std::span<WCHAR> out, const WCHAR* format, ...);
