#include "common/media/media_type_text.h"

#include <algorithm>

#include "common/byte_cursor.h"
#include "common/fourcc.h"
#include "common/guid_names.h"
#include "common/media/media_type.h"
#include "common/media/pixel_format.h"
#include "common/text_ring.h"
#include "common/trace.h"

namespace {

// By the value of biCompression.
constexpr const char* kPlainCompressions[] = {"RGB ", "RLE8", "RLE4", "BITF"};
constexpr char kRectangleFormat2[] = " rcTarget=(%d,%d %d,%d)";

bool IsLetterOrDigit(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <class Header>
bool IsCropped(const Header& header) {
  const RECT& source = header.rcSource;
  const int64_t width = int64_t{source.right} - source.left;
  const int64_t height = int64_t{source.bottom} - source.top;
  return (width != 0 && width != header.bmiHeader.biWidth) ||
         (height != 0 && height != std::abs(int64_t{header.bmiHeader.biHeight}));
}

template <class Header>
void AddPicture(TextBuilder& text, const char* kind, const Header& header) {
  const BITMAPINFOHEADER& bitmap = header.bmiHeader;
  text.Add("%s %s %d x %d x %d %I64d", kind, CompressionText(bitmap.biCompression), bitmap.biWidth,
           bitmap.biHeight, bitmap.biBitCount, header.AvgTimePerFrame);
}

void AddVideoInfo(TextBuilder& text, ByteCursor block) {
  const auto header = block.ReadObject<VIDEOINFOHEADER>();
  AddPicture(text, "Vid", header);
  text.Add(" (%d bytes)", header.bmiHeader.biSizeImage);
  const auto [left, top, right, bottom] = header.rcSource;
  if (IsCropped(header)) text.Add(" rcTarget=(%d,%d,%d,%d)", left, top, right, bottom);

  const auto [lowBit, highBit] = block.ReadObject<std::array<int32_t, 2>>();
  if (block.Ok() && header.bmiHeader.biCompression == kGreyScaleCompression) {
    text.Add(" lowBit=%d, highBit=%d", lowBit, highBit);
  }
}

void AddVideoInfo2(TextBuilder& text, ByteCursor block, bool isMpeg2) {
  const auto header = block.ReadObject<VIDEOINFOHEADER2>();
  AddPicture(text, isMpeg2 ? "MPEG2Vid" : "Vid", header);
  text.Add(" (%d:%d)", header.dwPictAspectRatioX, header.dwPictAspectRatioY);
  if (!IsCropped(header)) return;
  const auto [left, top, right, bottom] = header.rcSource;
  if (isMpeg2) {
    TRACE(kRectangleFormat2, left, top, right, bottom);
  } else {
    text.Add(kRectangleFormat2, left, top, right, bottom);
  }
}

void AddVideo(TextBuilder& text, const AM_MEDIA_TYPE& type) {
  const ByteCursor block(FormatBytes(type));
  if (type.formattype == FORMAT_VideoInfo && FormatAs<VIDEOINFOHEADER>(type)) {
    AddVideoInfo(text, block);
  } else if (type.formattype == FORMAT_VideoInfo2 && FormatAs<VIDEOINFOHEADER2>(type)) {
    AddVideoInfo2(text, block, false);
  } else if (type.formattype == FORMAT_MPEG2Video && FormatAs<MPEG2VIDEOINFO>(type)) {
    AddVideoInfo2(text, block, true);
  } else {
    text.Add("Vid cbFormat = %d pbFormat=0x%p", type.cbFormat, type.pbFormat);
  }
}

void AddAudio(TextBuilder& text, const AM_MEDIA_TYPE& type) {
  const auto* wave = FormatAs<WAVEFORMATEX>(type, offsetof(WAVEFORMATEX, cbSize));
  if (!wave) {
    text.Add("Aud cbFormat = %d pbFormat=0x%p", type.cbFormat, type.pbFormat);
    return;
  }
  text.Add("Aud tag=%u, chan=%u, %uHz, %u bits, %lu bytes/s", wave->wFormatTag, wave->nChannels,
           wave->nSamplesPerSec, wave->wBitsPerSample, wave->nAvgBytesPerSec);
  if (FormatAs<WAVEFORMATEX>(type)) text.Add(", cbSize=%u", wave->cbSize);
}

}  // namespace

const char* MediaTypeText(const AM_MEDIA_TYPE* type) {
  thread_local TextRing<4, 200> ring;
  if (!type) return "NULL";
  const GUID& format = type->formattype;
  if (type->majortype == GUID_NULL && type->subtype == GUID_NULL && format == GUID_NULL)
    return "(NULL)";

  TextBuilder text(ring.NextSlot());
  if (format == FORMAT_VideoInfo || format == FORMAT_VideoInfo2 || format == FORMAT_MPEG2Video) {
    AddVideo(text, *type);
  } else if (format == FORMAT_WaveFormatEx) {
    AddAudio(text, *type);
  } else {
    text.Add("Type=%s, Subtype=%s, Format=%s", MajorTypeName(type->majortype),
             BitmapSubtypeName(type->subtype), FormatTypeName(format));
  }
  return text.Text();
}

void TraceMediaType(const char* label, const AM_MEDIA_TYPE* type) {
  TRACE("\n%s: %s", label, MediaTypeText(type));
}

const char* CompressionText(DWORD compression) {
  thread_local TextRing<4, 20> ring;
  if (compression < std::size(kPlainCompressions)) return kPlainCompressions[compression];
  const ByteView characters = BytesOfObject(compression);
  return std::ranges::all_of(characters, IsLetterOrDigit) ? ring.Format("%.4s", characters.data())
                                                          : ring.Format("Comp=0x%08X", compression);
}
