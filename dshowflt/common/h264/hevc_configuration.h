// The decoder configuration of H.265: building an 'hvcC' record from parameter sets, and reading
// one.
#pragma once

#include "common/buffer.h"

// The forms in which a media type holds the configuration. 'hvc1' promises that it has all the
// parameter sets; with 'hev1' more may come in the samples.
enum class H265Form {
  IsoHvc1,  // the ISO-typed subtypes have an 'hvcC' box
  Hvc1,     // the others the bare record
  IsoHev1,
  Hev1,
  StartCodes,
};

constexpr bool HasHvcCBox(H265Form form) {
  return form == H265Form::IsoHvc1 || form == H265Form::IsoHev1;
}

// The first unit of a type among start-code units, with its header; empty when there is none.
ByteView FindH265NalUnit(ByteView startCodes, uint8_t nalType);

// Sets `output` to the record or the box for start-code units, which must not lie in it.
// E_INVALIDARG when the VPS, SPS or PPS is missing; VFW_E_INVALID_MEDIA_TYPE when the units are too
// many or too long for a record.
HRESULT BuildHvcC(ByteView startCodes, CBuffer* output, H265Form form);
// Puts a box header before a record.
HRESULT WrapInHvcCBox(CBuffer* record);

struct HvcCInfo {
  uint8_t nalLengthSize = 4;
  uint8_t configurationVersion = 0;
  uint8_t profileSpace = 0;
  bool tier = false;
  uint8_t profileIdc = 0;
  uint8_t levelIdc = 0;
  CBuffer startCodes;  // the units of all arrays, each behind 00 00 00 01
};

// Reads the 'hvcC' box among `bytes`, or else takes them as the record. VFW_E_INVALID_MEDIA_TYPE
// for a box that is empty or not whole, E_FAIL for a record that is cut short.
HRESULT ParseHvcC(HvcCInfo* info, ByteView bytes);
// The units alone, and VFW_E_INVALID_MEDIA_TYPE for both faults.
HRESULT HvcCToAnnexB(ByteView bytes, CBuffer* startCodes);
