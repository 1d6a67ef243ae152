/*
 * Serialises a track's edit list and chapter reference; the edit list settles its version while
 * entries are added, so finish adding before asking for its size or writing it.
 */
#include "isomux/boxes/track_boxes.h"

#include <utility>

HRESULT CEditListBox::AddEntry(uint64_t segmentDuration, int64_t mediaTime) {
  RETURN_IF_FAILED(CatchOutOfMemory([&] { m_edits.push_back({segmentDuration, mediaTime}); }));
  MakeRoomForTime(segmentDuration);
  // The media time is signed: -1, the empty edit, fits 32 bits, while 2^31 does not.
  if (!std::in_range<int32_t>(mediaTime)) SetVersion(1);
  return S_OK;
}

HRESULT CEditListBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(static_cast<uint32_t>(m_edits.size())));
  for (const Edit& edit : m_edits) {
    RETURN_IF_FAILED(WriteTime(sink, edit.segmentDuration));
    RETURN_IF_FAILED(WriteTime(sink, edit.mediaTime));
    RETURN_IF_FAILED(sink->WriteU32(0x00010000));  // media_rate
  }
  return S_OK;
}

uint64_t CEditListBox::GetSize(uint64_t extra) const {
  // An entry takes 2 * 4 + 4 = 12 bytes with 4-byte times, 20 with 8-byte ones.
  return CFullBox::GetSize(extra + 4 + m_edits.size() * (2 * GetTimeSize() + 4));
}

HRESULT CChapterReferenceBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  return sink->WriteU32(m_trackId);
}
