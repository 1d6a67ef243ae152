#pragma once

#include <array>

#include "common/persist/encoder.h"

// Quoted-printable text in lines of at most 72 characters, each ended by a line feed. Carriage
// returns are dropped both ways.
//
// Decoding drops white space at the end of a line and an escape that the input leaves open, and
// passes through whatever is not a proper escape.
class CQXQPEncoder : public CQXEncBase {
 public:
  void Reset() override;

 private:
  // Characters whose fate depends on what follows them.
  struct Line {
    ByteView View() const { return {characters.data(), length}; }
    void Append(uint8_t character) { characters[length++] = character; }

    std::array<uint8_t, 100> characters{};
    size_t length = 0;
  };

  enum class Held { Blanks, EqualsSign, EqualsSignAndBlanks, EqualsSignAndDigit };

  void EncodeByte(uint8_t byte) override;
  void FinishEncode() override;
  void AppendEscape(uint8_t byte);
  void EndLine();
  void FoldLine();
  void CopyLine();

  void DecodeByte(uint8_t character) override;
  bool ContinueHeld(uint8_t character);
  void Hold(uint8_t character, Held held);

  Line m_line;
  Held m_held = Held::Blanks;  // what the line holds while decoding, if anything
};
