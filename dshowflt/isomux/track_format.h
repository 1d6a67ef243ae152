// What a media type means for its track: the fields of the headers, the tables, the sample entry.
#pragma once

#include <memory>

#include "isomux/boxes/sample_entry.h"
#include "isomux/sample_recorder.h"

enum class TrackKind { Video, Audio, Subtitle, Chapter };

struct TrackFormat {
  TrackKind kind = TrackKind::Chapter;
  std::unique_ptr<CSampleEntry> entry;
  uint32_t timescale = 0;

  // Video.
  uint16_t width = 0;
  uint16_t height = 0;
  REFERENCE_TIME frameDuration = 0;
  // Audio, whose timescale is its sample rate.
  uint16_t channels = 0;
  uint32_t pcmFrameSize = 0;
  // Subtitles. Empty when unknown.
  char language[5] = {};
};

// VFW_E_INVALID_MEDIA_TYPE for a format block that is missing, short or impossible. The allocator
// tells how large a picture may be when the type does not, and may be null.
HRESULT ReadTrackFormat(const AM_MEDIA_TYPE& type, IMemAllocator* allocator, TrackFormat* format);

// Throws std::bad_alloc.
TrackFormat ChapterTrackFormat();
