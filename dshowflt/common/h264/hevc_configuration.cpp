/*
 * Builds 'hvcC' records from H.265 start codes and turns them back. BuildHvcC parses the parameter
 * sets, writes the fixed fields from them, appends one array for each unit type present, and puts
 * the box header in front last. ParseHvcC takes a box or a bare record and collects its units
 * behind start codes, and HvcCToAnnexB keeps only those.
 */
#include "common/h264/hevc_configuration.h"

#include <algorithm>

#include "common/fourcc.h"
#include "common/h264/mini_parser_h265.h"
#include "common/h264/nal_units.h"
#include "common/media/byte_search.h"
#include "common/result.h"

namespace {

constexpr uint32_t kHvcCBox = FourCC("hvcC");
// The fixed fields fill bytes 0 to 21, and the number of arrays follows them.
constexpr size_t kArrayCountPosition = 22;
constexpr uint8_t kArrayTypes[] = {kHevcVps, kHevcSps, kHevcPps, kHevcPrefixSei};
constexpr uint8_t kArrayComplete = 0x80;

HRESULT AppendFixedFields(CBuffer* record, const HevcProfileTierLevel& profile,
                          const HevcSps& sps) {
  RETURN_IF_FAILED(record->AppendByte(1));  // configurationVersion
  // Two bits, one bit and five bits: space 0, tier 1 and profile 1 make 0x21.
  RETURN_IF_FAILED(
      record->AppendByte(profile.profileSpace << 6 | profile.tier << 5 | profile.profileIdc));
  RETURN_IF_FAILED(record->Append(BigEndian<4>(profile.compatibilityFlags)));
  RETURN_IF_FAILED(
      record->AppendByte(profile.progressiveSource << 7 | profile.interlacedSource << 6 |
                         profile.nonPackedConstraint << 5 | profile.frameOnlyConstraint << 4));
  RETURN_IF_FAILED(record->Append(BigEndian<5>(0)));  // further constraints
  RETURN_IF_FAILED(record->AppendByte(profile.levelIdc));
  // The value has 12 bits, and the four reserved bits above it are ones.
  RETURN_IF_FAILED(record->Append(BigEndian<2>(0xF000 | sps.vui.minSpatialSegmentationIdc)));
  RETURN_IF_FAILED(record->AppendByte(0xFC));  // parallelismType: unknown
  RETURN_IF_FAILED(record->AppendByte(0xFC | sps.chromaFormatIdc));
  // The depth less 8 in the low three bits: 10 bits per sample give 0xFA.
  RETURN_IF_FAILED(record->AppendByte(0xF8 | sps.bitDepthLumaMinus8));
  RETURN_IF_FAILED(record->AppendByte(0xF8 | sps.bitDepthChromaMinus8));
  RETURN_IF_FAILED(record->Append(BigEndian<2>(0)));                     // avgFrameRate
  // The upper bits stay 0, which leaves the frame rate mode and the number of temporal layers
  // unknown.
  RETURN_IF_FAILED(record->AppendByte(sps.temporalIdNesting << 2 | 3));  // lengths of 4 bytes
  return record->AppendByte(0);                                          // numOfArrays
}

// Adds the array of all units of a type to a record, unless there are none.
HRESULT AppendHvcCNalArray(CBuffer* record, uint8_t nalType, ByteView startCodes, bool isHev1) {
  if (FindH265NalUnit(startCodes, nalType).empty()) return S_OK;
  // The position counts from the start of the record, so the box header must not be there yet.
  ++record->MutableView()[kArrayCountPosition];
  // With 'hev1' parameter sets may also come in the samples, and SEI may do so with either code,
  // so those arrays cannot claim to be complete. A VPS array, type 32, is marked 0xA0 for 'hvc1'
  // and 0x20 for 'hev1'.
  const bool complete = !isHev1 && nalType != kHevcPrefixSei;
  RETURN_IF_FAILED(record->AppendByte(nalType | (complete ? kArrayComplete : 0)));
  const int32_t countPosition = record->Used();
  RETURN_IF_FAILED(record->Append(BigEndian<2>(0)));

  uint32_t count = 0;
  NalUnitWalker walker(startCodes);
  for (ByteView unit; !(unit = walker.Next()).empty();) {
    if (HevcNalType(unit[0]) != nalType) continue;
    // The count field has 16 bits.
    if (++count > UINT16_MAX) return VFW_E_INVALID_MEDIA_TYPE;
    RETURN_IF_FAILED(WriteLengthPrefixedNalUnit(record, unit));
  }
  std::ranges::copy(BigEndian<2>(count), record->MutableView().begin() + countPosition);
  return S_OK;
}

// Reads 22 bytes in all and so leaves the cursor at the number of arrays.
void ReadFixedFields(ByteCursor* record, HvcCInfo* info) {
  info->configurationVersion = record->ReadU8();
  const uint8_t profile = record->ReadU8();
  info->profileSpace = profile >> 6;
  info->tier = profile >> 5 & 1;
  info->profileIdc = profile & 31;
  record->Skip(4 + 6);  // compatibility and constraint flags
  info->levelIdc = record->ReadU8();
  record->Skip(8);  // from min_spatial_segmentation_idc to avgFrameRate
  info->nalLengthSize = (record->ReadU8() & 3) + 1;
}

}  // namespace

ByteView FindH265NalUnit(ByteView startCodes, uint8_t nalType) {
  for (NalUnitWalker walker(startCodes);;) {
    const ByteView unit = walker.Next();
    // Unlike FindNalUnit, this keeps the header byte. The empty unit at the end of the walk is the
    // answer when the type is missing.
    if (unit.empty() || HevcNalType(unit[0]) == nalType) return unit;
  }
}

HRESULT BuildHvcC(ByteView startCodes, CBuffer* output, H265Form form) {
  if (!output) return E_POINTER;
  CMiniParserH265 parser;
  MiniParserFormatInfo info;
  // Checked before the output is cleared, so unusable parameter sets leave the old contents alone.
  if (parser.AddParameterSet(&info, startCodes) != S_OK) return E_INVALIDARG;

  output->Clear();
  RETURN_IF_FAILED(ReserveForNalUnits(output, startCodes));
  RETURN_IF_FAILED(AppendFixedFields(output, parser.Vps().profile, parser.Sps()));
  const bool isHev1 = form == H265Form::IsoHev1 || form == H265Form::Hev1;
  for (const uint8_t nalType : kArrayTypes) {
    RETURN_IF_FAILED(AppendHvcCNalArray(output, nalType, startCodes, isHev1));
  }
  return HasHvcCBox(form) ? WrapInHvcCBox(output) : S_OK;
}

HRESULT WrapInHvcCBox(CBuffer* record) {
  CBuffer box;
  // The size includes the header: a record of 100 bytes gives 108.
  RETURN_IF_FAILED(box.Append(BigEndian<4>(kBoxHeaderSize + record->Used())));
  RETURN_IF_FAILED(box.Append(BigEndian<4>(kHvcCBox)));
  RETURN_IF_FAILED(box.Append(record->View()));
  // The box is put together apart, because its last part is a view of the record that it replaces.
  return record->Set(box.View());
}

HRESULT ParseHvcC(HvcCInfo* info, ByteView bytes) {
  info->startCodes.Clear();
  const HRESULT found = FindTaggedBox(bytes, kHvcCBox, &bytes);
  // Without a box the bytes themselves are taken for the record; a box with nothing in it is
  // refused.
  if (FAILED(found) || (found == S_OK && bytes.empty())) return VFW_E_INVALID_MEDIA_TYPE;
  if (bytes.size() <= kArrayCountPosition) return E_FAIL;
  RETURN_IF_FAILED(ReserveForNalUnits(&info->startCodes, bytes));

  ByteCursor record(bytes);
  ReadFixedFields(&record, info);
  for (int arrays = record.ReadU8(); arrays > 0; --arrays) {
    // The type is not needed, because each unit carries it in its own header.
    record.Skip(1);  // completeness and type
    for (int units = record.ReadU16(); units > 0; --units) {
      const ByteView unit = record.ReadBytes(record.ReadU16());
      // Asked before the unit is written, so no cut unit gets among the start codes.
      if (!record.Ok()) return E_FAIL;
      RETURN_IF_FAILED(WriteStartCodeNalUnit(&info->startCodes, unit));
    }
  }
  // Catches a record that ends inside the header of an array, where the loop over units has
  // nothing to check.
  return record.Ok() ? S_OK : E_FAIL;
}

HRESULT HvcCToAnnexB(ByteView bytes, CBuffer* startCodes) {
  HvcCInfo info;
  const HRESULT hr = ParseHvcC(&info, bytes);
  // The various failures of ParseHvcC become one, but lack of memory is no fault of the type and
  // stays apart.
  if (FAILED(hr)) return hr == E_OUTOFMEMORY ? hr : VFW_E_INVALID_MEDIA_TYPE;
  return startCodes->Set(info.startCodes.View());
}
