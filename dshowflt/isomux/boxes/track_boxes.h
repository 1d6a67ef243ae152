// A track, its place on the movie's timeline and its references to other tracks.
#pragma once

#include <vector>

#include "isomux/boxes/box.h"

class CTrackBox : public CBox {
 public:
  CTrackBox() : CBox(FourCC("trak")) {}
};

class CEditBox : public CBox {
 public:
  CEditBox() : CBox(FourCC("edts")) {}
};

// 'elst'. Moves to version 1 by itself when a value needs it.
class CEditListBox : public CFullBox {
 public:
  // The media time of an edit during which the track presents nothing.
  static constexpr int64_t kEmptyEdit = -1;

  // Has room for a delay and the media, so that finishing a track needs no memory.
  explicit CEditListBox(uint8_t version) : CFullBox(FourCC("elst"), version) { m_edits.reserve(2); }

  // The duration is in the timescale of the movie, the media time in that of the media.
  HRESULT AddEntry(uint64_t segmentDuration, int64_t mediaTime);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  struct Edit {
    uint64_t segmentDuration;
    int64_t mediaTime;
  };

  std::vector<Edit> m_edits;
};

// 'chap', a child of 'tref': names the track that holds the chapter titles.
class CChapterReferenceBox : public CBox {
 public:
  explicit CChapterReferenceBox(uint32_t trackId) : CBox(FourCC("chap")), m_trackId(trackId) {}

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override { return CBox::GetSize(extra + 4); }

 private:
  uint32_t m_trackId;
};
