// A small multiplexer that queues what it receives and records what the scheduler hands back.
#pragma once

#include <functional>
#include <map>

#include "basemux/base_mux.h"
#include "basemux/queued_nodes.h"

// Each received sample goes into the queue of its input, and the scheduler runs at once, so nodes
// come back through OnDeq within the same ReceiveSample call or when the stream ends. BeginChunk,
// OnDeq and EndChunk build one text that shows the order and grouping of the nodes, while
// `written` keeps their times and flags by input. Tests steer the run from outside: `hold` keeps a
// queue back, and `failing` picks the hook or node that answers a failure.
class RecordingMux : public CBaseMux {
 public:
  explicit RecordingMux(int64_t memoryLimit = kSampleMemoryLimit, int maxInputs = 16)
      : RecordingMux(S_OK, memoryLimit, maxInputs) {}

  // Counts as connected from the start.
  CBaseMuxAltInput& AddAltInput(const AM_MEDIA_TYPE& type) {
    // Held until the input has its type and is reset, so that a thread which takes the streaming
    // lock cannot meet a half prepared input.
    CAutoLock lock(StreamingLock());
    CBaseMuxAltInput& input = *m_altInputs.emplace_back(std::make_unique<CBaseMuxAltInput>(this));
    EXPECT_EQ(input.SetMediaType(type), S_OK);
    input.Reset();
    return input;
  }

  HRESULT GetMediaType(int /*index*/, int position, CMediaType* type) override {
    if (position > 0) return VFW_S_NO_MORE_ITEMS;
    type->SetType(MEDIATYPE_Stream);
    return S_OK;
  }
  HRESULT CheckConnect(int index, IPin*) override { return Hook("check" + std::to_string(index)); }
  HRESULT BreakConnect(int index) override { return Hook("break" + std::to_string(index)); }
  HRESULT StartStreaming() override { return Hook("start"); }
  HRESULT StopStreaming() override { return Hook("stop"); }

  HRESULT ReceiveSample(int index, IMediaSample* sample) override {
    RETURN_IF_FAILED(CBaseMux::ReceiveSample(index, sample));
    BYTE* data = nullptr;
    RETURN_IF_FAILED(sample->GetPointer(&data));
    const uint32_t size = sample->GetActualDataLength();
    const HRESULT queued = QueueSample(index, sample, 0, {data, size}, size, 0);
    RETURN_IF_FAILED(queued);
    accepted[GetInputPin(index)].append(data, data + size);
    // A success code, which passes the check above: the sample is queued and counted, and only
    // then is queued data moved to disk.
    if (queued == QXMM_S_LOW_MEMORY_MODE) {
      ++spills;
      RETURN_IF_FAILED(DumpSamplesToDisk(1000));
    }
    return WriteQueuedSamples(false);
  }

  HRESULT DeliverEndOfStream() override {
    // The flush comes before the hook, so the rest of the data is written by the time "end" is
    // recorded.
    RETURN_IF_FAILED(WriteQueuedSamples(true));
    SampleStore().SetMemoryMode(false);
    RETURN_IF_FAILED(Hook(IsStopped() ? "end-stopped" : "end"));
    return CBaseMux::DeliverEndOfStream();
  }

  bool HoldQueue(CBaseMuxSampleQueue* queue) override { return hold && hold(*queue); }
  HRESULT BeginChunk() override {
    chunks += '[';
    return S_OK;
  }
  HRESULT EndChunk() override {
    chunks += ']';
    return S_OK;
  }
  HRESULT OnDeq(CBaseMuxSampleQueueParent* input, CBaseMuxSampleQueueNode* node) override {
    // Recorded before the failure is answered, so the failing node appears in `written` and
    // `chunks` too.
    const std::string& data = written[input].emplace_back(Describe(*node)).data;
    chunks += data;
    return data == failing ? E_ABORT : S_OK;
  }

  // The hook of this name, or the writing of a node with this data, answers E_ABORT.
  std::string failing;
  std::function<bool(CBaseMuxSampleQueue&)> hold;

  std::vector<std::string> hooks;
  std::string chunks;  // the data of each chunk, in brackets
  std::map<const CBaseMuxSampleQueueParent*, std::string> accepted;
  std::map<const CBaseMuxSampleQueueParent*, QueuedNodes> written;
  int spills = 0;

 private:
  // The base constructor takes a pointer to a result, which must exist before the base does. A
  // parameter of this delegated constructor meets that, a member would not.
  RecordingMux(HRESULT result, int64_t memoryLimit, int maxInputs)
      : CBaseMux(nullptr, GUID_NULL, &result, 1, 1, maxInputs, 1, memoryLimit) {
    EXPECT_EQ(result, S_OK);
  }

  HRESULT Hook(const std::string& name) {
    hooks.push_back(name);
    return name == failing ? E_ABORT : S_OK;
  }
};
