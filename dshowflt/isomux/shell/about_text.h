// The pieces of an about text that vary, in ANSI text. An output that is too small is cut.
#pragma once

#include <span>

#include "platform/platform.h"

inline constexpr int kAboutTextSize = 512;

// Puts the product's year in place of the first "%d". Answers 0, or 1 when there is none (the text
// is then copied as it is) or the year does not fit.
int FillYearInText(const char* text, std::span<char> out);
// The same for the text of a control; E_FAIL when it has none.
HRESULT FillYearInDialogItem(HWND dialog, int item);

// The address of a filter's page on the web.
void BuildProductLink(std::span<char> out, const char* filterName);
