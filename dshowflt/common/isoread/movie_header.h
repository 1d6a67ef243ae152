#pragma once

#include "common/isoread/box.h"
#include "common/isoread/track.h"

// The 'mvhd' box.
class MovieHeader : public FullBox {
 public:
  uint32_t Timescale() const { return m_timescale; }
  REFERENCE_TIME Duration() const { return m_duration; }
  const TransformMatrix& Matrix() const { return m_matrix; }

  // From the box's payload in a source.
  HRESULT Read(SourceCursor payload);
  // From the whole box in memory, which the cursor moves past. The matrix is left out.
  HRESULT Parse(ByteCursor* cursor);

 private:
  template <class Cursor>
  void TakeTimes(Cursor* cursor);

  uint32_t m_timescale = 0;
  REFERENCE_TIME m_duration = 0;
  TransformMatrix m_matrix{};
};
