/*
 * Writes a GUID in registry form, narrowing the wide text that StringFromGUID2 makes.
 */
#include "common/guid_text.h"

#include "platform/format_text.h"

size_t GuidToText(std::span<char, kGuidTextSize> text, const GUID& guid) {
  WCHAR wide[kGuidTextSize] = {};
  StringFromGUID2(guid, wide, kGuidTextSize);
  return FormatText(text, "%S", wide);
}
