// Bytes in the trace.
#pragma once

#include "common/bytes.h"

// One line for the first 16 bytes, in hex and as characters. Does not ask whether tracing is on.
void TraceHexRow(ByteView bytes);
// The header, then every byte in such rows.
void TraceHexDump(const char* header, ByteView bytes);
// The label and the count, then a row for each end.
void TraceBytes(const char* label, ByteView bytes);
// Continues the line with as many bytes as it holds.
void TraceHexBytes(ByteView bytes);
