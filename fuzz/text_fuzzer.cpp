// The text encoders. The input is both a text to decode and bytes to encode.

#include "common/persist/base64_encoder.h"
#include "common/persist/hex_encoder.h"
#include "common/persist/quoted_printable_encoder.h"
#include "fuzz/fuzz_input.h"

namespace {

using Operation = int32_t (CQXEncBase::*)(ByteView, MutableByteView);

// Runs one operation on a fresh encoder with a buffer of a given size. Too little room is allowed
// and may cut the result, but the count must stay within the buffer.
template <class Encoder>
Bytes IntoBuffer(Operation operation, ByteView input, size_t room) {
  Bytes output(room + 1);  // an empty one would stand for the encoder's own
  Encoder encoder;
  const int32_t count = (encoder.*operation)(input, output);
  REQUIRE(count >= 0 && count <= std::ssize(output));
  output.resize(count);
  return output;
}

template <class Encoder>
Bytes Whole(Operation operation, ByteView input) {
  // The room has to suffice for the whole result in both directions, since the callers compare it.
  // An input of 10 bytes gets 68.
  return IntoBuffer<Encoder>(operation, input, 6 * input.size() + 8);
}

// Feeds one encoder twice, so what the first piece leaves over has to carry into the second. Ten
// bytes are cut into 3 and 7; fewer than three leave the first piece empty.
template <class Encoder>
Bytes InPieces(Operation operation, ByteView input) {
  Encoder encoder;
  const size_t cut = input.size() / 3;
  (encoder.*operation)(ToBytes(input.first(cut)), {});
  // An empty buffer makes the encoder keep its output. The count from the second call sizes the
  // copy, so it must cover both pieces.
  Bytes output((encoder.*operation)(input.subspan(cut), {}));
  encoder.GetEncoded(output);
  return output;
}

template <class Encoder>
void Exercise(ByteView input, bool takesPieces) {
  for (const Operation operation : {&CQXEncBase::Encode, &CQXEncBase::Decode}) {
    IntoBuffer<Encoder>(operation, input, input.size() / 2);
    if (!takesPieces) continue;
    REQUIRE(InPieces<Encoder>(operation, input) == Whole<Encoder>(operation, input));
  }
  Encoder().DecodeWideText(WideString(input.begin(), input.end()));
}

template <class Encoder>
Bytes RoundTrip(ByteView input) {
  return Whole<Encoder>(&CQXEncBase::Decode, Whole<Encoder>(&CQXEncBase::Encode, input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes input(data, data + size);
  Exercise<CQXBinaryEncoder>(input, false);
  Exercise<CQXBase64Encoder>(input, true);
  Exercise<CQXQPEncoder>(input, true);
  REQUIRE(RoundTrip<CQXBinaryEncoder>(input) == input);
  REQUIRE(RoundTrip<CQXBase64Encoder>(input) == input);

  // Quoted-printable text is made of whole lines.
  std::erase(input, '\r');
  // Added even if the text already ends with a line feed; the result is then an empty last line,
  // which must survive as well.
  input.push_back('\n');
  REQUIRE(RoundTrip<CQXQPEncoder>(input) == input);
  return 0;
}
