#pragma once

#include <vector>

#include "baseclasses/input_pin.h"
#include "baseclasses/output_pin.h"
#include "support/test_filters.h"

// A video type that states nothing but its frame duration.
inline CMediaType VideoTypeOfDuration(REFERENCE_TIME duration) {
  VIDEOINFOHEADER header{};
  header.AvgTimePerFrame = duration;
  CMediaType type;
  type.SetType(MEDIATYPE_Video);
  type.SetFormatType(FORMAT_VideoInfo);
  type.SetFormat(BytesOfObject(header));
  return type;
}

// A filter with any number of pins, to give a graph a shape. Its outputs propose video without a
// frame rate.
class Junction : public CBaseFilter {
 public:
  static constexpr CLSID kClsid = GuidLiteral("0A1B2C3D-0000-0000-0000-000000000001");

  Junction(int inputs, int outputs, const CLSID& clsid = kClsid) : CBaseFilter(nullptr, clsid) {
    while (inputs-- > 0) m_pins.push_back(std::make_unique<Input>(*this));
    while (outputs-- > 0) m_pins.push_back(std::make_unique<Output>(*this));
  }

  // Inputs first.
  int GetPinCount() override { return static_cast<int>(m_pins.size()); }
  CBasePin* GetPin(int index) override {
    return index < GetPinCount() ? m_pins[index].get() : nullptr;
  }

  bool refusesInput = false;
  int inputConnections = 0;
  int peerQueries = 0;  // how often its inputs were asked what they are connected to

 private:
  struct Input : CBaseInputPin {
    explicit Input(Junction& filter) : CBaseInputPin(filter, OLESTR("In")), owner(filter) {}
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override {
      return owner.refusesInput ? VFW_E_TYPE_NOT_ACCEPTED : S_OK;
    }
    HRESULT CompleteConnect(IPin*) override {
      ++owner.inputConnections;
      return S_OK;
    }
    STDMETHODIMP ConnectedTo(IPin** peer) override {
      ++owner.peerQueries;
      return CBaseInputPin::ConnectedTo(peer);
    }
    Junction& owner;
  };

  struct Output : CBaseOutputPin {
    explicit Output(Junction& filter) : CBaseOutputPin(filter, OLESTR("Out")) {}
    HRESULT CheckMediaType(const AM_MEDIA_TYPE&) override { return S_OK; }
    HRESULT GetMediaType(int position, CMediaType* type) override {
      return position == 0 ? type->Set(VideoTypeOfDuration(0)) : VFW_S_NO_MORE_ITEMS;
    }
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* properties) override {
      ALLOCATOR_PROPERTIES wanted = {1, 16, 1, 0};
      return allocator->SetProperties(&wanted, properties);
    }
  };

  std::vector<std::unique_ptr<CBasePin>> m_pins;
};
