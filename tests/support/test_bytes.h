// Bytes as tests spell them.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "common/bytes.h"

using Bytes = std::vector<uint8_t>;

// Pairs of hex digits and quoted text, in any spacing: Hex("0000000C 'encd' 00000100").
Bytes Hex(std::string_view spelling);

inline Bytes ToBytes(ByteView bytes) { return {bytes.begin(), bytes.end()}; }
inline std::string ToText(ByteView bytes) { return {bytes.begin(), bytes.end()}; }

Bytes Join(std::initializer_list<ByteView> pieces);

// The same noise for the same seed.
Bytes Noise(size_t size, uint32_t seed);
