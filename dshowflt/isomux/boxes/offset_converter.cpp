#include "isomux/boxes/offset_converter.h"

#include <algorithm>

HRESULT CPictureTypeToOffsetConverter::Convert(CCompositionTimeToSampleBox* box, PictureType type,
                                               uint32_t duration) {
  const bool biPredicted = type == PictureType::B;
  RETURN_IF_FAILED(biPredicted && m_anchorSeen ? AddReordered(box) : AddAnchor(box));
  if (!biPredicted) m_anchorSeen = true;
  m_previousDuration = duration;
  return S_OK;
}

void CPictureTypeToOffsetConverter::Finish(CCompositionTimeToSampleBox* box) {
  SettleAnchor(box);
  box->SetBaseOffset(m_delay);
}

HRESULT CPictureTypeToOffsetConverter::AddAnchor(CCompositionTimeToSampleBox* box) {
  SettleAnchor(box);
  RETURN_IF_FAILED(box->AddEntry(0));
  m_anchorEntry = box->GetLastEntryIndex();
  m_anchorOffset = 0;
  m_previousAdvance.reset();
  return S_OK;
}

HRESULT CPictureTypeToOffsetConverter::AddReordered(CCompositionTimeToSampleBox* box) {
  const uint32_t advance = m_previousDuration;
  // The offset is negative until Finish knows the delay and makes it the base of the box.
  RETURN_IF_FAILED(m_previousAdvance == advance ? box->IncrementLastCount()
                                                : box->AddEntry(0 - advance));
  box->SetInUse();
  m_previousAdvance = advance;
  m_anchorOffset += advance;
  m_delay = std::max(m_delay, advance);
  return S_OK;
}

void CPictureTypeToOffsetConverter::SettleAnchor(CCompositionTimeToSampleBox* box) const {
  box->SetOffset(m_anchorEntry, m_anchorOffset);
}
