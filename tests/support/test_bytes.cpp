/*
 * Builds byte vectors for tests from spelled text, from pieces or from a seeded generator.
 */
#include "support/test_bytes.h"

#include <random>

Bytes Hex(std::string_view spelling) {
  Bytes bytes;
  bool quoted = false;
  for (size_t i = 0; i < spelling.size(); ++i) {
    if (spelling[i] == '\'') {
      // A quote switches the mode and adds no byte.
      quoted = !quoted;
    } else if (quoted) {
      bytes.push_back(spelling[i]);
    } else if (spelling[i] != ' ' && spelling[i] != '\n') {
      // i++ steps to the second digit, and the loop's own step leaves the pair.
      bytes.push_back(std::stoi(std::string(spelling.substr(i++, 2)), nullptr, 16));
    }
  }
  return bytes;
}

Bytes Join(std::initializer_list<ByteView> pieces) {
  Bytes bytes;
  for (const ByteView piece : pieces) bytes.insert(bytes.end(), piece.begin(), piece.end());
  return bytes;
}

Bytes Noise(size_t size, uint32_t seed) {
  // The standard fixes this generator's sequence, so it does not vary by platform.
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}
