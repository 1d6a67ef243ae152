// What a bitmap header says about its picture and about the bytes behind it. The header comes from
// outside, so these functions take any value in any field.
#pragma once

#include <algorithm>
#include <optional>

#include "common/bytes.h"
#include "common/media/aspect_ratio.h"

// A height without the sign that tells the order of the rows.
constexpr LONG AbsoluteHeight(LONG height) {
  return height < 0 ? -std::max<LONG>(height, -INT32_MAX) : height;
}

constexpr Ratio FrameSize(const BITMAPINFOHEADER& header) {
  return {header.biWidth, AbsoluteHeight(header.biHeight)};
}

// The bytes of an uncompressed picture whose rows are padded to multiples of four.
DWORD GetBitmapSize(const BITMAPINFOHEADER& header);

// Whether pixels are indices into a colour table. A depth of 0 belongs to compressed video.
constexpr bool IsPalettized(const BITMAPINFOHEADER& header) {
  return header.biBitCount >= 1 && header.biBitCount <= 8;
}

// biClrUsed when that is 1 to 256, else one entry for each pixel value (2^32 - 1 at most).
uint32_t GetPaletteEntryCount(const BITMAPINFOHEADER& header);

// In the following, `bitmap` runs from a bitmap header to the end of its format block.

// The biSize - 40 bytes behind the 40-byte header; nothing when they run past the end.
std::optional<ByteView> GetHeaderExtension(ByteView bitmap);

// The colour table, which lies biSize bytes from the start; empty when it runs past the end.
ByteView GetColourTable(ByteView bitmap);

// Copies the colour table of a palettized bitmap and sets biClrUsed. False, with nothing changed,
// when either side is too short for it.
bool CopyPalette(MutableByteView destination, ByteView source);
