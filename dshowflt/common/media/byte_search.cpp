/*
 * Searches raw codec bytes for start codes and for boxes with a big-endian size and type. Results
 * are views into the caller's bytes, so they last only as long as those do. The box functions
 * build on each other: find the tag, step back to the size, then check the whole box.
 */
#include "common/media/byte_search.h"

#include <algorithm>

#include "common/byte_cursor.h"

namespace {

constexpr std::array<uint8_t, kStartCodeSize> kStartCode = {0, 0, 1};

// The bytes from the first occurrence of a pattern on.
ByteView SkipTo(ByteView bytes, ByteView pattern) {
  return {std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()), bytes.end()};
}

}  // namespace

ByteView FindNextStartCode(ByteView bytes) { return SkipTo(bytes, kStartCode); }

ByteView FindStartCode(ByteView bytes) {
  const ByteView found = FindNextStartCode(bytes);
  return found.size() >= kStartCodeSize + 2 ? found.subspan(kStartCodeSize) : ByteView();
}

ByteView FindTrailingStartCode(ByteView bytes) {
  // Tries the longest ending first. Bytes ending in 05 00 00 match at size 2, and size 0 matches
  // everything, so the loop ends.
  size_t size = std::min(bytes.size(), kStartCodeSize);
  while (!std::ranges::equal(bytes.last(size), ByteView(kStartCode).first(size))) --size;
  return bytes.last(size);
}

std::optional<size_t> FindBigEndianTag(ByteView bytes, uint32_t tag) {
  const ByteView found = SkipTo(bytes, BigEndian<4>(tag));
  if (found.empty()) return std::nullopt;
  return bytes.size() - found.size();
}

ByteView LeadingBox(ByteView bytes) {
  const uint32_t size = ByteCursor(bytes).ReadU32();
  return size < kBoxHeaderSize ? ByteView() : ByteCursor(bytes).ReadBytes(size);
}

ByteView BoxAroundTag(ByteView bytes, uint32_t tag) {
  const size_t position = FindBigEndianTag(bytes, tag).value_or(0);
  // The size field lies 4 bytes before the tag. A missing tag counts as position 0 and is refused
  // by the same test.
  return position < 4 ? ByteView() : LeadingBox(bytes.subspan(position - 4));
}

HRESULT FindTaggedBox(ByteView bytes, uint32_t tag, ByteView* payload) {
  const ByteView box = BoxAroundTag(bytes, tag);
  if (box.empty()) return FindBigEndianTag(bytes, tag) ? VFW_E_INVALID_MEDIA_TYPE : S_FALSE;
  *payload = box.subspan(kBoxHeaderSize);
  return S_OK;
}
