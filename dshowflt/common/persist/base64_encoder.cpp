#include "common/persist/base64_encoder.h"

namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kWhiteSpace = "\t\n\f\r ";

}  // namespace

void CQXBase64Encoder::Reset() {
  CQXEncBase::Reset();
  m_state = {};
}

void CQXBase64Encoder::PutCharacter(char character) {
  Put(character);
  m_state.column = (m_state.column + 1) % kLineLength;
  if (m_state.column == 0) Put('\n');
}

void CQXBase64Encoder::EncodeByte(uint8_t byte) {
  m_state.bits = m_state.bits << 8 | byte;
  m_state.bitCount += 8;
  while (m_state.bitCount >= 6) {
    m_state.bitCount -= 6;
    PutCharacter(kAlphabet[m_state.bits >> m_state.bitCount & 63]);
  }
}

void CQXBase64Encoder::FinishEncode() {
  if (m_state.bitCount == 0) return;
  const State kept = m_state;
  PutCharacter(kAlphabet[m_state.bits << (6 - m_state.bitCount) & 63]);
  while (m_state.column % 4 != 0) PutCharacter('=');
  m_state = kept;
}

int32_t CQXBase64Encoder::Decode(ByteView text, MutableByteView output) {
  if (output.data() && std::ssize(output) < DecodedSize(std::ssize(text))) return 0;
  return CQXEncBase::Decode(text, output);
}

void CQXBase64Encoder::DecodeByte(uint8_t character) {
  if (character == '=') m_state.paddingSeen = true;
  if (m_state.paddingSeen || kWhiteSpace.find(character) != kWhiteSpace.npos) return;
  const size_t value = kAlphabet.find(character);
  if (value == kAlphabet.npos) return Reject();
  m_state.bits = m_state.bits << 6 | value;
  m_state.bitCount += 6;
  if (m_state.bitCount >= 8) {
    m_state.bitCount -= 8;
    Put(static_cast<uint8_t>(m_state.bits >> m_state.bitCount));
  }
}
