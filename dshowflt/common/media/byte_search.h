// Finding start codes and box tags in the bytes that codecs hand over.
#pragma once

#include <optional>

#include "common/bytes.h"
#include "platform/platform.h"

inline constexpr size_t kStartCodeSize = 3;
inline constexpr size_t kBoxHeaderSize = 8;  // a size and a type

// The bytes from the first 00 00 01 on; empty when there is none.
ByteView FindNextStartCode(ByteView bytes);
// The bytes behind the first 00 00 01; empty unless there are at least two.
ByteView FindStartCode(ByteView bytes);
// The start code, or the beginning of one, that the bytes end in; empty when they end otherwise.
ByteView FindTrailingStartCode(ByteView bytes);

// Where a four-character code first occurs.
std::optional<size_t> FindBigEndianTag(ByteView bytes, uint32_t tag);
// The box at the start of the bytes, with its header; empty unless it is whole.
ByteView LeadingBox(ByteView bytes);
// The same for the box whose type is the first occurrence of `tag`.
ByteView BoxAroundTag(ByteView bytes, uint32_t tag);

// The payload of the box whose type is the first occurrence of `tag`. S_FALSE when the tag does not
// occur, VFW_E_INVALID_MEDIA_TYPE when no whole box lies around it; both leave `payload` alone.
HRESULT FindTaggedBox(ByteView bytes, uint32_t tag, ByteView* payload);
