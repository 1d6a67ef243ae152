#include "isomux/boxes/file_boxes.h"

#include <algorithm>

CFileTypeBox::CFileTypeBox(uint32_t majorBrand, uint32_t minorVersion,
                           std::span<const uint32_t> brands)
    : CBox(FourCC("ftyp")),
      m_majorBrand(majorBrand),
      m_minorVersion(minorVersion),
      m_brandCount(std::min(brands.size(), m_brands.size())) {
  std::ranges::copy(brands.first(m_brandCount), m_brands.begin());
}

HRESULT CFileTypeBox::WriteHeader(CBoxStream* sink) {
  RETURN_IF_FAILED(CBox::WriteHeader(sink));
  RETURN_IF_FAILED(sink->WriteU32s({m_majorBrand, m_minorVersion}));
  for (size_t i = 0; i < m_brandCount; ++i) RETURN_IF_FAILED(sink->WriteU32(m_brands[i]));
  return S_OK;
}

uint64_t CFileTypeBox::GetSize(uint64_t extra) const {
  return CBox::GetSize(extra + 8 + 4 * m_brandCount);
}
