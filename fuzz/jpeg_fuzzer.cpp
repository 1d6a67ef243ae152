// The JPEG converter. The input is one frame.

#include "common/media/jpeg_converter.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteView frame(data, size);
  CJPEGConverter converter;
  ByteView out;
  if (FAILED(converter.Convert(frame, &out))) return 0;
  const Bytes converted = ToBytes(out);

  // No frame, good or bad, may leave anything behind for the next.
  if (SUCCEEDED(converter.Convert(converted, &out))) Touch(out);
  REQUIRE(SUCCEEDED(converter.Convert(frame, &out)));
  REQUIRE(std::ranges::equal(out, converted));
  return 0;
}
