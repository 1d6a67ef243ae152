/*
 * Builds the format block of an uncompressed video type, and checks audio types against flags.
 * Building goes from a layout in whole pixel blocks to a bitmap header, then to a block with room
 * for masks or palette, and last to the fields of the media type. biClrUsed ties the steps
 * together: it sets both the space allocated and the number of palette entries written.
 */
#include "common/media/uncompressed_type.h"

#include "common/media/palette.h"
#include "common/media/video_format.h"
#include "common/reference_time.h"
#include "common/result.h"

namespace {

ByteView MaskBytes(PixelFormat format) {
  if (format == PixelFormat::Rgb555) return BytesOfObject(kRgb555Masks);
  return format == PixelFormat::Rgb565 ? BytesOfObject(kRgb565Masks) : ByteView();
}

BITMAPINFOHEADER MakeBitmapHeader(const PixelFormatLayout& layout) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = layout.size.x;
  header.biHeight = layout.size.y;
  header.biPlanes = 1;
  header.biBitCount = layout.description.bitCount;
  header.biCompression = layout.description.compression;
  header.biSizeImage = layout.imageSize;
  // Reads the header itself, so the fields above must be filled in first.
  if (IsPalettized(header)) header.biClrUsed = GetPaletteEntryCount(header);
  return header;
}

// 0, for unknown, without a duration.
DWORD BitRate(LONG imageSize, REFERENCE_TIME frameDuration) {
  // MulDiv takes 32-bit terms, so a longer duration cannot be passed on. 1,228,800 bytes every
  // 333,333 units of 100 ns give 294,912,295 bits per second.
  if (frameDuration <= 0 || frameDuration > INT32_MAX) return 0;
  return MulDiv(imageSize, 8 * kUnitsPerSecond, static_cast<int>(frameDuration));
}

// `bitmap` must have room for the header, the masks and biClrUsed entries, as the copies check no
// bounds.
void WriteBitmap(MutableByteView bitmap, const BITMAPINFOHEADER& header, PixelFormat format) {
  auto out = std::ranges::copy(BytesOfObject(header), bitmap.begin()).out;
  out = std::ranges::copy(MaskBytes(format), out).out;
  for (uint32_t i = 0; i < header.biClrUsed; ++i) {
    const RGBQUAD entry = StandardPaletteEntry(header.biBitCount, HasGreyPalette(format), i);
    out = std::ranges::copy(BytesOfObject(entry), out).out;
  }
}

}  // namespace

HRESULT BuildVideoMediaType(CMediaType& type, const GUID& subtype, Ratio size,
                            REFERENCE_TIME frameDuration, PixelFormat format) {
  PixelFormatLayout layout{};
  RETURN_IF_FAILED(GetPixelFormatLayout(format, size, false, &layout));
  const bool isVideoInfo2 = type.formattype == FORMAT_VideoInfo2;
  if (!isVideoInfo2 && type.formattype != FORMAT_VideoInfo) return VFW_E_TYPE_NOT_ACCEPTED;

  const BITMAPINFOHEADER header = MakeBitmapHeader(layout);
  const size_t coloursSize = MaskBytes(format).size() + header.biClrUsed * sizeof(RGBQUAD);
  // The last step that can fail, so the type's fields change only after it. minimumSize already
  // includes the bitmap header.
  if (!type.AllocFormatBuffer(FindVideoFormatKind(type.formattype)->minimumSize + coloursSize)) {
    return E_OUTOFMEMORY;
  }
  WriteBitmap(GetVideoBitmapBytes(type), header, format);

  const Ratio frame = FrameSize(header);
  // Serves both structures for the fields up to AvgTimePerFrame only; bmiHeader lies further back
  // in a VIDEOINFOHEADER2.
  auto& info = *FormatAs<VIDEOINFOHEADER>(type);
  info.rcSource = info.rcTarget = {0, 0, frame.x, frame.y};
  info.dwBitRate = BitRate(layout.imageSize, frameDuration);
  info.AvgTimePerFrame = frameDuration;
  if (isVideoInfo2) SetPictureAspect(FormatAs<VIDEOINFOHEADER2>(type), frame);

  type.SetType(MEDIATYPE_Video);
  type.SetSubtype(subtype);
  type.SetTemporalCompression(false);
  type.SetSampleSize(layout.imageSize);
  return S_OK;
}

HRESULT IsAcceptableAudioType(const AM_MEDIA_TYPE& type, DWORD flags) {
  const auto* wave = FormatAs<WAVEFORMATEX>(type);
  if (type.majortype != MEDIATYPE_Audio || type.formattype != FORMAT_WaveFormatEx || !wave) {
    return VFW_E_TYPE_NOT_ACCEPTED;
  }
  // Subtype and format tag must agree: a PCM subtype with an extensible tag passes only under
  // kAcceptAnyAudio.
  const bool isPcm = (type.subtype == MEDIASUBTYPE_PCM || type.subtype == MEDIASUBTYPE_WAVE) &&
                     wave->wFormatTag == WAVE_FORMAT_PCM;
  const bool accepted = (flags & kAcceptAnyAudio) || ((flags & kAcceptPcmAudio) && isPcm);
  return accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}
