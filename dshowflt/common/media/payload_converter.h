#pragma once

#include "common/bytes.h"
#include "platform/platform.h"

// Rewrites the samples of an input into the form that its sample entry promises.
class CBaseConverter {
 public:
  virtual ~CBaseConverter() = default;

  virtual HRESULT Init(const AM_MEDIA_TYPE&) { return S_OK; }
  // `out` is either `in` or bytes of the converter's own, which last until the next call. A failure
  // leaves the converter usable.
  virtual HRESULT Convert(ByteView in, ByteView* out) = 0;
};
