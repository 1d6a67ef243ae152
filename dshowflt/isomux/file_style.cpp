/*
 * Turns the requested output type and the codecs of the inputs into the brands, minor version and
 * flavour of the file. Include has to see the media type of each input before ChooseFileStyle is
 * called, because both the default type and the details within a type depend on the codes it
 * collects.
 */
#include "isomux/file_style.h"

#include "isomux/automation/vkisomux.h"
#include "isomux/stream_types.h"

namespace {

// FileStyle only points at these lists, which therefore need static storage. The order counts: the
// first is the major brand.
constexpr uint32_t kMp4Brands[] = {FourCC("mp42"), FourCC("isom"), FourCC("qt  ")};
constexpr uint32_t kPspBrands[] = {FourCC("MSNV"), FourCC("isom"), FourCC("mp42"), FourCC("qt  ")};
constexpr uint32_t kIPodVideoBrands[] = {FourCC("M4V "), FourCC("M4A "), FourCC("mp42"),
                                         FourCC("isom")};
constexpr uint32_t kIPodAudioBrands[] = {FourCC("M4A "), FourCC("mp42"), FourCC("isom")};
constexpr uint32_t k3gpBrands[] = {FourCC("3gp5"), FourCC("3gp4"), FourCC("isom"), FourCC("mp42"),
                                   FourCC("qt  ")};

// The pairs of codecs for which the default output type is something other than MP4.
constexpr struct {
  uint32_t video, audio;
  IsoMux_OutputType type;
} kDefaultTypes[] = {
    {FourCC("mp4v"), FourCC("samr"), IsoMux_OutputType_3GP},
    {FourCC("s263"), FourCC("samr"), IsoMux_OutputType_3GP},
    {FourCC("s263"), 0, IsoMux_OutputType_3GP},
    {0, FourCC("samr"), IsoMux_OutputType_3GP},
    {FourCC("mp4v"), FourCC("mp4a"), IsoMux_OutputType_PSP},
    {FourCC("avc1"), FourCC("mp4a"), IsoMux_OutputType_PSP},
    {FourCC("mp4v"), 0, IsoMux_OutputType_PSP},
    {FourCC("avc1"), 0, IsoMux_OutputType_PSP},
    {0, FourCC("mp4a"), IsoMux_OutputType_PSP},
};

IsoMux_OutputType DefaultTypeFor(const InputCodes& codes) {
  for (const auto& pair : kDefaultTypes) {
    // Both codes must match, and 0 matches only a missing input: 's263' alone gives 3GP, but
    // 's263' with 'mp4a' is not listed and gives MP4.
    if (pair.video == codes.video && pair.audio == codes.audio) return pair.type;
  }
  return IsoMux_OutputType_MP4;
}

}  // namespace

void InputCodes::Include(const AM_MEDIA_TYPE& type) {
  if (type.majortype == MEDIATYPE_Video) video = VideoCodeOf(type.subtype);
  if (type.majortype == MEDIATYPE_Audio) audio = AudioCodeOf(type.subtype);
}

FileStyle ChooseFileStyle(LONG outputType, const InputCodes& codes) {
  if (outputType == IsoMux_OutputType_Default) outputType = DefaultTypeFor(codes);
  switch (outputType) {
    // With 'avc1' and no audio, the flavour is Plain, yet the PSP brands and minor version
    // 0x0100002C stay.
    case IsoMux_OutputType_PSP:
      // The profile box describes one video and one audio track, so it takes both.
      return {codes.video && codes.audio ? Flavour::Psp : Flavour::Plain, kPspBrands,
              codes.video == FourCC("avc1") ? 0x0100002Cu : 0x01000121u};
    case IsoMux_OutputType_iPod:
      // Only the presence of video matters here, not its codec: it puts 'M4V ' in front.
      return codes.video ? FileStyle{Flavour::IPod, kIPodVideoBrands, 1}
                         : FileStyle{Flavour::IPod, kIPodAudioBrands, 0};
    case IsoMux_OutputType_3GP:
      return {Flavour::ThreeGp, k3gpBrands, 0};
    default:
      return {Flavour::Plain, kMp4Brands, 0};
  }
}
