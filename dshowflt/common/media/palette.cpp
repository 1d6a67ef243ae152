#include "common/media/palette.h"

#include <cstdlib>

#include "common/byte_cursor.h"
#include "common/media/video_format.h"

namespace {

constexpr uint32_t kVgaColours[] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                    0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                    0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

RGBQUAD Colour(uint32_t red, uint32_t green, uint32_t blue) {
  return {static_cast<BYTE>(blue), static_cast<BYTE>(green), static_cast<BYTE>(red), 0};
}

int GreyLevel(size_t index, size_t count) { return static_cast<int>(index * 255 / (count - 1)); }

bool HasGreyRampAt(ByteView block, size_t headerOffset) {
  ByteCursor cursor(block);
  cursor.Skip(headerOffset);
  const ByteView bitmap = cursor.Rest();
  return IsPalettized(cursor.ReadObject<BITMAPINFOHEADER>()) && IsGreyRamp(GetColourTable(bitmap));
}

// In the MPEG formats other fields lie where the table would.
bool MayHavePalette(const AM_MEDIA_TYPE& type) {
  return type.formattype != FORMAT_MPEGVideo && type.formattype != FORMAT_MPEG2Video;
}

}  // namespace

ByteView GetVideoPalette(const AM_MEDIA_TYPE& type) {
  return MayHavePalette(type) ? GetColourTable(GetVideoBitmapBytes(type)) : ByteView();
}

bool HasPaletteSpace(const AM_MEDIA_TYPE& type) { return !GetVideoPalette(type).empty(); }

HRESULT CopyPaletteBetweenTypes(AM_MEDIA_TYPE& destination, const AM_MEDIA_TYPE& source) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(destination);
  const bool copied = header && MayHavePalette(destination) && HasPaletteSpace(source) &&
                      header->biBitCount == GetVideoBitmapInfoHeader(source)->biBitCount &&
                      CopyPalette(GetVideoBitmapBytes(destination), GetVideoBitmapBytes(source));
  return copied ? S_OK : E_INVALIDARG;
}

bool IsGreyRamp(ByteView table) {
  const size_t count = table.size() / sizeof(RGBQUAD);
  ByteCursor cursor(table);
  for (size_t i = 0; i < count; ++i) {
    const auto entry = cursor.ReadObject<RGBQUAD>();
    if (entry.rgbBlue != entry.rgbGreen || entry.rgbBlue != entry.rgbRed) return false;
    if (count > 1 && std::abs(entry.rgbBlue - GreyLevel(i, count)) > 2) return false;
  }
  return count > 0;
}

bool IsGreyPaletteVideoType(const AM_MEDIA_TYPE& type) {
  return MayHavePalette(type) && HasGreyRampAt(GetVideoBitmapBytes(type), 0);
}

bool IsGreyPaletteVideoInfo(ByteView block) { return HasGreyRampAt(block, kBitmapHeaderOffset); }
bool IsGreyPaletteVideoInfo2(ByteView block) { return HasGreyRampAt(block, kBitmapHeaderOffset2); }

RGBQUAD StandardPaletteEntry(WORD bitCount, bool grey, uint32_t index) {
  if (grey || bitCount == 1) {
    const int level = GreyLevel(index, size_t{1} << bitCount);
    return Colour(level, level, level);
  }
  if (bitCount == 4) {
    const uint32_t colour = kVgaColours[index];
    return Colour(colour >> 16, colour >> 8, colour);
  }
  const auto fromThreeBits = [](uint32_t bits) { return ((bits & 7) * 255 + 3) / 7; };
  return Colour(fromThreeBits(index >> 5), fromThreeBits(index >> 2), (index & 3) * 85);
}
