#pragma once

#include "common/persist/encoder.h"

// Base64 (RFC 4648), with a line feed after every 72 characters.
//
// Decoding skips white space and ends at the first '='. After any other character outside the
// alphabet the encoder produces nothing until Reset.
class CQXBase64Encoder : public CQXEncBase {
 public:
  // Without the line feeds.
  static constexpr int64_t EncodedSize(int64_t bytes) { return (bytes + 2) / 3 * 4; }
  static constexpr int64_t DecodedSize(int64_t characters) { return (characters + 3) / 4 * 3; }

  // 0 for an output that is smaller than DecodedSize.
  int32_t Decode(ByteView text, MutableByteView output = {}) override;
  void Reset() override;

 private:
  struct State {
    uint32_t bits = 0;  // the low `bitCount` of them are still to be put
    int bitCount = 0;
    int column = 0;
    bool paddingSeen = false;
  };

  void EncodeByte(uint8_t byte) override;
  void FinishEncode() override;
  void DecodeByte(uint8_t character) override;
  void PutCharacter(char character);

  State m_state;
};
