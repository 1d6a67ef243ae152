// Text as the samples of a timed-text track hold it: a 16-bit length, then UTF-8.
#pragma once

#include "common/buffer.h"
#include "common/media/payload_converter.h"

inline constexpr size_t kMaxTimedTextSize = 0xFFFF;

// As much of a text as fits into `maxSize` bytes without splitting a character.
ByteView CutUtf8(ByteView text, size_t maxSize);

// Cuts a text that is too long for its length field.
class CUTF8Converter : public CBaseConverter {
 public:
  HRESULT Convert(ByteView in, ByteView* out) override;

 private:
  CBuffer m_output;
};
