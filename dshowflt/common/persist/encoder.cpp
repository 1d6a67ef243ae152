#include "common/persist/encoder.h"

#include <algorithm>

int32_t CQXEncBase::Encode(ByteView source, MutableByteView output) {
  if (!Begin(&CQXEncBase::EncodeByte, output)) return 0;
  Feed(source);
  if (!m_rejected) FinishEncode();
  return End();
}

int32_t CQXEncBase::Decode(ByteView text, MutableByteView output) {
  if (!Begin(&CQXEncBase::DecodeByte, output)) return 0;
  Feed(text);
  return End();
}

bool CQXEncBase::Begin(Step step, MutableByteView output) {
  m_ownsOutput = output.data() == nullptr;
  const bool continues = m_ownsOutput && step == m_step;
  if (!continues && !m_rejected) Reset();
  m_step = step;
  if (!PrepareOutput(&output)) {
    m_cutShort = true;
    return false;
  }
  m_output = output.first(std::min<size_t>(output.size(), INT32_MAX));
  m_position = m_ownsOutput ? std::min(m_resumePosition, Used()) : 0;
  return true;
}

void CQXEncBase::Feed(ByteView input) {
  for (const uint8_t byte : input) {
    if (m_rejected || m_cutShort) break;
    (this->*m_step)(byte);
  }
  if (m_ownsOutput) m_resumePosition = m_position;
}

int32_t CQXEncBase::End() {
  if (m_ownsOutput) {
    SetUsed(m_position);
  } else if (!m_rejected) {
    Reset();
  }
  return m_position;
}

void CQXEncBase::Put(uint8_t byte) {
  if (m_position == std::ssize(m_output)) {
    if (m_ownsOutput) SetUsed(m_position);
    MutableByteView grown;
    m_cutShort = m_cutShort || !m_ownsOutput || !PrepareOutput(&grown);
    if (m_cutShort) return;
    m_output = grown;
  }
  m_output[m_position++] = byte;
}

void CQXEncBase::Put(ByteView bytes) {
  for (const uint8_t byte : bytes) Put(byte);
}

int32_t CQXEncBase::Grow(int32_t count) { return SUCCEEDED(Reserve(count)) ? count : -1; }

bool CQXEncBase::PrepareOutput(MutableByteView* output) {
  if (output->data()) return true;
  if (Grow(kGrowth) < 0) return false;
  *output = {Data(), static_cast<size_t>(Capacity())};
  return true;
}

int32_t CQXEncBase::GetEncoded(MutableByteView output) {
  if (!Data() || output.size() < View().size()) return -1;
  const int32_t count = Used();
  std::ranges::copy(View(), output.begin());
  Reset();
  return count;
}

void CQXEncBase::Reset() {
  Clear();
  m_resumePosition = 0;
  m_cutShort = m_rejected = false;
}

int32_t CQXEncBase::EncodeWideText(WideStringView text, MutableByteView output) {
  return RunOnUtf8(&CQXEncBase::Encode, text, output);
}

int32_t CQXEncBase::DecodeWideText(WideStringView text, MutableByteView output) {
  return RunOnUtf8(&CQXEncBase::Decode, text, output);
}

int32_t CQXEncBase::RunOnUtf8(Operation operation, WideStringView text, MutableByteView output) {
  CBuffer utf8;
  if (text.size() > INT32_MAX) return 0;
  if (FAILED(utf8.SetWide(text.data(), static_cast<int32_t>(text.size()), CP_UTF8))) return 0;
  utf8.TrimNul();
  return (this->*operation)(utf8.View(), output);
}
