// Registry keys whose values form a list. In a numbered list they are texts named "0", "1", "2" and
// so on, up to the first number that is missing or holds no text. Windows only.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/platform.h"

// `index` receives the place of the text, or else the end of the list.
bool FindInNumberedList(HKEY key, std::string_view text, DWORD* index);
// Both succeed when there is nothing to do. Removing moves the later values down.
HRESULT AddToNumberedList(HKEY key, const char* text);
HRESULT RemoveFromNumberedList(HKEY key, const char* text);

// The names of a key's values, in the registry's order.
HRESULT ListValueNames(HKEY key, std::vector<std::string>* names);

// Deletes every text value that contains one of the texts or is contained in one.
HRESULT DeleteMatchingValues(HKEY key, std::span<const char* const> texts);
