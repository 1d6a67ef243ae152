/*
 * Computes sizes and locates the variable parts behind a BITMAPINFOHEADER: first the extension
 * that biSize claims, then the colour table. All reads go through a ByteCursor, so sizes claimed
 * by the header are checked against the real bytes.
 */
#include "common/media/bitmap_header.h"

#include "common/byte_cursor.h"

namespace {

size_t ExtensionSize(const BITMAPINFOHEADER& header) {
  // A biSize below 40 counts as 40, so the subtraction cannot wrap.
  return std::max<size_t>(header.biSize, sizeof header) - sizeof header;
}

}  // namespace

DWORD GetBitmapSize(const BITMAPINFOHEADER& header) {
  const DWORD rowBits = static_cast<DWORD>(header.biWidth) * header.biBitCount;
  // Rows round up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, hence 16 bytes.
  return (rowBits + 31) / 32 * 4 * AbsoluteHeight(header.biHeight);
}

uint32_t GetPaletteEntryCount(const BITMAPINFOHEADER& header) {
  if (header.biClrUsed >= 1 && header.biClrUsed <= 256) return header.biClrUsed;
  return header.biBitCount < 32 ? 1u << header.biBitCount : UINT32_MAX;
}

std::optional<ByteView> GetHeaderExtension(ByteView bitmap) {
  ByteCursor cursor(bitmap);
  const ByteView extension = cursor.ReadBytes(ExtensionSize(cursor.ReadObject<BITMAPINFOHEADER>()));
  return cursor.Ok() ? std::optional(extension) : std::nullopt;
}

ByteView GetColourTable(ByteView bitmap) {
  ByteCursor cursor(bitmap);
  const auto header = cursor.ReadObject<BITMAPINFOHEADER>();
  cursor.Skip(ExtensionSize(header));
  return cursor.ReadBytes(uint64_t{GetPaletteEntryCount(header)} * sizeof(RGBQUAD));
}

bool CopyPalette(MutableByteView destination, ByteView source) {
  if (source.size() < sizeof(BITMAPINFOHEADER)) return false;
  if (!IsPalettized(ByteCursor(source).ReadObject<BITMAPINFOHEADER>())) return true;
  const ByteView table = GetColourTable(source);

  ByteCursor room(destination);
  auto header = room.ReadObject<BITMAPINFOHEADER>();
  room.Skip(ExtensionSize(header));
  // Both sides are checked before the first write, so a failure leaves no half-copied palette.
  if (table.empty() || room.Remaining() < table.size()) return false;

  std::ranges::copy(table, destination.subspan(room.Position()).begin());
  // The count now describes the copied table, whatever the destination's header said before.
  header.biClrUsed = table.size() / sizeof(RGBQUAD);
  std::ranges::copy(BytesOfObject(header), destination.begin());
  return true;
}
