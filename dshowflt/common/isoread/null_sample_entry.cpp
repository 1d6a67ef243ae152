/*
 * Describes timed text as UTF-8 subtitles, with a single media type at index 0; other entry types
 * offer none. The language comes from the owning track, so an entry without one is refused first.
 */
#include "common/isoread/null_sample_entry.h"

#include "common/fourcc.h"
#include "common/isoread/track.h"
#include "common/media/media_type.h"
#include "common/media_guids.h"

HRESULT NullSampleEntry::GetMediaType(int index, CMediaType* type) {
  if (!m_owner) return E_UNEXPECTED;
  if (index != 0 || Type() != FourCC("tx3g")) return VFW_S_NO_MORE_ITEMS;
  SUBTITLEINFO format{};
  format.dwOffset = sizeof format;
  // Fills the whole field, so Language() must supply at least that many characters.
  std::copy_n(m_owner->Language(), sizeof format.IsoLang, format.IsoLang);

  type->InitMediaType();
  type->SetType(MEDIATYPE_Subtitle);
  type->SetSubtype(MEDIASUBTYPE_UTF8);
  type->SetSampleSize(1);
  type->SetFormatType(FORMAT_SubtitleInfo);
  return type->SetFormat(BytesOfObject(format));
}
