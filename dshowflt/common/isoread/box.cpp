/*
 * Reads box headers and payloads from memory or from a source that may be shorter than its boxes
 * claim. One template decodes the header fields for both kinds of cursor, and each caller adds its
 * own bounds checks. In a source the header must be read before the payload, because the payload
 * size and the run-to-end flag carry over. A full box then takes its version and flags off the
 * front of the payload.
 */
#include "common/isoread/box.h"

#include <algorithm>

#include "common/fourcc.h"

template <class Cursor>
bool Box::TakeHeader(Cursor* cursor) {
  const auto start = cursor->Position();
  uint64_t size = cursor->ReadU32();
  m_type = cursor->ReadU32();
  // Taken from the 32-bit field before the 64-bit size replaces it, so a 64-bit size of 0 is an
  // error and not a box that runs to the end.
  m_runsToEnd = size == 0;
  if (size == 1) size = cursor->ReadU64();
  m_extendedType = {};
  if (m_type == FourCC("uuid")) {
    for (uint8_t& byte : m_extendedType) byte = cursor->ReadU8();
  }
  const auto headerSize = static_cast<uint64_t>(cursor->Position() - start);
  // The header is 8 bytes, 16 with a 64-bit size, and 16 more for 'uuid'. A 64-bit size of 100
  // leaves a payload of 84; a size below the header gives 0 instead of wrapping round, and the
  // answer is false.
  m_payloadSize = size - std::min(size, headerSize);
  return m_runsToEnd || size >= headerSize;
}

HRESULT Box::ParseHeader(ByteCursor* cursor) {
  if (!TakeHeader(cursor) || !cursor->Ok()) return STG_E_INVALIDHEADER;
  if (m_runsToEnd) m_payloadSize = cursor->Remaining();
  return m_payloadSize <= cursor->Remaining() ? S_OK : STG_E_INVALIDHEADER;
}

HRESULT Box::ReadHeader(SourceCursor* cursor) {
  if (!TakeHeader(cursor)) cursor->Fail(STG_E_INVALIDHEADER);
  if (m_runsToEnd) cursor->Close();
  return cursor->Result();
}

HRESULT Box::ReadPayload(SourceCursor* cursor) {
  m_payload.Clear();
  int64_t length = 0;
  // Without a usable length the payload size cannot be checked beforehand, so the bytes are
  // gathered in small steps.
  if (FAILED(GetSourceLength(cursor->Source(), &length)) || length < cursor->Position()) {
    if (m_runsToEnd) return ReadPayloadToEnd(cursor);
    RETURN_UNLESS_OK(ReadUpTo(*cursor, m_payloadSize));
  } else {
    const int64_t left = length - cursor->Position();
    if (m_runsToEnd) {
      // ReadHeader closed the range and left the size at 0, so both are set anew from the source's
      // length.
      m_payloadSize = static_cast<uint64_t>(left);
      *cursor = SourceCursor(cursor->Source(), cursor->Position(), left);
    }
    // The claimed size comes from the data, so it is capped by what the source holds before memory
    // is allocated.
    const uint64_t size = std::min<uint64_t>(m_payloadSize, left);
    if (size > INT32_MAX) return E_OUTOFMEMORY;
    RETURN_IF_FAILED(m_payload.Set(nullptr, static_cast<int32_t>(size)));
    SourceCursor payload(cursor->Source(), cursor->Position(), static_cast<int64_t>(size));
    const HRESULT hr = payload.Read(m_payload.MutableView());
    // A source may hold less than its length says; keep only the bytes that it gave.
    RETURN_UNLESS_OK(hr == S_FALSE ? ReadUpTo(*cursor, size) : hr);
  }
  // Moves by the claimed size, even when fewer bytes were read.
  SkipInSource(cursor);
  return Payload().size() == m_payloadSize ? S_OK : S_FALSE;
}

HRESULT Box::ReadPayloadToEnd(SourceCursor* cursor) {
  RETURN_UNLESS_OK(ReadUpTo(*cursor, UINT64_MAX));
  m_payloadSize = Payload().size();
  *cursor = SourceCursor(cursor->Source(), cursor->Position() + m_payload.Used(), 0);
  return S_OK;
}

// A source does not say how much of a short read it filled, so the end is found by halving.
HRESULT Box::ReadUpTo(const SourceCursor& cursor, uint64_t limit) {
  m_payload.Clear();
  // Keeps the read position from overflowing 64 bits.
  limit = std::min<uint64_t>(limit, INT64_MAX - cursor.Position());
  for (int32_t step = 2048; step > 0 && Payload().size() < limit;) {
    const int32_t used = m_payload.Used();
    const auto count = static_cast<int32_t>(std::min<uint64_t>(step, limit - used));
    if (m_payload.Capacity() - used < count) {
      RETURN_IF_FAILED(m_payload.Reserve(std::max(used / 2, 16384)));
    }
    const HRESULT hr =
        cursor.Source()->SyncRead(cursor.Position() + used, count, m_payload.Data() + used);
    if (hr == S_OK) {
      m_payload.SetUsed(used + count);
    } else if (hr == S_FALSE) {
      // With 3000 bytes in the source, 2048 are read, 2048 and 1024 more fail, and 512, 256, 128,
      // 32, 16 and 8 succeed. The walk ends when a single byte fails and the step becomes 0.
      step = count / 2;
    } else {
      return hr;
    }
  }
  return S_OK;
}

// Reads no box header, so the payload size is taken from the cursor first; the version check needs
// it.
FullBox FullBox::Open(SourceCursor* payload) {
  FullBox box;
  box.m_payloadSize = payload->Remaining();
  payload->Fail(box.ReadVersionFlags(payload));
  return box;
}

HRESULT FullBox::ParseHeader(ByteCursor* cursor) {
  RETURN_IF_FAILED(Box::ParseHeader(cursor));
  RETURN_IF_FAILED(CountVersionFlags());
  return ParseVersionFlags(cursor);
}

HRESULT FullBox::ReadHeader(SourceCursor* cursor) {
  RETURN_UNLESS_OK(Box::ReadHeader(cursor));
  return ReadVersionFlags(cursor);
}

HRESULT FullBox::ParseVersionFlags(ByteCursor* cursor) {
  m_versionFlags = cursor->ReadU32();
  return cursor->Ok() ? S_OK : STG_E_INVALIDHEADER;
}

HRESULT FullBox::ReadVersionFlags(SourceCursor* cursor) {
  RETURN_IF_FAILED(CountVersionFlags());
  m_versionFlags = cursor->ReadU32();
  return cursor->Result();
}

// Taking off the 4 bytes keeps PayloadSize in step with the cursor, so that skipping the payload
// lands on the next box.
HRESULT FullBox::CountVersionFlags() {
  if (m_payloadSize < 4) return VFW_E_INVALID_FILE_FORMAT;
  m_payloadSize -= 4;
  return S_OK;
}
