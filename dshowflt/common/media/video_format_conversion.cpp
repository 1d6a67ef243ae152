/*
 * Rewrites format blocks as a VIDEOINFOHEADER or a VIDEOINFOHEADER2, in the type itself or in a
 * caller's buffer. The functions on bare blocks carry over the shared fields, settle the aspect
 * and append what lies behind the bitmap header. ConvertToVideoInfo and ConvertToVideoInfo2 run
 * them through ReplaceStructure, which fills a second block and swaps it in only when it is
 * complete. GetVideoInfoHeader and GetVideoInfoHeader2 use them too, unless the block already
 * starts with the wanted structure and can be copied as it is.
 */
#include "common/byte_cursor.h"
#include "common/media/palette.h"
#include "common/media/pixel_format.h"
#include "common/media/video_format.h"
#include "common/media_guids.h"
#include "common/result.h"

namespace {

// A header of the other structure with the fields that both have, and zeros in the rest.
template <class To, class From>
To WithSharedFields(const From& source) {
  To target{};
  target.rcSource = source.rcSource;
  target.rcTarget = source.rcTarget;
  target.dwBitRate = source.dwBitRate;
  target.dwBitErrorRate = source.dwBitErrorRate;
  target.AvgTimePerFrame = source.AvgTimePerFrame;
  // biSize comes along unchanged, so it still counts an extension that the caller may not append.
  target.bmiHeader = source.bmiHeader;
  return target;
}

template <class Header>
bool StoreBlock(MutableByteView destination, const Header& header, ByteView trailing) {
  if (destination.size() < sizeof header + trailing.size()) return false;
  std::ranges::copy(trailing, std::ranges::copy(BytesOfObject(header), destination.begin()).out);
  return true;
}

// The extension and the masks or colour table behind a bitmap header; nothing when they are cut
// off. Writers differ in whether biSize counts the colours, so both layouts pass.
std::optional<ByteView> TrailingBytes(ByteView bitmap) {
  const std::optional<ByteView> extension = GetHeaderExtension(bitmap);
  ByteCursor cursor(bitmap);
  const auto header = cursor.ReadObject<BITMAPINFOHEADER>();
  if (!extension) return std::nullopt;

  size_t colours = header.biCompression == BI_BITFIELDS ? sizeof(ColourMasks) : 0;
  // Masks may be inside biSize or behind it: a biSize of 52 gives an extension of 12 bytes, one of
  // 40 gives none, and either way 12 bytes are taken.
  size_t size = std::max(extension->size(), colours);
  if (IsPalettized(header)) {
    colours = GetPaletteEntryCount(header) * sizeof(RGBQUAD);
    // With 256 colours and a biSize of 40 this is 0 + 1024 bytes. If biSize counts the table, 1024
    // + 1024 is cut to the 1024 that are there.
    size = std::min(extension->size() + colours, cursor.Remaining());
  }
  // Compares the colours alone, since the minimum above would otherwise hide a table that is cut
  // short.
  return colours <= cursor.Remaining() ? std::optional(cursor.ReadBytes(size)) : std::nullopt;
}

void EnlargeFrame(VIDEOINFOHEADER* info, Ratio pictureAspect) {
  BITMAPINFOHEADER& header = info->bmiHeader;
  const Ratio size = EnlargeToPictureAspect({header.biWidth, header.biHeight}, pictureAspect);
  header.biWidth = size.x;
  header.biHeight = size.y;
  header.biSizeImage = GetBitmapSize(header);
  // The old rectangles were measured in the old frame; empty ones leave the whole frame to be
  // shown.
  info->rcSource = info->rcTarget = {};
}

HRESULT CheckConvertible(const AM_MEDIA_TYPE& type) {
  if (!type.pbFormat) return E_POINTER;
  return GetHeaderExtension(GetVideoBitmapBytes(type)) ? S_OK : VFW_E_INVALID_MEDIA_TYPE;
}

// Gives the type a block that starts with a `Header` in place of its present structure, provided
// that `fill` makes one from the old block. It also receives the bytes behind the old structure.
template <class Header, class Fill>
HRESULT ReplaceStructure(CMediaType& type, const GUID& formatType, Fill fill) {
  // Must come first: the subspan below needs a block of at least minimumSize bytes.
  RETURN_IF_FAILED(CheckConvertible(type));
  const ByteView rest =
      FormatBytes(type).subspan(FindVideoFormatKind(type.formattype)->minimumSize);
  CMediaType converted;
  // A VIDEOINFOHEADER2 with 1024 bytes of colours shrinks from 1136 to 1112 bytes as a
  // VIDEOINFOHEADER.
  if (!converted.AllocFormatBuffer(sizeof(Header) + rest.size())) return E_OUTOFMEMORY;
  if (!fill(MutableFormatBytes(converted), rest)) return VFW_E_INVALID_MEDIA_TYPE;
  // `fill` reads the old block, so the swap has to wait until it is done. `converted` then owns
  // the old block and frees it; the type's other fields stay.
  std::swap(type.pbFormat, converted.pbFormat);
  std::swap(type.cbFormat, converted.cbFormat);
  type.SetFormatType(formatType);
  return S_OK;
}

// Copies a block that starts with a `Header` already.
template <class Header>
bool CopyStructure(MutableByteView destination, const AM_MEDIA_TYPE& type, bool copyPalette) {
  // Stores the structure without any extension; the colour table is a separate step, skipped when
  // the type has no palette space.
  if (!StoreBlock(destination, *FormatAs<Header>(type), {})) return false;
  return !copyPalette || !HasPaletteSpace(type) ||
         CopyPalette(destination.subspan(offsetof(Header, bmiHeader)), GetVideoBitmapBytes(type));
}

}  // namespace

bool VideoInfo2ToVideoInfoHeader(MutableByteView destination, ByteView source, bool adjustAspect,
                                 bool copyTrailingBytes) {
  if (source.size() < sizeof(VIDEOINFOHEADER2)) return false;
  const auto info2 = ByteCursor(source).ReadObject<VIDEOINFOHEADER2>();
  auto info = WithSharedFields<VIDEOINFOHEADER>(info2);
  const Ratio aspect = PictureAspect(info2);
  // With a term of 0 the size would not change, but EnlargeFrame would still clear the rectangles,
  // so it is not called.
  if (adjustAspect && aspect.x != 0 && aspect.y != 0) EnlargeFrame(&info, aspect);
  const std::optional<ByteView> trailing =
      copyTrailingBytes ? TrailingBytes(source.subspan(kBitmapHeaderOffset2)) : ByteView();
  return trailing && StoreBlock(destination, info, *trailing);
}

bool VideoInfoToVideoInfoHeader2(MutableByteView destination, ByteView source, bool copyPalette) {
  if (source.size() < sizeof(VIDEOINFOHEADER)) return false;
  auto info2 = WithSharedFields<VIDEOINFOHEADER2>(ByteCursor(source).ReadObject<VIDEOINFOHEADER>());
  BITMAPINFOHEADER& header = info2.bmiHeader;
  // A VIDEOINFOHEADER states no aspect, so the frame's own shape is used, which means square
  // pixels.
  SetPictureAspect(&info2, FrameSize(header));
  if (copyPalette && IsPalettized(header)) header.biClrUsed = GetPaletteEntryCount(header);

  const ByteView bitmap = source.subspan(kBitmapHeaderOffset);
  const auto trailing = copyPalette ? TrailingBytes(bitmap) : GetHeaderExtension(bitmap);
  return trailing && StoreBlock(destination, info2, *trailing);
}

HRESULT ConvertToVideoInfo(CMediaType& type, bool adjustAspect) {
  // Both kinds start with a VIDEOINFOHEADER, so a new label is enough and `adjustAspect` has no
  // effect.
  if (type.formattype == FORMAT_VideoInfo || type.formattype == FORMAT_QGRYVideoInfo) {
    type.SetFormatType(FORMAT_VideoInfo);
    return S_OK;
  }
  const ByteView source = FormatBytes(type);
  const auto fromVideoInfo2 = [&](MutableByteView block, ByteView rest) {
    // Asks for trailing bytes only if there are some; otherwise a palettized type without a table
    // would be refused.
    return VideoInfo2ToVideoInfoHeader(block, source, adjustAspect, !rest.empty());
  };
  const auto fromMpeg2 = [&](MutableByteView block, ByteView sequenceHeader) {
    if (!VideoInfo2ToVideoInfoHeader(block, source, adjustAspect, false)) return false;
    auto info = ByteCursor(block).ReadObject<VIDEOINFOHEADER>();
    // Makes the sequence header count as the extension: one of 150 bytes gives a biSize of 190.
    info.bmiHeader.biSize = sizeof info.bmiHeader + sequenceHeader.size();
    return StoreBlock(block, info, sequenceHeader);
  };
  if (type.formattype == FORMAT_VideoInfo2) {
    return ReplaceStructure<VIDEOINFOHEADER>(type, FORMAT_VideoInfo, fromVideoInfo2);
  }
  if (type.formattype == FORMAT_MPEG2Video) {
    return ReplaceStructure<VIDEOINFOHEADER>(type, FORMAT_VideoInfo, fromMpeg2);
  }
  return E_INVALIDARG;
}

HRESULT ConvertToVideoInfoCopy(const AM_MEDIA_TYPE& source, CMediaType* destination,
                               bool adjustAspect) {
  // Works on a copy, so a failure leaves the destination as it was.
  CMediaType copy;
  RETURN_IF_FAILED(copy.Set(source));
  RETURN_IF_FAILED(ConvertToVideoInfo(copy, adjustAspect));
  *destination = std::move(copy);
  return S_OK;
}

HRESULT ConvertToVideoInfo2(CMediaType& type) {
  // An MPEG2VIDEOINFO starts with a VIDEOINFOHEADER2 already and keeps its format type.
  if (type.formattype == FORMAT_VideoInfo2 || type.formattype == FORMAT_MPEG2Video) return S_OK;
  if (type.formattype != FORMAT_VideoInfo && type.formattype != FORMAT_QGRYVideoInfo) {
    return VFW_E_INVALID_MEDIA_TYPE;
  }
  const auto fill = [&type](MutableByteView block, ByteView /*rest*/) {
    // Bytes beyond biSize are taken for masks or colours; without them only the extension is
    // copied.
    const bool hasColours =
        GetVideoBitmapInfoHeader(type)->biSize < GetVideoBitmapBytes(type).size();
    return VideoInfoToVideoInfoHeader2(block, FormatBytes(type), hasColours);
  };
  return ReplaceStructure<VIDEOINFOHEADER2>(type, FORMAT_VideoInfo2, fill);
}

HRESULT GetVideoInfoHeader(const AM_MEDIA_TYPE& type, MutableByteView destination,
                           bool copyPalette) {
  const VideoFormatKind* kind = FindVideoFormatKind(type.formattype);
  if (!kind || type.formattype == FORMAT_MPEGVideo) return VFW_E_INVALID_MEDIA_TYPE;
  const ByteView block = FormatBytes(type);
  // Asks for the full declared size, which for MPEG-2 is more than the minimumSize that other
  // functions accept.
  if (block.size() < kind->structureSize) return E_INVALIDARG;
  const bool copied =
      kind->hasPictureAspect
          ? VideoInfo2ToVideoInfoHeader(destination, block, false,
                                        copyPalette && type.formattype == FORMAT_VideoInfo2)
          : CopyStructure<VIDEOINFOHEADER>(destination, type, copyPalette);
  return copied ? S_OK : E_INVALIDARG;
}

HRESULT GetVideoInfoHeader2(const AM_MEDIA_TYPE& type, MutableByteView destination,
                            bool copyPalette) {
  // Also ensures that the format type is known, so the lookup below cannot give null.
  if (!GetVideoBitmapInfoHeader(type)) return E_INVALIDARG;
  const bool copied = type.formattype == FORMAT_VideoInfo
                          ? VideoInfoToVideoInfoHeader2(destination, FormatBytes(type), copyPalette)
                          : FindVideoFormatKind(type.formattype)->hasPictureAspect &&
                                CopyStructure<VIDEOINFOHEADER2>(destination, type, copyPalette);
  return copied ? S_OK : E_INVALIDARG;
}
