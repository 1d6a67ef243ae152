/*
 * Turns a media type into the header fields, table settings and sample entry of a track. A reader
 * is picked by major type, and whatever is neither video nor audio is read as subtitles. Each
 * reader fills in the plain fields first and builds the entry last, since the entry takes its
 * sizes and rates from them. Video goes through a converted copy of the type, in which the decoder
 * configuration has the form that the entry stores. Running out of memory is thrown by the helpers
 * and becomes a result only at the outermost call.
 */
#include "isomux/track_format.h"

#include <numeric>

#include "common/byte_cursor.h"
#include "common/h264/h264mediatypeconverter.h"
#include "common/h264/h265_media_type.h"
#include "common/h264/sequence_header.h"
#include "common/isoread/sample_entry_config.h"
#include "common/media/video_format.h"
#include "common/media_guids.h"
#include "common/result.h"
#include "isomux/boxes/audio_sample_entries.h"
#include "isomux/boxes/text_sample_entries.h"
#include "isomux/boxes/visual_sample_entries.h"
#include "isomux/stream_types.h"
#include "isomux/timescale.h"

namespace {

// Common frame durations come out whole or nearly so: 400,000 units (25 frames per second) are
// 3600 ticks, and 333,667 units (29.97) are 3003.
constexpr uint32_t kVideoTimescale = 90'000;
// One tick is ten of the 100 ns units.
constexpr uint32_t kSubtitleTimescale = 1'000'000;
constexpr uint32_t kChapterTimescale = 1'000;

// An ISO-typed format block ends in boxes; any other ends in the configuration itself.
HRESULT GetDecoderSpecificInfo(const GUID& subtype, ByteView extension, CBuffer* info) {
  return IsIsoSubtype(subtype) ? ExtractSampleEntryConfig(extension, info) : info->Set(extension);
}

HRESULT MakeAudioEntry(const GUID& subtype, const WAVEFORMATEX& wave, ByteView extension,
                       std::unique_ptr<CSampleEntry>* entry) {
  const uint16_t channels = wave.nChannels;
  const uint16_t bits = wave.wBitsPerSample;
  // Held in 64 bits so that the products below cannot wrap before they are clamped: a 32-bit rate
  // times two 16-bit numbers still fits. The entry wants 16.16 fixed point, where 48,000 becomes
  // 0xBB800000 and 96,000 is too large and becomes 0.
  const uint64_t rate = wave.nSamplesPerSec;
  // 0 tells readers to take the rate from the media's timescale.
  const auto fixedRate = static_cast<uint32_t>(rate > UINT16_MAX ? 0 : rate << 16);

  uint32_t code = SubtypeCode(subtype);
  if (code == FourCC("mp4a")) {
    CBuffer info;
    RETURN_IF_FAILED(GetDecoderSpecificInfo(subtype, extension, &info));
    // One second of uncompressed sound: 48,000 Hz with 2 channels of 16 bits gives 192,000 bytes.
    const uint32_t bufferSize = ClampToU32(rate * channels * bits / 8);
    const uint32_t bitRate =
        ClampToU32(wave.nAvgBytesPerSec ? uint64_t{8} * wave.nAvgBytesPerSec : bits / 8 * rate);
    *entry = std::make_unique<CMP4AudioSampleEntry>(channels, bits, fixedRate, bufferSize, bitRate,
                                                    bitRate, info.View());
  } else if (code == FourCC("samr")) {
    *entry = std::make_unique<CAMRAudioSampleEntry>(channels, bits, fixedRate);
  } else {
    // WAVE samples of 8 bits are unsigned, which is what "raw " means to readers; wider ones are
    // signed and little-endian, which is "sowt".
    if (code == kPcmCode) code = bits == 8 ? FourCC("raw ") : FourCC("sowt");
    // Readers take what follows the fields for boxes, which a channel mask and a GUID are not.
    if (wave.wFormatTag == WAVE_FORMAT_EXTENSIBLE) extension = {};
    *entry = std::make_unique<CGenericAudioSampleEntry>(code, channels, bits, fixedRate, extension);
  }
  return S_OK;
}

HRESULT ReadAudioFormat(const AM_MEDIA_TYPE& type, TrackFormat* format) {
  ByteCursor block(FormatBytes(type));
  const auto wave = block.ReadObject<WAVEFORMATEX>();
  const ByteView extension = block.ReadBytes(wave.cbSize);
  // One test after both reads covers a block too short for the structure as well as a cbSize that
  // reaches past its end. The rate becomes the timescale, a divisor in FromTimescale, and so must
  // not be 0.
  if (!block.Ok() || wave.nSamplesPerSec == 0) return VFW_E_INVALID_MEDIA_TYPE;

  format->kind = TrackKind::Audio;
  format->timescale = wave.nSamplesPerSec;
  format->channels = wave.nChannels;
  if (type.subtype == MEDIASUBTYPE_PCM) {
    // 16 bits in 2 channels make a frame of 4 bytes. For other subtypes the size stays 0.
    format->pcmFrameSize = uint32_t{wave.wBitsPerSample} * wave.nChannels / 8;
  }
  return MakeAudioEntry(type.subtype, wave, extension, &format->entry);
}

// Empty for any other format, and once a conversion has put a box in place of the fields.
ByteView GetMpeg2SequenceHeader(const AM_MEDIA_TYPE& type) {
  ByteView header;
  return type.formattype == FORMAT_MPEG2Video && SUCCEEDED(GetVideoExtraData(type, &header))
             ? header
             : ByteView();
}

bool NeedsAvcConversion(const AM_MEDIA_TYPE& type) {
  // Lower-case avc1 is converted only while it still carries a sequence header, upper-case AVC1
  // whenever the block is an MPEG2VIDEOINFO, even one with an empty header.
  if (type.subtype == FourccSubtype(FourCC("avc1"))) return !GetMpeg2SequenceHeader(type).empty();
  return type.subtype == FourccSubtype(FourCC("AVC1")) && type.formattype == FORMAT_MPEG2Video;
}

// The bytes that configure the decoder. They follow the bitmap header, unless H.264 or MPEG-4
// Visual has them as the sequence header of an MPEG2VIDEOINFO.
std::optional<ByteView> GetCodecData(const AM_MEDIA_TYPE& type) {
  const uint32_t code = VideoCodeOf(type.subtype);
  const ByteView header = GetMpeg2SequenceHeader(type);
  if (!header.empty() && (code == FourCC("avc1") || code == FourCC("mp4v"))) return header;
  // An empty view means that there are no configuration bytes, which is allowed; no value at all
  // makes MakeVideoEntry refuse the type.
  return GetVideoHeaderExtension(type);
}

// Brings the parameter sets into the box that the sample entry needs.
HRESULT ConvertToIsoForm(CMediaType& type) {
  if (NeedsAvcConversion(type)) return ConvertH264MediaType(&type, H264Form::Avc1);
  if (!IsH265Subtype(type.subtype)) return S_OK;
  // The two forms differ in where parameter sets may lie: hev1 permits them in the samples too,
  // hvc1 only in the sample entry. The form that the subtype names is kept.
  return ConvertH265MediaType(&type,
                              IsHev1Subtype(type.subtype) ? H265Form::IsoHev1 : H265Form::IsoHvc1);
}

uint32_t GetVideoBitRate(const AM_MEDIA_TYPE& type) {
  if (type.formattype != FORMAT_VideoInfo && type.formattype != FORMAT_VideoInfo2) return 1;
  return FormatAs<VIDEOINFOHEADER>(type)->dwBitRate;  // both start alike
}

uint32_t GetPictureBufferSize(const BITMAPINFOHEADER& bitmap, IMemAllocator* allocator) {
  if (bitmap.biSizeImage != 0) return bitmap.biSizeImage;
  ALLOCATOR_PROPERTIES properties{};
  // With no image size in the header and no answer from an allocator, the size is 0.
  return allocator && SUCCEEDED(allocator->GetProperties(&properties)) ? properties.cbBuffer : 0;
}

std::unique_ptr<CSampleEntry> MakeGenericVideoEntry(const GUID& subtype, uint16_t width,
                                                    uint16_t height, ByteView extension) {
  const uint32_t code = VideoCodeOf(subtype);
  const bool isJpeg = code == FourCC("jpeg");
  const bool isUncompressed = code == FourCC("yuvs") || code == FourCC("2vuy");
  // The bytes behind a JPEG header are kept only for an ISO-typed subtype, where they are boxes
  // already. Uncompressed pictures keep the boxes they bring and get the default color box when
  // they bring none.
  if (isJpeg && !IsIsoSubtype(subtype)) extension = {};
  if (isUncompressed && extension.empty()) extension = kDefaultColorBox;
  // JPEG and uncompressed video are written under the code that VideoCodeOf gives, other formats
  // under the code of their own subtype.
  return std::make_unique<CGenericVisualSampleEntry>(
      isJpeg || isUncompressed ? code : SubtypeCode(subtype), width, height, extension);
}

// Expects the converted type, and a format whose width and height are already set.
HRESULT MakeVideoEntry(const AM_MEDIA_TYPE& type, IMemAllocator* allocator, TrackFormat* format) {
  constexpr GUID kMpeg4Subtypes[] = {FourccSubtype(FourCC("mp4v")), FourccSubtype(FourCC("MP4V")),
                                     IsoSubtype(FourCC("mp4v"))};
  constexpr GUID kH263Subtypes[] = {FourccSubtype(FourCC("s263")), FourccSubtype(FourCC("Q263")),
                                    FourccSubtype(FourCC("h263")), IsoSubtype(FourCC("s263"))};
  const std::optional<ByteView> extension = GetCodecData(type);
  if (!extension) return VFW_E_INVALID_MEDIA_TYPE;

  if (std::ranges::count(kMpeg4Subtypes, type.subtype)) {
    CBuffer info;
    RETURN_IF_FAILED(GetDecoderSpecificInfo(type.subtype, *extension, &info));
    const uint32_t bufferSize = GetPictureBufferSize(*GetVideoBitmapInfoHeader(type), allocator);
    const uint32_t bitRate = GetVideoBitRate(type);
    format->entry = std::make_unique<CMP4VisualSampleEntry>(
        format->width, format->height, bufferSize, bitRate, bitRate, info.View());
  } else if (std::ranges::count(kH263Subtypes, type.subtype)) {
    format->entry = std::make_unique<CH263VisualSampleEntry>(format->width, format->height);
  } else {
    format->entry = MakeGenericVideoEntry(type.subtype, format->width, format->height, *extension);
  }
  return S_OK;
}

void AddPixelAspect(const AM_MEDIA_TYPE& type, CSampleEntry* entry) {
  Ratio aspect;
  if (IsSquarePixelVideoType(type) || FAILED(GetVideoPixelAspect(type, &aspect))) return;
  // A ratio with a zero or negative part says nothing usable, so the box is left out, as it is for
  // square pixels.
  if (aspect.x > 0 && aspect.y > 0) entry->Add<CPixelAspectRatio>(aspect.x, aspect.y);
}

HRESULT ReadVideoFormat(const AM_MEDIA_TYPE& type, IMemAllocator* allocator, TrackFormat* format) {
  // Must come before the next line, which follows the pointer to the bitmap header without a test.
  if (!GetVideoHeaderExtension(type)) return VFW_E_INVALID_MEDIA_TYPE;
  const BITMAPINFOHEADER& bitmap = *GetVideoBitmapInfoHeader(type);
  // A negative height marks a picture stored from the top down. It is widened first because the
  // lowest 32-bit value has no positive counterpart in 32 bits.
  const int64_t height = std::abs(int64_t{bitmap.biHeight});
  // The format holds sizes in 16 bits: a height of -1080 passes as 1080, while a height of 65,536
  // or a negative width is refused.
  if (!std::in_range<uint16_t>(bitmap.biWidth) || !std::in_range<uint16_t>(height)) {
    return VFW_E_INVALID_MEDIA_TYPE;
  }
  format->kind = TrackKind::Video;
  format->timescale = kVideoTimescale;
  format->width = static_cast<uint16_t>(bitmap.biWidth);
  format->height = static_cast<uint16_t>(height);
  format->frameDuration = GetVideoFrameDuration(type);

  CMediaType converted;
  RETURN_IF_FAILED(converted.Set(type));
  RETURN_IF_FAILED(ConvertToIsoForm(converted));
  RETURN_IF_FAILED(MakeVideoEntry(converted, allocator, format));
  // From the type as it came: a conversion may have dropped the aspect.
  AddPixelAspect(type, format->entry.get());
  return S_OK;
}

// The language word packs three letters, in lower case, and nothing else. Any other text leaves the
// language unknown.
void ReadLanguage(ByteView isoLang, char (&language)[5]) {
  // The fourth element is never written and ends the text.
  char letters[4] = {};
  for (size_t i = 0; i < isoLang.size() && isoLang[i] != 0; ++i) {
    const auto letter = static_cast<char>(isoLang[i] | 0x20);
    // Leaving at a fourth letter also keeps the write below inside the array. "ENG" becomes "eng",
    // while "engl" and "e-g" return here with the language unchanged.
    if (i == 3 || letter < 'a' || letter > 'z') return;
    letters[i] = letter;
  }
  // Fewer than three letters, as in "en", leave this element 0, and the language stays as it was.
  if (letters[2] != 0) std::ranges::copy(letters, language);
}

HRESULT ReadSubtitleFormat(const AM_MEDIA_TYPE& type, TrackFormat* format) {
  format->kind = TrackKind::Subtitle;
  format->timescale = kSubtitleTimescale;
  // The language is optional: with another format block the track is still made, its language
  // empty.
  if (type.formattype == FORMAT_SubtitleInfo) {
    ByteCursor block(FormatBytes(type));
    block.Skip(offsetof(SUBTITLEINFO, IsoLang));
    ReadLanguage(block.ReadBytes(sizeof SUBTITLEINFO::IsoLang), format->language);
  }
  format->entry = std::make_unique<CTX3GSampleEntry>();
  return S_OK;
}

}  // namespace

// The readers fill in the format as they go, so after a failure it may be partly set and is not to
// be used.
HRESULT ReadTrackFormat(const AM_MEDIA_TYPE& type, IMemAllocator* allocator, TrackFormat* format) {
  return CatchOutOfMemory([&] {
    if (type.majortype == MEDIATYPE_Video) return ReadVideoFormat(type, allocator, format);
    if (type.majortype == MEDIATYPE_Audio) return ReadAudioFormat(type, format);
    return ReadSubtitleFormat(type, format);
  });
}

TrackFormat ChapterTrackFormat() {
  return {.kind = TrackKind::Chapter,
          .entry = std::make_unique<CTextSampleEntry>(),
          .timescale = kChapterTimescale};
}
