// The subtypes of H.265, and rewriting a media type from one of its forms into another.
#pragma once

#include "common/h264/hevc_configuration.h"
#include "common/media/media_type.h"

// 'hvc1' and 'hev1', in lower or upper case.
bool IsHvcCCode(uint32_t code);
// 'h265' and 'H265'.
bool IsH265AnnexBCode(uint32_t code);

// The FOURCC and the ISO-typed subtypes of the codes that IsHvcCCode accepts.
bool IsH265Subtype(const GUID& subtype);
bool IsHev1Subtype(const GUID& subtype);
// The FOURCC subtypes of the codes that IsH265AnnexBCode accepts.
bool IsH265AnnexBSubtype(const GUID& subtype);

// The type becomes FORMAT_VideoInfo, even by a conversion that then fails. It keeps its frame size,
// so the picture aspect is to be taken before.
HRESULT ConvertH265MediaType(CMediaType* type, H265Form form);
