// Results, sizes and times in words, for trace lines. See TextRing for how long a text lasts.
#pragma once

#include "platform/platform.h"

// These answer the empty text while tracing is off.
const char* TraceHr(HRESULT hr);
const char* TraceSize(int64_t size);
const char* TraceMilliseconds(int64_t milliseconds);
// A sample's start; the sample may be null.
const char* TraceSampleTime(IMediaSample* sample);

// "MAX_INT64" and "MIN_INT64" for the two open ends, else as TraceMilliseconds.
const char* TraceTime(REFERENCE_TIME time);

// A sample's start and stop; its start, length and flags. The sample may be null.
const char* SampleTimesText(IMediaSample* sample);
const char* SampleText(IMediaSample* sample);

const char* I64Text(int64_t number);
const char* U64Text(uint64_t number);
const char* DoubleText(double number);
const char* VariantText(const VARIANT& value);

// 'V' video, 'A' audio, 'C' captions, 'S' subtitles, '?' anything else.
char MediaTypeLetter(const GUID& majorType);
