#include "isomux/boxes/text_sample_entries.h"

namespace {

constexpr uint16_t kFontId = 1;
constexpr std::string_view kFontName = "Arial";

}  // namespace

HRESULT CTextSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CSampleEntry::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(1));  // display flags
  RETURN_IF_FAILED(sink->WriteU32(1));  // justification: centred
  return sink->WriteZeros<35>();        // no colours, text box or font
}

HRESULT CFontTableBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU16(1));  // entry count
  RETURN_IF_FAILED(sink->WriteU16(kFontId));
  RETURN_IF_FAILED(sink->WriteU8(kFontName.size()));
  return sink->Write(BytesOfText(kFontName));
}

uint64_t CFontTableBox::GetSize(uint64_t extra) const {
  return CBox::GetSize(extra + 5 + kFontName.size());
}

HRESULT CTX3GSampleEntry::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CSampleEntry::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(0));           // display flags
  RETURN_IF_FAILED(sink->WriteU8(0));            // horizontal justification: left
  RETURN_IF_FAILED(sink->WriteU8(0xFF));         // vertical justification: bottom
  RETURN_IF_FAILED(sink->WriteU32(0x000000FF));  // background, RGBA
  RETURN_IF_FAILED(sink->WriteZeros<8>());       // text box
  RETURN_IF_FAILED(sink->WriteZeros<4>());       // first and last character of the style
  RETURN_IF_FAILED(sink->WriteU16(kFontId));
  RETURN_IF_FAILED(sink->WriteU8(0));   // face: plain
  RETURN_IF_FAILED(sink->WriteU8(16));  // font size
  return sink->WriteU32(0xFFFFFFFF);    // text, RGBA
}
