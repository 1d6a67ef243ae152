// The headers of the movie, of a track and of its media. Times are seconds since 1904. Each moves
// to version 1 by itself when a time or its duration needs more than 32 bits.
#pragma once

#include "isomux/boxes/box.h"

// What the three share.
class CTimedHeaderBox : public CFullBox {
 public:
  uint64_t GetDuration() const { return m_duration; }
  void SetDuration(uint64_t duration);

  // Up to the modification time: the duration has a different place in each box.
  HRESULT WriteHeader(CBoxStream* sink) override;
  // Counts both times and the duration.
  uint64_t GetSize(uint64_t extra = 0) const override;

 protected:
  CTimedHeaderBox(uint32_t type, uint8_t version, uint32_t flags, uint64_t creation,
                  uint64_t modification);

 private:
  uint64_t m_creation;
  uint64_t m_modification;
  uint64_t m_duration = 0;
};

// 'mvhd'
class CMovieHeaderBox : public CTimedHeaderBox {
 public:
  // Also the timescale of track durations and of the durations of edits.
  static constexpr uint32_t kTimescale = 90000;

  CMovieHeaderBox(uint8_t version, uint64_t creation, uint64_t modification)
      : CTimedHeaderBox(FourCC("mvhd"), version, 0, creation, modification) {}

  void SetNextTrackId(uint32_t trackId) { m_nextTrackId = trackId; }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override {
    return CTimedHeaderBox::GetSize(extra + 84);
  }

 private:
  uint32_t m_nextTrackId = 0;
};

// 'tkhd'. The volume is 8.8 fixed point, the width and height 16.16.
class CTrackHeaderBox : public CTimedHeaderBox {
 public:
  CTrackHeaderBox(uint8_t version, uint32_t flags, uint32_t trackId, uint16_t volume,
                  uint32_t width, uint32_t height, uint64_t creation, uint64_t modification);

  uint32_t GetTrackId() const { return m_trackId; }
  // Turns the picture by 90, 180 or 270 degrees; any other angle leaves it upright.
  void SetRotation(uint32_t degrees) { m_rotation = degrees; }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override {
    return CTimedHeaderBox::GetSize(extra + 68);
  }

 private:
  uint32_t m_trackId;
  uint16_t m_volume;
  uint32_t m_width;
  uint32_t m_height;
  uint32_t m_rotation = 0;
};

// 'mdhd'. A language that is null or not three characters long becomes English.
class CMediaHeaderBox : public CTimedHeaderBox {
 public:
  CMediaHeaderBox(uint8_t version, uint32_t timescale, uint64_t creation, uint64_t modification,
                  const char* language);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override {
    return CTimedHeaderBox::GetSize(extra + 8);
  }

 private:
  uint32_t m_timescale;
  uint16_t m_language;
};

// The three letters of an ISO 639-2/T code, five bits each.
constexpr uint16_t PackLanguage(std::string_view code) {
  return static_cast<uint16_t>((code[0] - 0x60) << 10 | (code[1] - 0x60) << 5 | (code[2] - 0x60));
}
