#pragma once

#include "common/h264/hevc_parameter_sets.h"
#include "common/h264/mini_parser.h"
#include "common/media/picture_type.h"

// What CMiniParserH265::AddParameterSet answers while a kind of parameter set is missing.
inline constexpr HRESULT kParameterSetsIncomplete = 2;

// What it answers for a slice or a sample whose picture type it cannot tell.
inline constexpr PictureType kSliceUnreadable{6};

// Holds the last VPS, SPS and PPS that it has read of an H.265 stream; identifiers are not matched.
class CMiniParserH265 : public CMiniParser {
 public:
  // The three sets must come in one call, though the start code of the VPS may begin in the last.
  HRESULT Parse(ByteView bytes) override;
  HRESULT GetMediaType(CMediaType* type) override;

  // Reads the sets among start-code units until it has seen all three kinds, then fills `info` and
  // answers S_OK. A VPS or SPS counts only when a start code shows where it ends.
  HRESULT AddParameterSet(MiniParserFormatInfo* info, ByteView bytes);
  HRESULT GetFormatInfo(MiniParserFormatInfo* info) const;

  // From the bytes behind the NAL header.
  HRESULT ParseVPSBytes(ByteView payload);
  HRESULT ParseSPSBytes(ByteView payload);
  HRESULT ParsePPSBytes(ByteView payload);

  // I, P, B or kSliceUnreadable, for a slice's NAL unit with its header. A segment that is
  // not its picture's first counts as B.
  PictureType GetSlicePictureType(ByteView unit) const;
  // The same for a sample that begins with a start code.
  PictureType GetAnnexBPictureType(ByteView sample) const;
  bool IsFirstSliceSegment(ByteView unit) const;

  const HevcVps& Vps() const { return m_vps; }
  const HevcSps& Sps() const { return m_sps; }
  const HevcPps& Pps() const { return m_pps; }

 private:
  // The bytes up to the unit that completes the three kinds, with the start code behind it.
  std::optional<ByteView> ReadParameterSets(ByteView bytes);
  std::optional<HevcSliceHeaderStart> ReadSliceHeader(ByteView unit) const;

  CBuffer m_carried;  // the end of the last call's bytes
  HevcVps m_vps;
  HevcSps m_sps;
  HevcPps m_pps;
};
