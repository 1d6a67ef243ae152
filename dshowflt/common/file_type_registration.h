// Telling DirectShow which source filter reads a kind of file, and the media player that it can
// play it. Windows only.
#pragma once

#include <span>

#include "common/registry_key.h"

// The key of a media type is shared: it counts its registrations, and goes with the last of them.
HRESULT RegisterMediaTypeKey(const GUID& majorType, const GUID& subtype, const CLSID& sourceFilter,
                             RegistryKey* key);
HRESULT UnregisterMediaTypeKey(const GUID& majorType, const GUID& subtype);
HRESULT OpenMediaTypeKey(const GUID& majorType, const GUID& subtype, RegistryKey* key);

// Names the source filter in a key below HKEY_CLASSES_ROOT, and answers whether it could.
bool SetSourceFilterValue(const WCHAR* path, const CLSID& sourceFilter);

struct FileExtension {
  const char* description;
  const char* multilingualDescription;
  const char* typeList;   // "*.mp4;*.m4v"
  const char* extension;  // ".mp4"
};

// Tries every extension and answers the first Win32 error. A machine without the player is none.
LSTATUS RegisterMediaPlayerExtensions(std::span<const FileExtension> extensions,
                                      const GUID& majorType, const GUID& subtype,
                                      const CLSID& sourceFilter);
