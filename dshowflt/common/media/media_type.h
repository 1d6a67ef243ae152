// Media types: their ownership, and checked access to their format blocks.
#pragma once

#include <memory>

#include "common/bytes.h"
#include "platform/platform.h"

// The format block; empty when the type has none.
inline ByteView FormatBytes(const AM_MEDIA_TYPE& type) {
  return {type.pbFormat, type.pbFormat ? type.cbFormat : 0};
}

inline MutableByteView MutableFormatBytes(AM_MEDIA_TYPE& type) {
  return {type.pbFormat, FormatBytes(type).size()};
}

// The format block as a structure, or null when it is shorter than `size`. The format type is the
// caller's to check.
template <class Format>
const Format* FormatAs(const AM_MEDIA_TYPE& type, size_t size = sizeof(Format)) {
  return FormatBytes(type).size() >= size ? reinterpret_cast<const Format*>(type.pbFormat)
                                          : nullptr;
}

template <class Format>
Format* FormatAs(AM_MEDIA_TYPE& type, size_t size = sizeof(Format)) {
  return FormatBytes(type).size() >= size ? reinterpret_cast<Format*>(type.pbFormat) : nullptr;
}

// Fills a target that owns nothing. After a failure it owns nothing either.
HRESULT CopyMediaType(AM_MEDIA_TYPE* target, const AM_MEDIA_TYPE* source);
// Frees what a type owns.
void FreeMediaType(AM_MEDIA_TYPE& type);

// A type in task memory, as enumerators and samples hand them out; null when memory runs out.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE* source);
void DeleteMediaType(AM_MEDIA_TYPE* type);

struct MediaTypeDeleter {
  void operator()(AM_MEDIA_TYPE* type) const { DeleteMediaType(type); }
};
using MediaTypePtr = std::unique_ptr<AM_MEDIA_TYPE, MediaTypeDeleter>;

// A media type that owns its format block. Copying can fail, so it is spelled Set.
class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType();
  CMediaType(CMediaType&& other) noexcept;
  CMediaType& operator=(CMediaType&& other) noexcept;
  ~CMediaType() { FreeMediaType(*this); }

  // A failure leaves the type as it was.
  HRESULT Set(const AM_MEDIA_TYPE& source);
  void InitMediaType() { *this = CMediaType(); }

  void SetType(const GUID& type) { majortype = type; }
  void SetSubtype(const GUID& type) { subtype = type; }
  void SetFormatType(const GUID& type) { formattype = type; }
  void SetTemporalCompression(bool compressed) { bTemporalCompression = compressed; }
  // 0 means that samples vary in size.
  void SetSampleSize(ULONG size);

  // Both answer the new block, or null with the old one kept when memory runs out. The first gives
  // zeros; the second keeps the old bytes and adds zeros.
  BYTE* AllocFormatBuffer(size_t size);
  BYTE* ReallocFormatBuffer(size_t size);
  HRESULT SetFormat(ByteView bytes);

  // Whether the major type or the format type is left open.
  bool IsPartiallySpecified() const { return majortype == GUID_NULL || formattype == GUID_NULL; }
  // Whether this type agrees with all that `partial` specifies. A VIDEOINFOHEADER agrees with a
  // VIDEOINFOHEADER2 of square pixels.
  bool MatchesPartial(const AM_MEDIA_TYPE& partial) const;
  // The same major type, subtype and format, where video formats need only describe the same
  // picture: their codec data may differ. FormatBlocksEqual is the exact test.
  bool operator==(const CMediaType& other) const;

 private:
  BYTE* ReplaceFormat(size_t size, ByteView start);
};
