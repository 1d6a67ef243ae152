// GUIDs as the registry writes them: {00000000-0000-0000-C000-000000000046}.
#pragma once

#include <span>

#include "platform/platform.h"

// With the terminator.
inline constexpr size_t kGuidTextSize = 39;

// Answers the length of the text.
size_t GuidToText(std::span<char, kGuidTextSize> text, const GUID& guid);

inline bool IsNullGuid(const GUID* guid) { return !guid || *guid == GUID_NULL; }
