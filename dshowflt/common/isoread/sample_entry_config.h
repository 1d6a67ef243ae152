// The decoder configuration inside the child boxes of a sample entry, which ISO-typed media types
// carry at the end of their format block: the DecoderSpecificInfo of an 'esds', an 'avcC' or 'hvcC'
// record, or the contents of a 'wfex' or 'dvc1'. The last one counts, and none gives no bytes.
//
// A malformed box is STG_E_INVALIDHEADER, a descriptor longer than what holds it E_FAIL. A failure
// leaves the output as it was.
#pragma once

#include "common/buffer.h"

HRESULT ExtractSampleEntryConfig(ByteView children, CBuffer* configuration);

// The same into the caller's memory, for which as many bytes as `children` are always enough.
HRESULT CopySampleEntryConfig(ByteView children, MutableByteView destination, uint32_t* size);
