// GUIDs in words; one without a name is shown in registry form. See TextRing for how long a text
// lasts.
#pragma once

#include "platform/platform.h"

// The registry form, whether or not the GUID has a name.
const char* GuidRegistryForm(const GUID& guid);

const char* GuidName(const GUID& guid);
const char* MajorTypeName(const GUID& majorType);
const char* FormatTypeName(const GUID& formatType);
const char* BitmapSubtypeName(const GUID& subtype);

// A time format by its identifier, and in plain words.
const char* TimeFormatName(const GUID& format);
const char* TimeFormatText(const GUID* format);
