// Media types and units as the tests of both codecs spell them.
#pragma once

#include <functional>

#include "common/fourcc.h"
#include "common/media/media_type.h"
#include "common/media/picture_type.h"
#include "support/test_bytes.h"

constexpr GUID Fourcc(const char (&code)[5]) { return FourccSubtype(FourCC(code)); }
constexpr GUID Iso(const char (&code)[5]) { return IsoSubtype(FourCC(code)); }

// 320 by 240, with the sequence header where the format type has it.
CMediaType CodecType(const GUID& subtype, ByteView sequenceHeader,
                     const GUID& formatType = FORMAT_VideoInfo);

// Checks the subtype, biCompression, biSize and all that follows the bitmap header.
void ExpectCodecType(const CMediaType& type, const GUID& subtype, ByteView sequenceHeader);

// Each unit behind 00 00 00 01, or behind its length.
Bytes StartCodes(std::initializer_list<ByteView> units);
Bytes LengthPrefixed(size_t lengthSize, std::initializer_list<ByteView> units);

// A NAL unit from its header in hex and its fields: "0110" bit by bit, "16:720" a width and a
// value, "ue:5" an Exp-Golomb code, "3*ue:0" one of these repeated.
Bytes NalUnit(std::string_view header, const std::string& fields);

// The first box of a type in a file, with its header.
Bytes BoxOfClip(const std::string& clip, const char (&type)[5]);

// The picture types that a parser finds in the packets of a clip, such as "IPBB".
std::string ParsePictureTypes(CBaseParser* parser, const std::string& clip);

// Fails each allocation of a conversion in turn, which must then answer E_OUTOFMEMORY.
void ExpectSurvivesLackOfMemory(const CMediaType& type,
                                const std::function<HRESULT(CMediaType*)>& convert);
