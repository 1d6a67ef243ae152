#pragma once

#include "support/test_bytes.h"

// What Hex spells, and besides: [type ...] is a box with its size worked out, #12 a decimal 32-bit
// number, and *16 that many zero bytes. Boxes("[stbl [stts #0 #1 #10 #1000]]")
Bytes Boxes(std::string_view spelling);

// The spelling of bytes, to put them among such boxes.
std::string Spelled(ByteView bytes);
