/*
 * Exercises the Base64, quoted-printable and hexadecimal coders in two modes. Given an output
 * buffer, a call writes there and returns the length; without one, an encoder collects its output
 * in a buffer of its own, fetched later through GetEncoded, GetDecoded or View. An encoder keeps
 * state between calls, such as a half-finished group or blanks held back, which is why Encoded and
 * Decoded use a fresh one each time and other tests keep one on purpose.
 */
#include <gtest/gtest.h>

#include "common/persist/base64_encoder.h"
#include "common/persist/hex_encoder.h"
#include "common/persist/quoted_printable_encoder.h"
#include "support/allocation_faults.h"
#include "support/test_bytes.h"

namespace {

struct Case {
  std::string in, out;
};

template <class Encoder>
std::string Encoded(const std::string& source, size_t room = 1000) {
  Bytes output(room);
  return ToText(ByteView(output).first(Encoder().Encode(BytesOfText(source), output)));
}

template <class Encoder>
std::string Decoded(const std::string& text, size_t room = 1000) {
  Bytes output(room);
  return ToText(ByteView(output).first(Encoder().Decode(BytesOfText(text), output)));
}

std::string Repeat(size_t count, char character = 'x') { return std::string(count, character); }

TEST(Base64, EncodesWithPaddingAndALineFeedAfterEveryFullLine) {
  // A line holds 72 characters, which is 54 bytes. 53 bytes end in one padding sign and still fill
  // the line, so the line feed follows; the four characters after 57 bytes do not, and get none.
  const Case cases[] = {
      {"", ""},
      {"a", "YQ=="},
      {"ab", "YWI="},
      {"abc", "YWJj"},
      {"\xFB\xFF\xBE", "+/++"},
      {Repeat(53, 0), Repeat(71, 'A') + "=\n"},
      {Repeat(54, 0), Repeat(72, 'A') + "\n"},
      {Repeat(57, 0), Repeat(72, 'A') + "\nAAAA"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded<CQXBase64Encoder>(c.in), c.out);
  // A full buffer may cut a group of four: the whole text would be YWJjZA==.
  EXPECT_EQ(Encoded<CQXBase64Encoder>("abcd", 5), "YWJjZ");
}

TEST(Base64, DecodesPastWhiteSpaceAndUpToPadding) {
  // A character outside the alphabet, a zero included, ends decoding, but the byte that Y and W
  // complete is kept. A lone fifth character gives no byte.
  const Case cases[] = {{"YW Jj\n", "abc"}, {"YWI=", "ab"}, {"YQ==xyz", "a"},
                        {"YWJjZ", "abc"},   {"YW*j", "a"},  {std::string("YW\0j", 4), "a"}};
  for (const Case& c : cases) EXPECT_EQ(Decoded<CQXBase64Encoder>(c.in), c.out) << c.in;
  // The text holds a single byte, yet room for two is not enough to get it.
  EXPECT_EQ(Decoded<CQXBase64Encoder>("YQ==", 2), "");
}

TEST(Base64, StaysSilentAfterAnInvalidCharacterUntilReset) {
  CQXBase64Encoder decoder;
  uint8_t output[3];
  EXPECT_EQ(decoder.Decode(BytesOfText("YW*j"), output), 1);
  EXPECT_EQ(decoder.Decode(BytesOfText("YWJj"), output), 0);
  decoder.Reset();
  EXPECT_EQ(decoder.DecodeWideText(OLESTR("YWJj"), output), 3);
}

TEST(QuotedPrintable, EscapesAndFoldsWithoutSplittingAnEscape) {
  // A line has at most 71 characters and the '=' that folds it. After 68 an escape of three still
  // fits; after 69 it would make 72, so it moves to the next line whole. Where a blank comes
  // before the long word, the fold goes there. Carriage returns vanish, and text without a final
  // line feed receives one.
  const Case cases[] = {
      {"a=b\n", "a=3Db\n"},
      {"a \r\n\n", "a=20\n\n"},
      {"%_\t@\xE9", "%_=09=40=E9\n"},
      {Repeat(71) + "\n", Repeat(71) + "\n"},
      {Repeat(72) + "\n", Repeat(71) + "=\nx\n"},
      {Repeat(80) + "\n", Repeat(71) + "=\n" + Repeat(9) + "\n"},
      {Repeat(68) + "=yy", Repeat(68) + "=3D=\nyy\n"},
      {Repeat(69) + "=y", Repeat(69) + "=\n=3Dy\n"},
      {Repeat(70) + "=", Repeat(70) + "=\n=3D\n"},
      {"one two " + Repeat(70), "one two =\n" + Repeat(70) + "\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(Encoded<CQXQPEncoder>(c.in), c.out);
}

TEST(QuotedPrintable, DecodesEscapesAndPassesMalformedOnesThrough) {
  // Blanks before a line end or the end of the text are dropped, so the decoder has to hold them
  // back until it sees what follows, 250 of them in the last case. Escapes with lower-case digits
  // are not decoded.
  const Case cases[] = {
      {"a=3D\nb=\nc", "a=\nbc"}, {"x=4", "x"},
      {"a \t\r\nb ", "a\nb"},    {"a= \t\r\nb", "ab"},
      {"a= 41", "a= 41"},        {"=3d=4=41", "=3d=4A"},
      {"==41\xE9", "=A\xE9"},    {Repeat(250, ' ') + "x", Repeat(250, ' ') + "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decoded<CQXQPEncoder>(c.in), c.out) << c.in;
}

TEST(Hexadecimal, CodesWholeBytesAndOneLastHalf) {
  EXPECT_EQ(Encoded<CQXBinaryEncoder>("\x0A\xFF\x01", 5), "0AFF");
  // A last single digit becomes the upper half of a byte, so C gives C0. The z ends decoding after
  // such a half.
  const Case cases[] = {
      {"0aFF", "\x0A\xFF"}, {"ABC", "\xAB\xC0"}, {"411z41", "A\x10"}, {"41g1", "A\xF0"}};
  for (const Case& c : cases) EXPECT_EQ(Decoded<CQXBinaryEncoder>(c.in), c.out) << c.in;
  EXPECT_EQ(Decoded<CQXBinaryEncoder>("41424", 2), "AB");
  // 1000 bytes would make 2000 digits, but without an output buffer this encoder stops at 1240.
  EXPECT_EQ(CQXBinaryEncoder().Encode(Noise(1000, 1)), 1240);
}

template <class Encoder>
void ExpectPiecesToEqualTheWhole(const Bytes& source) {
  // Four characters a byte is ample: a quoted-printable escape takes three, and folds add two per
  // line.
  const std::string text = Encoded<Encoder>(ToText(source), 4 * source.size());
  Encoder encoder;
  Bytes result(text.size());
  EXPECT_EQ(encoder.GetEncoded(result), -1);
  for (const uint8_t& byte : source) encoder.Encode({&byte, 1});
  // A buffer that is one byte too small is refused without losing the text, which the next call
  // still delivers in full.
  EXPECT_EQ(encoder.GetEncoded(MutableByteView(result).subspan(1)), -1);
  EXPECT_EQ(encoder.GetEncoded(result), std::ssize(text));
  EXPECT_EQ(ToText(result), text);

  // The same encoder now decodes its own output; the change of direction clears what it had
  // collected.
  for (const uint8_t& character : BytesOfText(text)) encoder.Decode({&character, 1});
  result.resize(encoder.GetDecoded(result));
  EXPECT_EQ(result, source);
}

TEST(Encoders, CollectPiecesInTheirOwnBuffer) {
  Bytes source = Noise(5000, 7);
  ExpectPiecesToEqualTheWhole<CQXBase64Encoder>(source);
  // Carriage returns would not survive encoding and a missing final line feed would be added, so
  // the source is prepared to come back identical.
  std::erase(source, '\r');
  source.push_back('\n');
  ExpectPiecesToEqualTheWhole<CQXQPEncoder>(source);
}

TEST(Encoders, StartAfreshWhenTheDirectionChanges) {
  CQXQPEncoder encoder;
  // The 100 blanks are still held back when encoding starts and must not turn up in its output.
  encoder.Decode(BytesOfText("x" + Repeat(100, ' ')));
  encoder.Encode(BytesOfText("y"));
  EXPECT_EQ(ToText(encoder.View()), "y\n");
}

TEST(Encoders, TakeWideTextAsUtf8) {
  CQXQPEncoder encoder;
  encoder.EncodeWideText(OLESTR("\u00E9"));
  EXPECT_EQ(ToText(encoder.View()), "=C3=A9\n");
}

TEST(Encoders, StopWhereTheirOwnBufferCannotGrow) {
  const Bytes source = Noise(3000, 1);
  CQXBase64Encoder encoder;
  // Lets one allocation through, so the encoder gets its first buffer but fails when it tries to
  // enlarge it.
  const AllocationFault fault(1);
  EXPECT_EQ(encoder.Encode(source), 1240);
  EXPECT_TRUE(encoder.WasCutShort());
}

}  // namespace
