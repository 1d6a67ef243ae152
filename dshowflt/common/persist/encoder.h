#pragma once

#include "common/buffer.h"

// The base of the encoders between bytes and text. Their operations answer counts of bytes.
//
// A call with an output is complete in itself, and stops without complaint when the output is full.
// Calls without one collect in the encoder's own buffer, which grows as needed: the input may then
// come in pieces, and the answer counts everything since the last GetEncoded or GetDecoded.
// A change between encoding and decoding starts afresh.
class CQXEncBase : public CBuffer {
 public:
  virtual int32_t Encode(ByteView source, MutableByteView output = {});
  virtual int32_t Decode(ByteView text, MutableByteView output = {});

  // The same for the UTF-8 form of a wide text; 0 when it cannot be converted.
  int32_t EncodeWideText(WideStringView text, MutableByteView output = {});
  int32_t DecodeWideText(WideStringView text, MutableByteView output = {});

  // Move the result out of the own buffer and reset. -1 when there is none or it does not fit.
  int32_t GetEncoded(MutableByteView output);
  int32_t GetDecoded(MutableByteView output) { return GetEncoded(output); }

  // Whether the own buffer lacks some of the result because it could not grow.
  bool WasCutShort() const { return m_cutShort; }

  virtual void Reset();

 protected:
  static constexpr int32_t kLineLength = 72;
  static constexpr int32_t kGrowth = 1240;
  static constexpr std::string_view kHexDigits = "0123456789ABCDEF";

  CQXEncBase() = default;

  // The steps of Encode and Decode, for an encoder that does not replace those.
  virtual void EncodeByte(uint8_t /*byte*/) {}
  virtual void DecodeByte(uint8_t /*character*/) {}
  // Puts what ends the text, but keeps the state: the next piece carries on in place of that end.
  virtual void FinishEncode() {}

  void Put(uint8_t byte);
  void Put(ByteView bytes);
  // Ignores all further input, also that of later calls, until Reset.
  void Reject() { m_rejected = true; }

  // Makes room for `count` more bytes in the own buffer and answers the count, or -1.
  int32_t Grow(int32_t count);
  // Replaces a null output by the own buffer.
  bool PrepareOutput(MutableByteView* output);

 private:
  using Step = void (CQXEncBase::*)(uint8_t);
  using Operation = int32_t (CQXEncBase::*)(ByteView, MutableByteView);

  bool Begin(Step step, MutableByteView output);
  void Feed(ByteView input);
  int32_t End();
  int32_t RunOnUtf8(Operation operation, WideStringView text, MutableByteView output);

  Step m_step = nullptr;
  MutableByteView m_output;
  bool m_ownsOutput = false;
  int32_t m_position = 0;
  int32_t m_resumePosition = 0;
  bool m_cutShort = false;
  bool m_rejected = false;
};
