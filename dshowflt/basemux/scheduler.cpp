// Interleaving: which queue is written next, and how much of it.
#include "basemux/base_mux.h"
#include "common/result.h"
#include "common/saturating.h"

namespace {

constexpr REFERENCE_TIME kChunkSpan = 3'000'000;

}  // namespace

CBaseMuxSampleQueue* CBaseMux::PickNextQueue(bool flushing) {
  CBaseMuxSampleQueue* earliest = nullptr;
  REFERENCE_TIME earliestStart = 0;
  bool allReady = true;
  ForEachActiveInput([&](CBaseMuxSampleQueueParent& input) {
    CBaseMuxSampleQueue& queue = input.Queue();
    if (flushing) queue.FlushPending();
    const auto start = queue.GetReadyStart(flushing);
    if (!start) {
      allReady = false;
    } else if (!earliest || *start < earliestStart) {
      earliest = &queue;
      earliestStart = *start;
    }
  });
  return allReady || flushing ? earliest : nullptr;
}

HRESULT CBaseMux::WriteQueuedSamples(bool flushing) {
  HRESULT result = S_OK;
  while (CBaseMuxSampleQueue* queue = PickNextQueue(flushing)) {
    if (!flushing && !queue->HasSpan(kChunkSpan)) break;
    if (HoldQueue(queue)) {
      // A queue that the filter has just emptied must not keep the others from being flushed out.
      if (queue->IsEmpty()) continue;
      break;
    }
    const HRESULT hr = WriteChunk(*queue, flushing);
    if (FAILED(hr) && !flushing) return hr;
    KeepFirstFailure(&result, hr);
  }
  return result;
}

HRESULT CBaseMux::WriteChunk(CBaseMuxSampleQueue& queue, bool flushing) {
  BeginChunk();
  HRESULT result = S_OK;
  REFERENCE_TIME room = kChunkSpan;
  for (auto node = queue.PopHead(); node; node = queue.PopHeadWithin(room, flushing)) {
    room = SaturatingSubtract(room, node->Duration());
    const HRESULT hr = OnDeq(queue.Owner(), node.get());
    // Flushing is the last chance of the nodes behind: one that fails must not cost them theirs.
    if (FAILED(hr) && !flushing) return hr;
    KeepFirstFailure(&result, hr);
  }
  EndChunk();
  return result;
}

HRESULT CBaseMux::DumpSamplesToDisk(uint32_t budget) {
  HRESULT hr = S_OK;
  ForEachActiveInput([&](CBaseMuxSampleQueueParent& input) {
    if (SUCCEEDED(hr)) hr = input.Queue().DumpToDisk(&budget);
  });
  return hr;
}
