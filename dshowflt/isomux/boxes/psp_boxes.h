// The 'uuid' boxes that the PSP's player expects beside the standard ones.
#pragma once

#include "isomux/boxes/box.h"

// PROF, at file level: what the player needs to know to tell whether it can play the file.
class CProfBox : public CBox {
 public:
  // Bit rates are in bits per second, and are written as at most what the player accepts.
  struct Audio {
    uint32_t sampleRate;
    uint32_t channels;
    uint32_t averageBitRate;
    uint32_t maxBitRate;
  };
  struct Video {
    uint32_t frameRate;  // 16.16 fixed point
    uint16_t width;
    uint16_t height;
    uint32_t averageBitRate;
    uint32_t maxBitRate;
  };

  // Takes the type of the video track's sample entry.
  explicit CProfBox(uint32_t videoType);

  Audio& GetAudio() { return m_audio; }
  Video& GetVideo() { return m_video; }

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  HRESULT WriteAudioRecord(CBoxStream* sink) const;
  HRESULT WriteVideoRecord(CBoxStream* sink) const;

  uint32_t m_videoType;
  Audio m_audio{};
  Video m_video{};
};

// USMT in 'moov': the creator, the title and the date.
class CPSPMovieBox : public CBox {
 public:
  explicit CPSPMovieBox(const SYSTEMTIME& creation);

  // Keeps up to 511 UTF-16 units, in whole characters. An empty title is written as "untitled".
  void SetTitle(WideStringView title);
  // The same for a text in the thread's code page, which may be null.
  void SetTitle(const char* title);

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;

 private:
  static constexpr size_t kTitleLimit = 511;

  WideStringView GetTitle() const;
  uint32_t GetPayloadSize() const;

  WCHAR m_title[kTitleLimit + 1] = {};
  WCHAR m_date[40] = {};
};

// USMT in 'trak', the same for every track.
class CPSPTrackBox : public CBox {
 public:
  CPSPTrackBox();

  HRESULT WriteHeader(CBoxStream* sink) override;
  uint64_t GetSize(uint64_t extra = 0) const override;
};
