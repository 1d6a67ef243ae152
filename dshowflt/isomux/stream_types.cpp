/*
 * Decides which media types the pins accept and reduces the spellings of a codec to one code. The
 * two tables drive both: a subtype is accepted as video or audio exactly when its table gives a
 * code other than 0. A new row therefore also widens what the input pins take.
 */
#include "isomux/stream_types.h"

#include <algorithm>
#include <span>

#include "common/media_guids.h"

namespace {

struct Spelling {
  uint32_t subtype;
  uint32_t code;
};

// Upper and lower case are different codes, so each accepted spelling needs its own row: 'mjpg'
// and 'MJPG' both give 'jpeg', while 'MJPA' has no row and is refused. No row may give 0, which
// means not found.
constexpr Spelling kVideoSpellings[] = {
    {FourCC("mp4v"), FourCC("mp4v")}, {FourCC("MP4V"), FourCC("mp4v")},
    {FourCC("avc1"), FourCC("avc1")}, {FourCC("AVC1"), FourCC("avc1")},
    {FourCC("hvc1"), FourCC("hvc1")}, {FourCC("HVC1"), FourCC("hvc1")},
    {FourCC("hev1"), FourCC("hev1")}, {FourCC("HEV1"), FourCC("hev1")},
    {FourCC("s263"), FourCC("s263")}, {FourCC("Q263"), FourCC("s263")},
    {FourCC("h263"), FourCC("s263")}, {FourCC("H263"), FourCC("s263")},
    {FourCC("mjpa"), FourCC("mjpa")}, {FourCC("mjpb"), FourCC("mjpb")},
    {FourCC("mjpg"), FourCC("jpeg")}, {FourCC("MJPG"), FourCC("jpeg")},
    {FourCC("jpeg"), FourCC("jpeg")}, {FourCC("JPEG"), FourCC("jpeg")},
    {FourCC("YUY2"), FourCC("yuvs")}, {FourCC("UYVY"), FourCC("2vuy")},
};

constexpr Spelling kAudioSpellings[] = {
    {FourCC("mp4a"), FourCC("mp4a")},
    {FourCC("SAMR"), FourCC("samr")},
    {FourCC("samr"), FourCC("samr")},
    {kPcmCode, kPcmCode},
};

uint32_t CodeOf(const GUID& subtype, std::span<const Spelling> spellings) {
  // A subtype that is not built from a code has none to look up.
  if (!IsFourccSubtype(subtype)) return 0;
  const auto found = std::ranges::find(spellings, SubtypeCode(subtype), &Spelling::subtype);
  return found == spellings.end() ? 0 : found->code;
}

}  // namespace

uint32_t VideoCodeOf(const GUID& subtype) { return CodeOf(subtype, kVideoSpellings); }
uint32_t AudioCodeOf(const GUID& subtype) { return CodeOf(subtype, kAudioSpellings); }

bool IsAcceptedInputType(const AM_MEDIA_TYPE& type) {
  if (type.majortype == MEDIATYPE_Video) return VideoCodeOf(type.subtype) != 0;
  if (type.majortype == MEDIATYPE_Audio) return AudioCodeOf(type.subtype) != 0;
  // Subtitles have no table: UTF-8 text is the one form taken, and other major types end here as
  // false.
  return type.majortype == MEDIATYPE_Subtitle && type.subtype == MEDIASUBTYPE_UTF8;
}

bool IsAcceptedOutputType(const AM_MEDIA_TYPE& type) {
  return type.majortype == MEDIATYPE_Stream &&
         std::ranges::count(kOutputSubtypes, type.subtype) > 0;
}
