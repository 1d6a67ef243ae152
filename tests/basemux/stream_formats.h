// Media types that say no more than the framework reads.
#pragma once

#include "common/media/media_type.h"

// The format block is cut or padded to `size`.
inline CMediaType TypeWithFormat(const GUID& majorType, const GUID& formatType, ByteView format,
                                 size_t size) {
  CMediaType type;
  type.SetType(majorType);
  type.SetFormatType(formatType);
  type.SetFormat(format);
  type.ReallocFormatBuffer(size);
  return type;
}

inline CMediaType AudioAtRate(DWORD bytesPerSecond, size_t size = sizeof(WAVEFORMATEX)) {
  WAVEFORMATEX format{};
  format.nAvgBytesPerSec = bytesPerSecond;
  return TypeWithFormat(MEDIATYPE_Audio, FORMAT_WaveFormatEx, BytesOfObject(format), size);
}

inline CMediaType VideoAtRate(DWORD bitsPerSecond, const GUID& formatType = FORMAT_VideoInfo,
                              size_t size = sizeof(MPEG2VIDEOINFO)) {
  VIDEOINFOHEADER format{};
  format.dwBitRate = bitsPerSecond;
  return TypeWithFormat(MEDIATYPE_Video, formatType, BytesOfObject(format), size);
}
