/*
 * Finds the codec's bytes in a format block and puts others in their place. Reading goes in
 * layers: the stored header is located by format type, then loses the Q264 prefix, then is
 * narrowed to the configuration box of an ISO subtype. The results are views into the format
 * block, so they last only as long as the block does.
 */
#include "common/h264/sequence_header.h"

#include <algorithm>

#include "common/byte_cursor.h"
#include "common/media/byte_search.h"
#include "common/media/video_format.h"
#include "common/result.h"

namespace {

// Pairs each ISO sample entry code with the box that holds its decoder configuration. The codes
// differ, so at most one row matches a subtype.
constexpr struct {
  uint32_t code;
  uint32_t box;
} kConfigurationBoxes[] = {{FourCC("avc1"), FourCC("avcC")},
                           {FourCC("hvc1"), FourCC("hvcC")},
                           {FourCC("hev1"), FourCC("hvcC")},
                           {FourCC("HVC1"), FourCC("hvcC")},
                           {FourCC("HEV1"), FourCC("hvcC")}};

HRESULT GetMpeg2SequenceHeader(const AM_MEDIA_TYPE& type, ByteView* bytes) {
  const auto* format = FormatAs<MPEG2VIDEOINFO>(type);
  if (!format) return VFW_E_TYPE_NOT_ACCEPTED;
  ByteCursor cursor(FormatBytes(type));
  // The header starts at the dwSequenceHeader member, not behind the whole structure, whose size
  // already counts the first element of that array.
  cursor.Skip(offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
  *bytes = cursor.ReadBytes(format->cbSequenceHeader);
  // Fails when cbSequenceHeader claims more bytes than the block has left.
  return cursor.Ok() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT GetBitmapSequenceHeader(const AM_MEDIA_TYPE& type, ByteView* bytes) {
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (header && header->biSize < sizeof *header) return VFW_E_INVALID_MEDIA_TYPE;
  const std::optional<ByteView> extension = GetVideoHeaderExtension(type);
  if (!extension) return VFW_E_TYPE_NOT_ACCEPTED;
  *bytes = *extension;
  return S_OK;
}

}  // namespace

SubtypeKind GetSubtypeKind(const GUID& subtype) {
  if (IsIsoSubtype(subtype)) return SubtypeKind::Iso;
  return IsFourccSubtype(subtype) ? SubtypeKind::Fourcc : SubtypeKind::Other;
}

SequenceHeaderFormat GetVideoFormatKind(const GUID& formatType) {
  if (formatType == FORMAT_VideoInfo) return SequenceHeaderFormat::VideoInfo;
  if (formatType == FORMAT_VideoInfo2) return SequenceHeaderFormat::VideoInfo2;
  if (formatType == FORMAT_MPEG2Video) return SequenceHeaderFormat::Mpeg2Video;
  return SequenceHeaderFormat::None;
}

HRESULT GetStoredSequenceHeader(const AM_MEDIA_TYPE& type, ByteView* bytes) {
  if (!bytes) return E_POINTER;
  *bytes = {};
  switch (GetVideoFormatKind(type.formattype)) {
    case SequenceHeaderFormat::None:
      return VFW_E_INVALID_MEDIA_TYPE;
    case SequenceHeaderFormat::Mpeg2Video:
      return GetMpeg2SequenceHeader(type, bytes);
    default:
      return GetBitmapSequenceHeader(type, bytes);
  }
}

HRESULT GetVideoExtraData(const AM_MEDIA_TYPE& type, ByteView* bytes) {
  RETURN_IF_FAILED(GetStoredSequenceHeader(type, bytes));
  if (type.subtype == kSubtypeQ264 && bytes->size() > kQ264PrefixSize) {
    const size_t size = ByteCursor(*bytes).ReadObject<uint16_t>();
    // The size counts its own two bytes. With 10 stored in a header of 12 bytes, the answer is the
    // 8 bytes behind the prefix and the last 2 are dropped. A size below 2 or above 12 is not
    // credible, and the header stays whole.
    if (size >= kQ264PrefixSize && size <= bytes->size()) {
      *bytes = bytes->first(size).subspan(kQ264PrefixSize);
    }
  }
  return S_OK;
}

HRESULT FindDecoderConfigurationRecord(const AM_MEDIA_TYPE& type, ByteView* bytes) {
  RETURN_IF_FAILED(GetVideoExtraData(type, bytes));
  for (const auto& [code, box] : kConfigurationBoxes) {
    if (type.subtype == IsoSubtype(code)) RETURN_IF_FAILED(FindTaggedBox(*bytes, box, bytes));
  }
  return S_OK;
}

// Builds the complete new block before touching the type, which is why an early return changes
// nothing and why `bytes` may point into the old block.
HRESULT ReplaceSequenceHeader(CMediaType* type, const GUID& subtype, ByteView bytes) {
  const ByteView bitmap = GetVideoBitmapBytes(*type);
  if (bitmap.empty()) return VFW_E_INVALIDMEDIATYPE;
  BITMAPINFOHEADER header = ByteCursor(bitmap).ReadObject<BITMAPINFOHEADER>();
  // biSize covers the codec's bytes too: 30 of them give 40 + 30 = 70.
  header.biSize = sizeof header + bytes.size();
  header.biCompression = subtype.Data1;

  // What stands in front of the bitmap header is kept unchanged; what followed the header is
  // replaced.
  const ByteView videoInfo = FormatBytes(*type).first(type->cbFormat - bitmap.size());
  CMediaType replacement;
  BYTE* place = replacement.AllocFormatBuffer(videoInfo.size() + sizeof header + bytes.size());
  if (!place) return E_OUTOFMEMORY;
  for (const ByteView piece : {videoInfo, BytesOfObject(header), bytes}) {
    place = std::ranges::copy(piece, place).out;
  }
  // The old block passes to `replacement`, which frees it on return. Views into it, `bytes`
  // included, must not be used after that.
  std::swap(type->pbFormat, replacement.pbFormat);
  std::swap(type->cbFormat, replacement.cbFormat);
  type->SetSubtype(subtype);
  return S_OK;
}
