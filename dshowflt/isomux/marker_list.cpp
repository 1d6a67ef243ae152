/*
 * Turns chapter titles into ready text samples and keeps them sorted by time. Add builds the whole
 * marker before it takes the lock, then finds the place and inserts under it. InsertAt takes no
 * lock of its own and relies on its caller for that.
 */
#include "isomux/marker_list.h"

#include <algorithm>
#include <cmath>

#include "common/media/utf8_converter.h"
#include "common/result.h"
#include "isomux/timescale.h"

namespace {

// With its length in front, a text still fits 16 bits.
constexpr size_t kLongestText = 65'533;
constexpr uint8_t kUtf8EncodingBox[] = {0, 0, 0, 12, 'e', 'n', 'c', 'd', 0, 0, 1, 0};

}  // namespace

HRESULT CMarker::Init(LONG flags, double seconds, const WCHAR* text) {
  const double time = seconds * kUnitsPerSecond;
  // NaN needs its own test, since a comparison with it is false. At 2^63 and beyond, the cast to
  // 64 bits would be undefined.
  if (std::isnan(time) || std::abs(time) >= 0x1p63) return E_INVALIDARG;
  m_flags = flags;
  m_time = static_cast<REFERENCE_TIME>(time);

  CBuffer utf8;
  RETURN_IF_FAILED(utf8.AppendWide(text ? text : OLESTR(""), -1, CP_UTF8));
  utf8.TrimNul();
  const ByteView kept = CutUtf8(utf8.View(), kLongestText);
  RETURN_IF_FAILED(Set(BigEndian<2>(kept.size())));
  RETURN_IF_FAILED(Append(kept));
  return Append(kUtf8EncodingBox);
}

HRESULT CMarkerList::Add(LONG flags, double seconds, const WCHAR* text) {
  CMarker marker;
  RETURN_IF_FAILED(marker.Init(flags, seconds, text));
  const CCounterLock lock(&m_lock, /*exclusive=*/true);
  // The search goes past equal times: with markers at 1, 2, 2 and 5 s, a new one at 2 s gets index
  // 3.
  const auto later = std::ranges::upper_bound(m_markers, marker.Time(), {}, &CMarker::Time);
  return InsertAt(later - m_markers.begin(), std::move(marker)) ? S_OK : E_OUTOFMEMORY;
}

bool CMarkerList::InsertAt(int32_t index, CMarker marker) {
  const bool inside = index >= 0 && index < std::ssize(m_markers);
  const auto place = inside ? m_markers.begin() + index : m_markers.end();
  return SUCCEEDED(CatchOutOfMemory([&] { m_markers.insert(place, std::move(marker)); }));
}

void CMarkerList::Clear() {
  const CCounterLock lock(&m_lock, /*exclusive=*/true);
  m_markers = std::vector<CMarker>();
}

int32_t CMarkerList::GetCount() const {
  const CCounterLock lock(&m_lock, /*exclusive=*/false);
  return static_cast<int32_t>(m_markers.size());
}
