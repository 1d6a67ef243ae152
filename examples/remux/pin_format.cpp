/*
 * Decides whether a track can be multiplexed and works out the media type, sample rewrite and
 * rotation for its pin. ChoosePinFormat looks the sample entry up in a table of codecs, and a
 * track without a row is refused with UnsupportedTrack before its media type is asked for. The
 * type then comes from the track and is corrected in place: first the subtype, then, for video,
 * the picture's aspect ratio and the boxes behind the header.
 */
#include "remux/pin_format.h"

#include <algorithm>
#include <numeric>

#include "common/fourcc.h"
#include "common/isoread/audio_sample_entry.h"
#include "common/isoread/video_sample_entry.h"
#include "platform/format_text.h"
#include "remux/failure.h"

namespace {

constexpr int32_t kAnyObjectType = -1;

struct Codec {
  MediaKind kind;
  uint32_t entry;
  // 'mp4v' and 'mp4a' hold many codecs, and the multiplexer writes one of each.
  int32_t objectType = kAnyObjectType;
  bool hasDeltaSamples = false;
  // The multiplexer's name for the codec, where it is not the track's first media type.
  uint32_t code = 0;
};

constexpr MediaKind kVideo = MediaKind::Video;
constexpr MediaKind kAudio = MediaKind::Audio;

// A row matches on kind, entry and, where it has one, object type. 'mp4v' of type 0x20 keeps the
// subtype that the track gives, 'mp4v' of type 0x6C becomes 'MJPG' without delta samples, and any
// other 'mp4v' is refused.
constexpr Codec kCodecs[] = {
    {kVideo, FourCC("avc1"), kAnyObjectType, true},
    {kVideo, FourCC("hvc1"), kAnyObjectType, true},
    {kVideo, FourCC("hev1"), kAnyObjectType, true},
    {kVideo, FourCC("mp4v"), 0x20, true},  // MPEG-4 Visual
    {kVideo, FourCC("s263"), kAnyObjectType, true},
    {kVideo, FourCC("h263"), kAnyObjectType, true, FourCC("h263")},
    {kVideo, FourCC("H263"), kAnyObjectType, true, FourCC("h263")},
    {kVideo, FourCC("mp4v"), 0x6C, false, FourCC("MJPG")},
    {kVideo, FourCC("jpeg")},
    {kVideo, FourCC("mjpa")},
    {kVideo, FourCC("mjpb")},
    {kVideo, FourCC("yuvs")},
    {kVideo, FourCC("yuv2")},
    {kVideo, FourCC("2vuy")},
    {kVideo, FourCC("2vuY")},
    {kAudio, FourCC("mp4a"), 0x40},  // MPEG-4 audio
    {kAudio, FourCC("mp4a"), 0x66},  // and its subset, the three profiles of MPEG-2 AAC
    {kAudio, FourCC("mp4a"), 0x67},
    {kAudio, FourCC("mp4a"), 0x68},
    {kAudio, FourCC("samr")},
    {kAudio, FourCC("sowt")},
    {kAudio, FourCC("twos")},
    {kAudio, FourCC("raw ")},
    {MediaKind::Null, FourCC("tx3g")},
};

std::string CodecName(const SampleEntry& entry) {
  std::string name = "'";
  for (const uint8_t byte : BigEndian<4>(entry.Type())) {
    name += byte >= ' ' && byte <= '~' ? static_cast<char>(byte) : '?';
  }
  char objectType[32] = "";
  if (entry.ObjectTypeIndication() >= 0) {
    FormatText(objectType, " of object type 0x%02X", entry.ObjectTypeIndication());
  }
  return name + "'" + objectType;
}

const Codec& FindCodec(MediaKind kind, const SampleEntry& entry) {
  const auto holdsEntry = [&](const Codec& codec) {
    return codec.entry == entry.Type() &&
           (codec.objectType == kAnyObjectType || codec.objectType == entry.ObjectTypeIndication());
  };
  for (const Codec& codec : kCodecs) {
    if (codec.kind == kind && holdsEntry(codec)) return codec;
  }
  // The codec alone would be carried, so it is not what is missing.
  if (kind == MediaKind::None && std::ranges::any_of(kCodecs, holdsEntry)) {
    throw UnsupportedTrack(
        "neither its media header nor its handler says what kind of track it is");
  }
  throw UnsupportedTrack("the multiplexer cannot carry " + CodecName(entry));
}

SampleRewrite ChoosePcmRewrite(const AudioSampleEntry& entry) {
  const int bits = entry.BitsPerSample();
  const SampleRewrite rewrite = RewriteOfSignedBigEndianPcm(bits);
  if (!rewrite || (entry.Type() == FourCC("raw ") && bits != 8)) {
    throw UnsupportedTrack("the multiplexer cannot carry " + CodecName(entry) + " with " +
                           std::to_string(bits) + " bits");
  }
  // WAVE holds 8-bit samples unsigned, and wider ones signed with the low byte first. So 8-bit
  // 'raw ' and 16-bit 'sowt' pass as they are, while 16-bit 'twos' and 8-bit 'sowt' are rewritten.
  const bool isWaveOrder = entry.Type() == (bits == 8 ? FourCC("raw ") : FourCC("sowt"));
  return isWaveOrder ? nullptr : rewrite;
}

SampleRewrite ChooseRewrite(MediaKind kind, const SampleEntry& entry) {
  if (entry.Type() == FourCC("tx3g")) return ExtractText;
  if (entry.Type() == FourCC("yuv2")) return MakeChromaUnsigned;
  // The cast below needs an audio entry, so every other kind has to leave here.
  if (kind != kAudio) return nullptr;
  const auto& audio = static_cast<const AudioSampleEntry&>(entry);
  return audio.IsPcm() ? ChoosePcmRewrite(audio) : nullptr;
}

// The media type has the picture's shape in whole pixels, from which the shape of a pixel would
// come back rounded.
void MakePictureAspectExact(const VideoSampleEntry& entry, CMediaType* type) {
  const std::optional<Ratio> pixel = entry.PixelAspect();
  if (!pixel || pixel->x <= 0 || pixel->y <= 0) return;
  auto* header = FormatAs<VIDEOINFOHEADER2>(*type);
  const int64_t x = int64_t{header->bmiHeader.biWidth} * pixel->x;
  const int64_t y = int64_t{header->bmiHeader.biHeight} * pixel->y;
  // 720x576 with pixels of 16:15 gives 11520 and 8640, whose divisor 2880 makes 4:3. The products
  // may need 64 bits.
  const int64_t divisor = std::gcd(x, y);
  // The divisor is zero only when both products are. Then, or when a reduced term is still too
  // large, the rounded shape is kept.
  if (divisor == 0 || std::max(x, y) / divisor > INT32_MAX) return;
  header->dwPictAspectRatioX = static_cast<DWORD>(x / divisor);
  header->dwPictAspectRatioY = static_cast<DWORD>(y / divisor);
}

// The multiplexer copies the entry's boxes, and adds a 'pasp' of its own for the picture's shape.
HRESULT RemovePixelAspectBox(const VideoSampleEntry& entry, CMediaType* type) {
  if (!entry.PixelAspect() || !IsIsoSubtype(type->subtype)) return S_OK;
  CBuffer kept;
  const ByteView boxes = entry.Children();
  const uint8_t* start = boxes.data();
  const HRESULT hr = ForEachChildBox(boxes, [&](const Box& box, ByteView payload) {
    const uint8_t* end = payload.data() + payload.size();
    // Reaches from the end of the box before to the end of this payload, so the box's own header
    // is included. start moves on even for the box that is left out.
    const ByteView whole(std::exchange(start, end), end);
    return box.Type() == FourCC("pasp") ? S_OK : kept.Append(whole);
  });
  if (hr == STG_E_INVALIDHEADER) return S_OK;  // what cannot be taken apart is copied as it is
  RETURN_IF_FAILED(hr);
  // This is a copy, because the format block it comes from is replaced below. biSize has to count
  // both the header and the boxes behind it.
  VIDEOINFOHEADER2 header = *FormatAs<VIDEOINFOHEADER2>(*type);
  header.bmiHeader.biSize = sizeof header.bmiHeader + kept.Used();
  return SetFormatWithExtraBytes(BytesOfObject(header), kept.View(), type);
}

// Only zero and the signs matter, so the scale of the matrix does not. A zero cosine with a
// positive sine is 90 degrees. 180 needs both diagonal terms negative, so a mirrored picture, with
// just one of them negative, gives 0.
LONG RotationOf(const TransformMatrix& matrix) {
  const auto cosine = static_cast<int32_t>(matrix[0]);
  const auto sine = static_cast<int32_t>(matrix[1]);
  if (cosine == 0 && sine != 0) return sine > 0 ? 90 : 270;
  return cosine < 0 && static_cast<int32_t>(matrix[4]) < 0 ? 180 : 0;
}

}  // namespace

PinFormat ChoosePinFormat(trakBox* track, const std::string& action) {
  const SampleEntry* entry = track->Entry();
  if (!entry) throw UnsupportedTrack("it does not have exactly one sample description");
  const Codec& codec = FindCodec(track->Kind(), *entry);
  if (track->SampleCount() == 0) throw UnsupportedTrack("it holds no samples");

  PinFormat format;
  format.rewrite = ChooseRewrite(codec.kind, *entry);
  format.hasDeltaSamples = codec.hasDeltaSamples;
  // A timescale of zero is treated like E_UNEXPECTED from the track: both are reported as an
  // invalid file, through Check, and not as a track to skip.
  const HRESULT hr = track->Timescale() == 0 ? E_UNEXPECTED : track->GetMediaType(0, &format.type);
  Check(hr == E_UNEXPECTED ? VFW_E_INVALID_FILE_FORMAT : hr, action);
  // This goes before the video steps, since RemovePixelAspectBox looks at the subtype.
  if (codec.code != 0) format.type.SetSubtype(FourccSubtype(codec.code));
  if (codec.kind == kVideo) {
    const auto& video = static_cast<const VideoSampleEntry&>(*entry);
    MakePictureAspectExact(video, &format.type);
    Check(RemovePixelAspectBox(video, &format.type), action);
    format.rotation = RotationOf(track->Matrix());
  }
  return format;
}
