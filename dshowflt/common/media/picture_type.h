// How a video sample is coded, from which recording derives the order of display.
#pragma once

#include "common/bytes.h"
#include "platform/platform.h"

// Travels through the sample queues as a plain number.
enum class PictureType : int32_t { Unknown = 0, I = 1, P = 2, B = 3 };

// Finds the picture types of one track's samples.
class CBaseParser {
 public:
  virtual ~CBaseParser() = default;

  // Takes what it needs from the media type of the input. The parser is usable whatever it answers.
  virtual HRESULT Init(const AM_MEDIA_TYPE& type) {
    m_subtype = type.subtype;
    return S_OK;
  }
  // PictureType::Unknown for a damaged sample. Allocates nothing.
  virtual PictureType GetPictureType(ByteView sample) = 0;
  // To be called before each sample.
  virtual void Reset() {}

  const GUID& Subtype() const { return m_subtype; }

 private:
  GUID m_subtype{};
};
