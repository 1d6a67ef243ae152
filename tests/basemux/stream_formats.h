// Media types that say no more than the framework reads.
#pragma once

#include "common/media/media_type.h"

// The format block is cut or padded to `size`.
inline CMediaType AudioAtRate(DWORD bytesPerSecond, size_t size = sizeof(WAVEFORMATEX)) {
  WAVEFORMATEX format{};
  format.nAvgBytesPerSec = bytesPerSecond;
  CMediaType type;
  type.SetType(MEDIATYPE_Audio);
  type.SetFormatType(FORMAT_WaveFormatEx);
  type.SetFormat(BytesOfObject(format));
  type.ReallocFormatBuffer(size);
  return type;
}

inline CMediaType VideoAtRate(DWORD bitsPerSecond, const GUID& formatType = FORMAT_VideoInfo,
                              size_t size = sizeof(MPEG2VIDEOINFO)) {
  VIDEOINFOHEADER format{};
  format.dwBitRate = bitsPerSecond;
  CMediaType type;
  type.SetType(MEDIATYPE_Video);
  type.SetFormatType(formatType);
  type.SetFormat(BytesOfObject(format));
  type.ReallocFormatBuffer(size);
  return type;
}
