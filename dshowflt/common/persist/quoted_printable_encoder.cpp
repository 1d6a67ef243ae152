#include "common/persist/quoted_printable_encoder.h"

#include <algorithm>
#include <utility>

namespace {

// Besides the equals sign, these are the characters that some mail gateways change.
constexpr std::string_view kUnsafePrintables = "!\"#$=@[\\]^`{|}~";

bool IsSafe(uint8_t byte) {
  return byte >= ' ' && byte <= '~' && kUnsafePrintables.find(byte) == kUnsafePrintables.npos;
}

bool IsBlank(uint8_t character) { return character == ' ' || character == '\t'; }

// How many of the characters stay on this line: up to the last space, and never half an escape.
size_t FoldPosition(ByteView room) {
  for (size_t end = room.size(); end > 0; --end) {
    if (room[end - 1] == ' ') return end;
  }
  const ByteView lastTwo = room.last(2);
  return room.size() - (lastTwo.end() - std::ranges::find(lastTwo, '='));
}

}  // namespace

void CQXQPEncoder::Reset() {
  CQXEncBase::Reset();
  m_line = {};
}

void CQXQPEncoder::EncodeByte(uint8_t byte) {
  if (byte == '\r') return;
  if (byte == '\n') return EndLine();
  if (IsSafe(byte)) {
    m_line.Append(byte);
  } else {
    AppendEscape(byte);
  }
  while (m_line.length > kLineLength) FoldLine();
}

void CQXQPEncoder::FinishEncode() {
  if (m_line.length == 0) return;
  const Line kept = m_line;
  EndLine();
  m_line = kept;
}

void CQXQPEncoder::AppendEscape(uint8_t byte) {
  m_line.Append('=');
  m_line.Append(kHexDigits[byte >> 4]);
  m_line.Append(kHexDigits[byte & 15]);
}

void CQXQPEncoder::EndLine() {
  if (m_line.length > 0 && m_line.View().back() == ' ') {
    --m_line.length;
    AppendEscape(' ');
  }
  while (m_line.length >= kLineLength) FoldLine();
  CopyLine();
  Put('\n');
}

void CQXQPEncoder::FoldLine() {
  const Line whole = std::exchange(m_line, {});
  const size_t position = FoldPosition(whole.View().first(kLineLength - 1));
  Put(whole.View().first(position));
  Put(BytesOfText("=\n"));
  for (const uint8_t character : whole.View().subspan(position)) m_line.Append(character);
}

void CQXQPEncoder::CopyLine() {
  Put(m_line.View());
  m_line.length = 0;
}

void CQXQPEncoder::DecodeByte(uint8_t character) {
  if (m_line.length > 0 && ContinueHeld(character)) return;
  CopyLine();
  if (IsBlank(character)) {
    Hold(character, Held::Blanks);
  } else if (character == '=') {
    Hold(character, Held::EqualsSign);
  } else if (character != '\r') {
    Put(character);
  }
}

// Whether the character belongs with those held. If not, they stand for themselves.
bool CQXQPEncoder::ContinueHeld(uint8_t character) {
  const size_t digit = kHexDigits.find(character);
  const bool isDigit = digit != kHexDigits.npos;
  if (m_held == Held::EqualsSignAndDigit) {
    if (!isDigit) return false;
    Put(static_cast<uint8_t>(kHexDigits.find(m_line.View().back()) << 4 | digit));
    m_line.length = 0;
  } else if (character == '\n') {
    if (m_held == Held::Blanks) Put('\n');
    m_line.length = 0;
  } else if (isDigit && m_held == Held::EqualsSign) {
    Hold(character, Held::EqualsSignAndDigit);
  } else if (IsBlank(character) && m_line.length < m_line.characters.size()) {
    Hold(character, m_held == Held::Blanks ? Held::Blanks : Held::EqualsSignAndBlanks);
  } else {
    return character == '\r';
  }
  return true;
}

void CQXQPEncoder::Hold(uint8_t character, Held held) {
  m_line.Append(character);
  m_held = held;
}
