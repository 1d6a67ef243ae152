// Blank pictures.
#pragma once

#include "common/bytes.h"
#include "platform/platform.h"

// Video black for YUY2, YV12, I420, IYUV and NV12, and zeros for every other subtype. A buffer too
// short for the type's planes is shared out among them.
void FillBlack(const AM_MEDIA_TYPE& type, MutableByteView picture);
// The same over the sample's actual data.
HRESULT FillSampleBlack(const AM_MEDIA_TYPE& type, IMediaSample* sample);
