// Pins, filters and graphs in words, for trace lines. See TextRing for how long a text lasts.
#pragma once

#include "platform/platform.h"

const char* PinText(IPin* pin);
const char* FilterText(IBaseFilter* filter);
// Whichever of the two the object is.
const char* ObjectText(IUnknown* object);

void TracePinInfo(const char* label, IPin* pin);
void TraceFilterInfo(const char* label, IBaseFilter* filter);
void TraceGraph(const char* label, IFilterGraph* graph);
// The graph that a pin's filter belongs to.
void TraceContainingGraph(const char* label, IPin* pin);
