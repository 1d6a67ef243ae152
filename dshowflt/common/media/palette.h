// The colour tables of video types. A table is a run of RGBQUADs.
#pragma once

#include "common/bytes.h"
#include "platform/platform.h"

// The table behind a VIDEOINFOHEADER or VIDEOINFOHEADER2; empty unless the block holds all of it.
ByteView GetVideoPalette(const AM_MEDIA_TYPE& type);
bool HasPaletteSpace(const AM_MEDIA_TYPE& type);

// E_INVALIDARG unless both types have the same depth and room for the table.
HRESULT CopyPaletteBetweenTypes(AM_MEDIA_TYPE& destination, const AM_MEDIA_TYPE& source);

// Whether the entries rise evenly from black to white, give or take 2.
bool IsGreyRamp(ByteView table);
bool IsGreyPaletteVideoType(const AM_MEDIA_TYPE& type);
bool IsGreyPaletteVideoInfo(ByteView block);
bool IsGreyPaletteVideoInfo2(ByteView block);

// An entry of the palette that a new type of 1, 4 or 8 bits gets: a grey ramp, the VGA colours, or
// three bits of red, three of green and two of blue.
RGBQUAD StandardPaletteEntry(WORD bitCount, bool grey, uint32_t index);
