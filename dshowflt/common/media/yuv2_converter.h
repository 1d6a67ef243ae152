#pragma once

#include "common/buffer.h"
#include "common/media/payload_converter.h"

// Turns the unsigned chroma bytes of Y0 Cb Y1 Cr into the signed ones of 'yuv2'.
class CYUV2Converter : public CBaseConverter {
 public:
  HRESULT Convert(ByteView in, ByteView* out) override;

 private:
  CBuffer m_output;  // the sample itself may be shared with other filters
};
