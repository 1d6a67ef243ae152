// Chapter markers, kept as the text samples that they become.
#pragma once

#include <vector>

#include "common/buffer.h"
#include "common/counter.h"

// The bytes are a 16-bit length, the text in UTF-8, and an 'encd' box that names the encoding.
class CMarker : public CBuffer {
 public:
  // A null text counts as empty, and one too long for a sample is cut between two characters.
  // E_INVALIDARG for a time that is not finite or does not fit.
  HRESULT Init(LONG flags, double seconds, const WCHAR* text);

  LONG Flags() const { return m_flags; }
  REFERENCE_TIME Time() const { return m_time; }

 private:
  LONG m_flags = 0;
  REFERENCE_TIME m_time = 0;
};

// In order of time; markers with the same time stay in the order they were added in. Any thread may
// use the list at any time.
class CMarkerList {
 public:
  HRESULT Add(LONG flags, double seconds, const WCHAR* text);
  void Clear();
  int32_t GetCount() const;

  // The caller of these two holds the lock: shared to read, exclusive to insert.
  CCounter* Lock() const { return &m_lock; }
  const CMarker& GetAt(int32_t index) const { return m_markers[index]; }
  // An index outside the list means its end. Answers false when memory runs out.
  bool InsertAt(int32_t index, CMarker marker);

 private:
  mutable CCounter m_lock;
  std::vector<CMarker> m_markers;
};
