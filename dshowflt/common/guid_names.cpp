#include "common/guid_names.h"

#include "common/fourcc.h"
#include "common/guid_text.h"
#include "common/media_guids.h"
#include "common/text_ring.h"

namespace {

struct GuidText {
  GUID guid;
  const char* text;
};

constexpr GuidText kPlainGuids[] = {
    {GUID{}, "GUID_NULL"},
    {GuidLiteral("5FE31118-25FB-4D77-BC62-3D9CC32BBE67"), "MEDIASUBTYPE_UDPStream"},
};

constexpr GuidText kMajorTypes[] = {
    {FourccSubtype(FourCC("vids")), "MEDIATYPE_Video"},
    {FourccSubtype(FourCC("auds")), "MEDIATYPE_Audio"},
    {FourccSubtype(FourCC("txts")), "MEDIATYPE_Text"},
    {FourccSubtype(FourCC("mids")), "MEDIATYPE_Midi"},
    {GuidLiteral("E436EB83-524F-11CE-9F53-0020AF0BA770"), "MEDIATYPE_Stream"},
    {FourccSubtype(FourCC("iavs")), "MEDIATYPE_Interleaved"},
    {FourccSubtype(FourCC("file")), "MEDIATYPE_File"},
    {FourccSubtype(FourCC("dmcs")), "MEDIATYPE_ScriptCommand"},
    {GuidLiteral("670AEA80-3A82-11D0-B79B-00AA003767A7"), "MEDIATYPE_AUXLine21Data"},
    {GuidLiteral("FB77E152-53B2-499C-B46B-509FC33EDFD7"), "MEDIATYPE_DTVCCData"},
    {GuidLiteral("B88B8A89-B049-4C80-ADCF-5898985E22C1"), "MEDIATYPE_MSTVCaption"},
    {GuidLiteral("F72A76E1-EB0A-11D0-ACE4-0000C0CC16BA"), "MEDIATYPE_VBI"},
    {GuidLiteral("0482DEE3-7817-11CF-8A03-00AA006ECB65"), "MEDIATYPE_Timecode"},
    {FourccSubtype(FourCC("mqrt")), "MEDIATYPE_QMRT"},
    {FourccSubtype(FourCC("urls")), "MEDIATYPE_URL_STREAM"},
};

constexpr GuidText kFormatTypes[] = {
    {GuidLiteral("05589F80-C356-11CE-BF01-00AA0055595A"), "FORMAT_VideoInfo"},
    {GuidLiteral("F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA"), "FORMAT_VideoInfo2"},
    {GuidLiteral("05589F81-C356-11CE-BF01-00AA0055595A"), "FORMAT_WaveFormatEx"},
    {GuidLiteral("E06D80E3-DB46-11CF-B4D1-00805F6CBBEA"), "FORMAT_MPEG2Video"},
    {GuidLiteral("E06D80E5-DB46-11CF-B4D1-00805F6CBBEA"), "FORMAT_MPEG2Audio"},
    {GuidLiteral("E06D80E6-DB46-11CF-B4D1-00805F6CBBEA"), "FORMAT_DVD_LPCMAudio"},
    {GuidLiteral("E06D80E4-DB46-11CF-B4D1-00805F6CBBEA"), "FORMAT_DolbyAC3"},
    {GuidLiteral("05589F84-C356-11CE-BF01-00AA0055595A"), "FORMAT_DvInfo"},
    {GuidLiteral("0F6417D6-C318-11D0-A43F-00A0C9223196"), "FORMAT_None"},
    {GuidLiteral("05589F82-C356-11CE-BF01-00AA0055595A"), "FORMAT_MPEGVideo"},
    {FORMAT_QGRYVideoInfo, "FORMAT_QGRYVideoInfo"},
    {GuidLiteral("05589F83-C356-11CE-BF01-00AA0055595A"), "FORMAT_MPEGStreams"},
};

// By the value of biCompression.
constexpr const char* kBitmapCompressions[] = {"RGB", "RLE8", "RLE4", "BITFIELDS", "JPEG", "PNG"};

constexpr GUID kAbsoluteTime = GuidLiteral("7B785575-8C82-11CF-BC0C-00AA00AC74F6");

constexpr struct {
  const GUID* format;
  const char* text;
  const char* identifier;
} kTimeFormats[] = {
    {&TIME_FORMAT_MEDIA_TIME, "Time", "TIME_FORMAT_MEDIA_TIME"},
    {&TIME_FORMAT_FRAME, "Frame", "TIME_FORMAT_FRAME"},
    {&TIME_FORMAT_BYTE, "Byte", "TIME_FORMAT_BYTE"},
    {&TIME_FORMAT_SAMPLE, "Sample", nullptr},
    {&TIME_FORMAT_FIELD, "Field", nullptr},
    {&TIME_FORMAT_NONE, "None", nullptr},
    {&kAbsoluteTime, "Absolute time", nullptr},
};

const char* NameIn(std::span<const GuidText> table, const GUID& guid,
                   const char* (*otherwise)(const GUID&)) {
  for (const GuidText& entry : table) {
    if (entry.guid == guid) return entry.text;
  }
  return otherwise(guid);
}

}  // namespace

const char* GuidRegistryForm(const GUID& guid) {
  thread_local TextRing<4, kGuidTextSize> ring;
  char text[kGuidTextSize];
  GuidToText(text, guid);
  return ring.Format("%s", text);
}

const char* GuidName(const GUID& guid) { return NameIn(kPlainGuids, guid, GuidRegistryForm); }

const char* MajorTypeName(const GUID& majorType) {
  return NameIn(kMajorTypes, majorType, GuidName);
}

const char* FormatTypeName(const GUID& formatType) {
  return NameIn(kFormatTypes, formatType, GuidName);
}

const char* BitmapSubtypeName(const GUID& subtype) {
  thread_local TextRing<4, 30> ring;
  if (!IsSameGuidTail(subtype, FourccSubtype(0))) return GuidName(subtype);
  if (subtype.Data1 < std::size(kBitmapCompressions)) return kBitmapCompressions[subtype.Data1];
  return ring.Format("0x%08X (%4.4s)", subtype.Data1, reinterpret_cast<const char*>(&subtype));
}

const char* TimeFormatName(const GUID& format) {
  for (const auto& entry : kTimeFormats) {
    if (entry.identifier && *entry.format == format) return entry.identifier;
  }
  return GuidRegistryForm(format);
}

const char* TimeFormatText(const GUID* format) {
  if (!format) return "(NULL)";
  for (const auto& entry : kTimeFormats) {
    if (*entry.format == *format) return entry.text;
  }
  return GuidName(*format);
}
