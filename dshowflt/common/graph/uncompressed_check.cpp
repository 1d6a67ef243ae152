#include "common/graph/uncompressed_check.h"

#include "common/byte_cursor.h"
#include "common/media/palette.h"
#include "common/media/pixel_format.h"
#include "common/media/video_format.h"

namespace {

struct RgbRule {
  uint32_t flag;
  const GUID* subtype;
  WORD bitCount;
  bool mayBePlain;    // BI_RGB
  ColourMasks masks;  // with BI_BITFIELDS; zeros when that is not allowed
};

constexpr ColourMasks kRgb32Masks = {0xFF0000, 0x00FF00, 0x0000FF};

constexpr RgbRule kRgbRules[] = {
    {kAcceptRgb8Grey, &MEDIASUBTYPE_RGB8, 8, true, {}},
    {kAcceptRgb8, &MEDIASUBTYPE_RGB8, 8, true, {}},
    {kAcceptRgb555, &MEDIASUBTYPE_RGB555, 16, true, kRgb555Masks},
    {kAcceptRgb555, &MEDIASUBTYPE_ARGB1555, 16, true, kRgb555Masks},
    {kAcceptRgb565, &MEDIASUBTYPE_RGB565, 16, false, kRgb565Masks},
    {kAcceptRgb24, &MEDIASUBTYPE_RGB24, 24, true, {}},
    {kAcceptRgb32, &MEDIASUBTYPE_RGB32, 32, true, kRgb32Masks},
    {kAcceptRgb32, &MEDIASUBTYPE_ARGB32, 32, true, kRgb32Masks},
};

struct FourccRule {
  uint32_t flag;
  uint32_t code;
  WORD bitCount;
  Ratio block;  // the picture consists of whole ones
};

constexpr FourccRule kFourccRules[] = {
    {kAcceptYuy2, FourCC("YUY2"), 16, {2, 1}},   {kAcceptUyvy, FourCC("UYVY"), 16, {2, 1}},
    {kAcceptYuyv, FourCC("YUYV"), 16, {2, 1}},   {kAcceptYv12, FourCC("YV12"), 12, {2, 2}},
    {kAcceptIyu2, FourCC("IYU2"), 24, {1, 1}},   {kAcceptGrey12, FourCC("QGRY"), 12, {1, 1}},
    {kAcceptGrey16, FourCC("QGRY"), 16, {1, 1}},
};

bool Matches(const RgbRule& rule, const AM_MEDIA_TYPE& type, const BITMAPINFOHEADER& header) {
  if (type.subtype != *rule.subtype || header.biBitCount != rule.bitCount) return false;
  if (rule.flag == kAcceptRgb8Grey && !IsGreyPaletteVideoType(type)) return false;
  if (header.biCompression == BI_RGB) return rule.mayBePlain;
  ByteCursor bitmap(GetVideoBitmapBytes(type));
  bitmap.Skip(sizeof header);
  return header.biCompression == BI_BITFIELDS && rule.masks != ColourMasks() &&
         bitmap.ReadObject<ColourMasks>() == rule.masks;
}

bool Matches(const FourccRule& rule, const AM_MEDIA_TYPE& type, const BITMAPINFOHEADER& header) {
  return type.subtype == FourccSubtype(rule.code) && header.biBitCount == rule.bitCount &&
         header.biWidth % rule.block.x == 0 && header.biHeight % rule.block.y == 0;
}

bool IsChosen(const GUID& formatType, VideoFormatChoice choice) {
  if (formatType == FORMAT_VideoInfo) return choice != VideoFormatChoice::VideoInfo2;
  return formatType == FORMAT_VideoInfo2 && choice != VideoFormatChoice::VideoInfo;
}

}  // namespace

HRESULT CheckUncompressedVideoType(const AM_MEDIA_TYPE& type, uint32_t accepted,
                                   VideoFormatChoice choice) {
  if (type.majortype != MEDIATYPE_Video || !IsChosen(type.formattype, choice) ||
      !(accepted & kAcceptAllUncompressed))
    return VFW_E_TYPE_NOT_ACCEPTED;
  const BITMAPINFOHEADER* header = GetVideoBitmapInfoHeader(type);
  if (!header) return VFW_E_INVALID_MEDIA_TYPE;

  const auto applies = [&](const auto& rule) {
    return accepted & rule.flag && Matches(rule, type, *header);
  };
  return std::ranges::any_of(kRgbRules, applies) || std::ranges::any_of(kFourccRules, applies)
             ? S_OK
             : VFW_E_TYPE_NOT_ACCEPTED;
}
