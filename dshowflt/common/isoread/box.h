// Box headers and the walk over a box's children, each for bytes in memory and for a source.
//
// STG_E_INVALIDHEADER is a box shorter than its fields or larger than the memory that holds it;
// VFW_E_INVALID_FILE_FORMAT is a child larger than its parent in a source, or a full box without
// room for its version and flags; S_FALSE is a source that ended early.
#pragma once

#include <array>

#include "common/buffer.h"
#include "common/byte_cursor.h"
#include "common/isoread/source_cursor.h"
#include "common/result.h"

class Box {
 public:
  Box() = default;
  Box(Box&&) = default;
  virtual ~Box() = default;

  uint32_t Type() const { return m_type; }
  // Zeros unless the type is 'uuid'.
  const std::array<uint8_t, 16>& ExtendedType() const { return m_extendedType; }
  // The bytes behind the header, and in a full box behind the version and flags.
  uint64_t PayloadSize() const { return m_payloadSize; }
  // Whether the size field was 0: the box runs to the end of what holds it.
  bool RunsToEnd() const { return m_runsToEnd; }
  // What ReadPayload has read.
  ByteView Payload() const { return m_payload.View(); }

  // In memory. A box that runs to the end gets the rest as its payload.
  virtual HRESULT ParseHeader(ByteCursor* cursor);
  void Skip(ByteCursor* cursor) const { cursor->Skip(m_payloadSize); }

  // In a source. The payload size is not checked against the range. A box that runs to the end
  // closes the range, and has a payload size of 0 until its payload is read.
  virtual HRESULT ReadHeader(SourceCursor* cursor);
  void SkipInSource(SourceCursor* cursor) const { cursor->Take(m_payloadSize); }
  // Allocates no more than the source holds; S_FALSE when that is less than the payload.
  HRESULT ReadPayload(SourceCursor* cursor);
  // Reads to the end of a source that does not tell its length.
  HRESULT ReadPayloadToEnd(SourceCursor* cursor);

 protected:
  uint64_t m_payloadSize = 0;

 private:
  template <class Cursor>
  bool TakeHeader(Cursor* cursor);
  HRESULT ReadUpTo(const SourceCursor& cursor, uint64_t limit);

  uint32_t m_type = 0;
  std::array<uint8_t, 16> m_extendedType{};
  bool m_runsToEnd = false;
  CBuffer m_payload;
};

// A box whose payload begins with a version and flags.
class FullBox : public Box {
 public:
  FullBox() = default;
  explicit FullBox(Box&& header) : Box(std::move(header)) {}

  // Takes the version and flags off the front of a payload; a failure stays in the cursor.
  static FullBox Open(SourceCursor* payload);

  uint32_t Version() const { return m_versionFlags >> 24; }
  uint32_t Flags() const { return m_versionFlags & 0xFFFFFF; }
  // Times, durations and some offsets take 64 bits in version 1.
  size_t TimeSize() const { return Version() == 1 ? 8 : 4; }

  HRESULT ParseHeader(ByteCursor* cursor) override;
  HRESULT ReadHeader(SourceCursor* cursor) override;
  // For a box whose header has been taken. Only the second reduces the payload size.
  HRESULT ParseVersionFlags(ByteCursor* cursor);
  HRESULT ReadVersionFlags(SourceCursor* cursor);

 private:
  HRESULT CountVersionFlags();

  uint32_t m_versionFlags = 0;
};

// Calls `visit(const Box&, ByteView payload)` for each box while more than 8 bytes are left. It
// answers S_OK to go on, S_FALSE to end the walk well, or anything else to end it with that result.
template <class Visitor>
HRESULT ForEachChildBox(ByteView bytes, Visitor&& visit) {
  Box box;
  for (ByteCursor cursor(bytes); cursor.Remaining() > 8; box.Skip(&cursor)) {
    RETURN_IF_FAILED(box.ParseHeader(&cursor));
    const HRESULT hr = visit(box, cursor.Rest().first(static_cast<size_t>(box.PayloadSize())));
    if (hr != S_OK) return hr == S_FALSE ? S_OK : hr;
  }
  return S_OK;
}

// Calls `visit(uint32_t type, SourceCursor payload)` for each box of a range, until one answers
// other than S_OK. The payload of a box that overruns the range is a cursor that has failed.
template <class Visitor>
HRESULT ForEachChildInSource(SourceCursor range, Visitor&& visit) {
  Box box;
  while (range.Remaining() > 0) {
    RETURN_UNLESS_OK(box.ReadHeader(&range));
    RETURN_UNLESS_OK(visit(box.Type(), range.Take(box.PayloadSize())));
  }
  return range.Result();
}
