// DirectShow's media types, time formats and classes.
#pragma once

#include "platform/posix/types.h"

// Gives the fixed ids that filters and the graph compare when they agree on a connection, choose a
// unit for positions or ask for an object. They are matched as whole values, so a wrong digit
// still compiles but makes the comparison fail. All are evaluated at compile time, so static data
// elsewhere can use them without regard to the order of initialisation.
inline constexpr GUID MEDIATYPE_Video = GuidLiteral("73646976-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Audio = GuidLiteral("73647561-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Text = GuidLiteral("73747874-0000-0010-8000-00AA00389B71");
inline constexpr GUID MEDIATYPE_Stream = GuidLiteral("E436EB83-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID MEDIATYPE_AUXLine21Data = GuidLiteral("670AEA80-3A82-11D0-B79B-00AA003767A7");

inline constexpr GUID MEDIASUBTYPE_PCM = GuidLiteral("00000001-0000-0010-8000-00AA00389B71");

// The format id tells which structure the format block of a media type holds, so it must be
// checked before the block is cast.
inline constexpr GUID FORMAT_None = GuidLiteral("0F6417D6-C318-11D0-A43F-00A0C9223196");
inline constexpr GUID FORMAT_VideoInfo = GuidLiteral("05589F80-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_WaveFormatEx = GuidLiteral("05589F81-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_MPEGVideo = GuidLiteral("05589F82-C356-11CE-BF01-00AA0055595A");
inline constexpr GUID FORMAT_VideoInfo2 = GuidLiteral("F72A76A0-EB0A-11D0-ACE4-0000C0CC16BA");
inline constexpr GUID FORMAT_MPEG2Video = GuidLiteral("E06D80E3-DB46-11CF-B4D1-00805F6CBBEA");

inline constexpr GUID TIME_FORMAT_NONE = GuidLiteral("00000000-0000-0000-0000-000000000000");
inline constexpr GUID TIME_FORMAT_FRAME = GuidLiteral("7B785570-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_BYTE = GuidLiteral("7B785571-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_SAMPLE = GuidLiteral("7B785572-8C82-11CF-BC0C-00AA00AC74F6");
inline constexpr GUID TIME_FORMAT_FIELD = GuidLiteral("7B785573-8C82-11CF-BC0C-00AA00AC74F6");
// Counts in units of 100 ns, so one second is 10,000,000.
inline constexpr GUID TIME_FORMAT_MEDIA_TIME = GuidLiteral("7B785574-8C82-11CF-BC0C-00AA00AC74F6");

inline constexpr GUID CLSID_FilterGraph = GuidLiteral("E436EBB3-524F-11CE-9F53-0020AF0BA770");
inline constexpr GUID CLSID_MemoryAllocator = GuidLiteral("1E651CC0-B199-11D0-8212-00C04FC32C45");
