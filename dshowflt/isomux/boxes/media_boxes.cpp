#include "isomux/boxes/media_boxes.h"

#include "isomux/boxes/modified_utf8.h"

namespace {

constexpr struct {
  uint32_t type;
  const char* name;
} kHandlers[] = {
    {FourCC("vide"), "Video Media Handler"},
    {FourCC("soun"), "Audio Media Handler"},
    {FourCC("sbtl"), "Subtitle Media Handler"},
};

const char* HandlerName(uint32_t type) {
  for (const auto& handler : kHandlers) {
    if (handler.type == type) return handler.name;
  }
  return "";
}

}  // namespace

HRESULT CHandlerReferenceBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(0));  // pre_defined
  RETURN_IF_FAILED(sink->WriteU32(m_handlerType));
  RETURN_IF_FAILED(sink->WriteZeros<12>());  // reserved
  return sink->WriteModifiedUtf8String(HandlerName(m_handlerType));
}

uint64_t CHandlerReferenceBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + 20 + GetModifiedUtf8Size(HandlerName(m_handlerType)));
}

HRESULT CVideoMediaHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU16(0));  // graphicsmode
  return sink->WriteZeros<6>();         // opcolor
}

HRESULT CSoundMediaHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU16(0));  // balance
  return sink->WriteU16(0);             // reserved
}

HRESULT CDataEntryUrlBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  return GetLocation() ? sink->WriteModifiedUtf8String(GetLocation()) : S_OK;
}

uint64_t CDataEntryUrlBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + GetModifiedUtf8Size(GetLocation()));
}
