// From the form that a sample has in a file to the form that its media type promises.
#pragma once

#include "common/bytes.h"

// Works in place on the first `size` bytes of a buffer, and answers their new number.
using SampleRewrite = size_t (*)(MutableByteView buffer, size_t size);

// For PCM, which a wave format has unsigned at 8 bits and little-endian above. Null for a width
// that there is no rewrite for.
SampleRewrite RewriteOfSignedBigEndianPcm(int bitsPerSample);

// 'yuv2' has signed chroma, YUY2 unsigned.
size_t MakeChromaUnsigned(MutableByteView buffer, size_t size);

// Timed text to plain UTF-8, without its length and its styles. Needs a buffer of twice the size.
size_t ExtractText(MutableByteView buffer, size_t size);
