#include "isomux/boxes/header_boxes.h"

namespace {

// 16.16 fixed point.
constexpr uint32_t kOne = 0x00010000;
constexpr uint32_t kMinusOne = 0xFFFF0000;

// Maps (p, q) to (a p + c q + x, b p + d q + y).
struct Matrix {
  uint32_t a, b, c, d, x, y;
};
constexpr Matrix kUnity = {kOne, 0, 0, kOne, 0, 0};

HRESULT WriteMatrix(CBoxStream* sink, const Matrix& m) {
  return sink->WriteU32s({m.a, m.b, 0, m.c, m.d, 0, m.x, m.y, 0x40000000});
}

Matrix RotationMatrix(uint32_t degrees, uint32_t width, uint32_t height) {
  switch (degrees) {
    case 90:
      return {0, kOne, kMinusOne, 0, height, 0};
    case 180:
      return {kMinusOne, 0, 0, kMinusOne, width, 0};
    case 270:
      return {0, kMinusOne, kOne, 0, height, width};
    default:
      return kUnity;
  }
}

const char* LanguageOrEnglish(const char* language) {
  return language && std::string_view(language).size() == 3 ? language : "eng";
}

}  // namespace

CTimedHeaderBox::CTimedHeaderBox(uint32_t type, uint8_t version, uint32_t flags, uint64_t creation,
                                 uint64_t modification)
    : CFullBox(type, version, flags), m_creation(creation), m_modification(modification) {
  MakeRoomForTime(creation);
  MakeRoomForTime(modification);
}

void CTimedHeaderBox::SetDuration(uint64_t duration) {
  m_duration = duration;
  MakeRoomForTime(duration);
}

HRESULT CTimedHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CFullBox::WriteHeader(sink));
  RETURN_IF_FAILED(WriteTime(sink, m_creation));
  return WriteTime(sink, m_modification);
}

uint64_t CTimedHeaderBox::GetSize(uint64_t extra) const {
  return CFullBox::GetSize(extra + 3 * GetTimeSize());
}

HRESULT CMovieHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CTimedHeaderBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(kTimescale));
  RETURN_IF_FAILED(WriteTime(sink, GetDuration()));
  RETURN_IF_FAILED(sink->WriteU32(kOne));    // rate
  RETURN_IF_FAILED(sink->WriteU16(0x0100));  // volume
  RETURN_IF_FAILED(sink->WriteZeros<10>());  // reserved
  RETURN_IF_FAILED(WriteMatrix(sink, kUnity));
  RETURN_IF_FAILED(sink->WriteZeros<24>());  // pre_defined
  return sink->WriteU32(m_nextTrackId);
}

CTrackHeaderBox::CTrackHeaderBox(uint8_t version, uint32_t flags, uint32_t trackId, uint16_t volume,
                                 uint32_t width, uint32_t height, uint64_t creation,
                                 uint64_t modification)
    : CTimedHeaderBox(FourCC("tkhd"), version, flags, creation, modification),
      m_trackId(trackId),
      m_volume(volume),
      m_width(width),
      m_height(height) {}

HRESULT CTrackHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CTimedHeaderBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(m_trackId));
  RETURN_IF_FAILED(sink->WriteU32(0));  // reserved
  RETURN_IF_FAILED(WriteTime(sink, GetDuration()));
  RETURN_IF_FAILED(sink->WriteZeros<12>());  // reserved, layer, alternate_group
  RETURN_IF_FAILED(sink->WriteU16(m_volume));
  RETURN_IF_FAILED(sink->WriteU16(0));  // reserved
  RETURN_IF_FAILED(WriteMatrix(sink, RotationMatrix(m_rotation, m_width, m_height)));
  return sink->WriteU32s({m_width, m_height});
}

CMediaHeaderBox::CMediaHeaderBox(uint8_t version, uint32_t timescale, uint64_t creation,
                                 uint64_t modification, const char* language)
    : CTimedHeaderBox(FourCC("mdhd"), version, 0, creation, modification),
      m_timescale(timescale),
      m_language(PackLanguage(LanguageOrEnglish(language))) {}

HRESULT CMediaHeaderBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CTimedHeaderBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32(m_timescale));
  RETURN_IF_FAILED(WriteTime(sink, GetDuration()));
  RETURN_IF_FAILED(sink->WriteU16(m_language));
  return sink->WriteU16(0);  // pre_defined
}
