/*
 * Reads the timescale, duration and matrix of an 'mvhd' box. Read and Parse share TakeTimes, which
 * works on either kind of cursor and expects it just past the version and flags, because the
 * version sets the width of the times.
 */
#include "common/isoread/movie_header.h"

#include "common/isoread/media_time.h"

template <class Cursor>
void MovieHeader::TakeTimes(Cursor* cursor) {
  cursor->Skip(2 * TimeSize());  // creation and modification time
  m_timescale = cursor->ReadU32();
  // The timescale has to be known first: 3000 units at 600 per second become 5 seconds. A
  // timescale of 0 gives a duration of 0.
  m_duration = Rescale(ClampToI64(cursor->ReadUInt(TimeSize())), kReferenceTimescale, m_timescale);
}

HRESULT MovieHeader::Read(SourceCursor payload) {
  m_payloadSize = payload.Remaining();
  RETURN_UNLESS_OK(payload.Fail(ReadVersionFlags(&payload)));
  TakeTimes(&payload);
  payload.Skip(16);  // rate, volume and reserved
  for (uint32_t& value : m_matrix) value = payload.ReadU32();
  return payload.Result();
}

HRESULT MovieHeader::Parse(ByteCursor* cursor) {
  RETURN_IF_FAILED(ParseHeader(cursor));
  ByteCursor payload(cursor->ReadBytes(PayloadSize()));
  TakeTimes(&payload);
  return payload.Ok() ? S_OK : STG_E_INVALIDHEADER;
}
