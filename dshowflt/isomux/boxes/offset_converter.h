// Composition offsets from picture types.
#pragma once

#include <optional>

#include "common/media/picture_type.h"
#include "isomux/boxes/sample_tables.h"

// Fills the 'ctts' box of one track.
class ISampleTypeToOffsetConverter {
 public:
  // Once for each sample, in decode order, with its type and the duration that 'stts' got.
  virtual HRESULT Convert(CCompositionTimeToSampleBox* box, PictureType type,
                          uint32_t duration) = 0;
  // After the last sample, and before the box is written.
  virtual void Finish(CCompositionTimeToSampleBox* box) = 0;
  // When the first picture is shown, in the media timescale: where the edit list has to start.
  virtual uint32_t GetSmallestCompositionTime() const = 0;
  virtual ~ISampleTypeToOffsetConverter() = default;
};

// The decode times of a track are its presentation times, sorted. A run of B pictures is shown
// before the anchor that precedes it, so each takes the time of the sample in front of it and the
// anchor takes the time of the last. All pictures are then delayed alike, by just enough that no
// offset is negative. B pictures that are reordered among themselves cannot be told from the types.
//
// Every sample is an anchor but a B picture that has an anchor before it. Without such a picture
// the box stays out of use.
class CPictureTypeToOffsetConverter : public ISampleTypeToOffsetConverter {
 public:
  HRESULT Convert(CCompositionTimeToSampleBox* box, PictureType type, uint32_t duration) override;
  void Finish(CCompositionTimeToSampleBox* box) override;
  uint32_t GetSmallestCompositionTime() const override { return m_delay; }

 private:
  HRESULT AddAnchor(CCompositionTimeToSampleBox* box);
  HRESULT AddReordered(CCompositionTimeToSampleBox* box);
  void SettleAnchor(CCompositionTimeToSampleBox* box) const;

  bool m_anchorSeen = false;
  int32_t m_anchorEntry = -1;
  uint32_t m_anchorOffset = 0;
  uint32_t m_previousDuration = 0;
  // How much earlier than its decode time the previous sample is shown, if it was reordered.
  std::optional<uint32_t> m_previousAdvance;
  uint32_t m_delay = 0;
};
